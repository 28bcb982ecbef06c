#include "app/AppDelegate.h"

#include "account/SPWLoginViewController.h"
#include "app/SPWNavigationController.h"
#include "app/SPWStoryboards.h"
#include "common/SPWUtilities.h"
#include "models/SPWSession.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/NavigationBarAppearance.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Reachability.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "school/SPWDirectorViewController.h"
#include "widgets/SPWProgressHUD.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <exception>

namespace {
const QString RepeatLoginNotification = QStringLiteral("RepeatLoginNotification");
const QString ReachabilityChangedNotification =
    QStringLiteral("kNetworkReachabilityChangedNotification");
const QString OnlineParamKey = QStringLiteral("OnlineParam");

AppDelegate::Services& currentServices() {
    static AppDelegate::Services services;
    return services;
}

QString setting(const QString& key) {
    return DeploymentSettings::instance().value(key).toString();
}
} // namespace

const QString AppDelegate::LaunchRemoteNotificationKey = QStringLiteral("remoteNotification");

void AppDelegate::setServices(const Services& services) {
    currentServices() = services;
}

AppDelegate::Services AppDelegate::services() {
    return currentServices();
}

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent) {
    Application::setDelegate(this);
}

AppDelegate::~AppDelegate() {
    if (m_conn)
        disconnect(m_conn, nullptr, this, nullptr);
    NotificationCenter::defaultCenter().removeObserver(this);
    if (Application::delegate() == this)
        Application::setDelegate(nullptr);
}

AppDelegate* AppDelegate::sharedAppDelegate() {
    return Application::delegateAs<AppDelegate>();
}

Window* AppDelegate::window() const {
    return Application::shared()->window();
}

void AppDelegate::loadMainStoryboard() {
    // What the platform does before handing over: the storyboards are there and the main
    // storyboard's first screen, the welcome screen, is the window's root.
    SPWStoryboards::registerAll();
    if (!Application::shared()->rootViewController())
        Application::shared()->setRootViewController(
            Storyboard::instantiate(SPWStoryboards::Main, SPWStoryboards::InitialIdentifier));
}

bool AppDelegate::didFinishLaunching(const QVariantMap& launchOptions) {
    loadMainStoryboard();
    m_launchSteps.clear();

    m_launchSteps << QStringLiteral("observeNotifications");
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, ReachabilityChangedNotification, nullptr,
                       [this](const Notification&) { checkNetworkState(); });
    center.addObserver(this, RepeatLoginNotification, nullptr,
                       [](const Notification&) { RepeatLogin(); });

    m_launchSteps << QStringLiteral("startReachability");
    m_conn = Reachability::shared();
    connect(m_conn, &Reachability::changed, this, [this] {
        NotificationCenter::defaultCenter().post(ReachabilityChangedNotification, m_conn.data());
    });
    if (services().watchSystemNetwork)
        m_conn->start();

    setDefaultAppearance();
    addSwizzlingToUIButton();
    registerUMeng();
    registerRemoteNotification();
    setupLog();
    setupSession();
    registerWeChat();

    // The relation cache goes here once it is built: creating it sends the relation-list
    // request, so the first request of every launch, and with it the gateway lookup, happens
    // before any login.
    m_launchSteps << QStringLiteral("createRelationCache");

    JudgeAPPVersion();

    // The push client's set-up with the launch options goes here once it is built.
    m_launchSteps << QStringLiteral("configJPush");

    const QVariant remote = launchOptions.value(LaunchRemoteNotificationKey);
    if (remote.isValid()) {
        m_launchSteps << QStringLiteral("handleLaunchNotification");
        // A notification that cannot be handled must not stop the start-up.
        try {
            didReceiveRemoteNotification(remote.toMap(), [] {});
        } catch (const std::exception& error) {
            SPWLogError(QStringLiteral("launch notification failed: %1").arg(error.what()));
        }
        m_enterByClickNotification = true;
    }

    m_launchSteps << QStringLiteral("chooseFirstScreen");
    chooseFirstScreen();
    Application::shared()->makeKeyAndVisible();
    return true;
}

void AppDelegate::chooseFirstScreen() {
    if (!Reachability::shared()->isInternetReachable()) {
        enterLoginViewController();
        spw_showToastMessage(QStringLiteral("没有网络连接"), this);
        return;
    }
    const bool welcomeSeen = UserDefaults::standard().boolValue(QStringLiteral("IS_SHOW_WELCOME"));
    if (!SPWSession::sharedInstance()->loggedInUser() && welcomeSeen)
        enterLoginViewController();
    // Otherwise the welcome screen stays; it logs a restored user in again.
}

void AppDelegate::setDefaultAppearance() {
    m_launchSteps << QStringLiteral("setDefaultAppearance");
    NavigationBarAppearance appearance = NavigationBarAppearance::global();
    if (SPWUtilities::isVersionSupport(QStringLiteral("8.0")))
        appearance.translucent = false;
    appearance.tintColor = Qt::white;
    appearance.titleColor = Qt::white;
    appearance.backgroundImage = ImageLibrary::pixmap(QStringLiteral("navigation_bar"));
    appearance.shadowImage = QPixmap();
    NavigationBarAppearance::setGlobal(appearance);
}

void AppDelegate::addSwizzlingToUIButton() {
    m_launchSteps << QStringLiteral("addSwizzlingToUIButton");
    Button::setExclusiveTouchEverywhere(true);
}

void AppDelegate::registerUMeng() {
    m_launchSteps << QStringLiteral("registerUMeng");
    OutsideServices& s = m_outsideServices;
    s.analyticsKey = setting(QStringLiteral("analytics/appKey"));
    s.channel = setting(QStringLiteral("analytics/channel"));
    // Configured, deliberately never started.
    s.analyticsStarted = false;
    s.shareKey = s.analyticsKey;
    s.messagingAppId = setting(QStringLiteral("share/messagingAppId"));
    s.messagingAppSecret = setting(QStringLiteral("share/messagingAppSecret"));
    s.productAddress = setting(QStringLiteral("share/productAddress"));
    s.microblogAppKey = setting(QStringLiteral("share/microblogAppKey"));
    s.microblogAppSecret = setting(QStringLiteral("share/microblogAppSecret"));
    s.microblogRedirect = setting(QStringLiteral("share/microblogRedirect"));
    if (s.analyticsKey.isEmpty() || s.messagingAppId.isEmpty() || s.microblogAppKey.isEmpty())
        SPWLogError(QStringLiteral("outside service keys missing in the deployment settings"));
}

void AppDelegate::registerRemoteNotification() {
    m_launchSteps << QStringLiteral("registerRemoteNotification");
    // Registration for remote notifications (badge, sound, alert) goes here once the push
    // client is built.
}

void AppDelegate::setupLog() {
    m_launchSteps << QStringLiteral("setupLog");
    Log::install();
}

void AppDelegate::setupSession() {
    m_launchSteps << QStringLiteral("setupSession");
    SPWSession::sharedInstance();
}

void AppDelegate::registerWeChat() {
    m_launchSteps << QStringLiteral("registerWeChat");
    m_outsideServices.messagingRegistered = !m_outsideServices.messagingAppId.isEmpty();
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo,
                                               const std::function<void()>& completionHandler) {
    // Push routing goes here once the push client is built.
    Q_UNUSED(userInfo);
    if (completionHandler)
        completionHandler();
}

void AppDelegate::enterLoginViewController() {
    if (ViewController* login =
            viewControllerWithStoryboardId(QStringLiteral("SPWNavigationViewController")))
        Application::shared()->setRootViewController(login);
}

void AppDelegate::enterMainViewController() {
    qint64 identity = 0;
    if (auto user = SPWSession::sharedInstance()->loggedInUser(); user && user->identity())
        identity = Values::integerValue(QStringView(*user->identity()));

    ViewController* home = nullptr;
    switch (identity) {
    case 0:
        home = new SPWNavigationController(new SPWDirectorViewController);
        break;
    case 1:
        home = Storyboard::instantiate(SPWStoryboards::Teacher,
                                       QStringLiteral("SPWTeacherNavigationController"));
        break;
    case 2:
        home = Storyboard::instantiate(SPWStoryboards::Parent,
                                       QStringLiteral("SPWParentNavigationController"));
        break;
    default:
        return;
    }
    if (home)
        Application::shared()->setRootViewController(home);
}

bool AppDelegate::isRootViewControllerIsLogin() const {
    auto* navigation =
        qobject_cast<NavigationController*>(Application::shared()->rootViewController());
    if (!navigation || navigation->viewControllers().isEmpty())
        return false;
    return qobject_cast<SPWLoginViewController*>(navigation->viewControllers().first());
}

ViewController* AppDelegate::viewControllerWithStoryboardId(const QString& identifier) {
    return Storyboard::instantiate(SPWStoryboards::Login, identifier);
}

void AppDelegate::RepeatLogin() {
    if (AppDelegate* delegate = sharedAppDelegate())
        delegate->RepeatLoginAction();
}

void AppDelegate::RepeatLoginAction() {
    ViewController* login =
        viewControllerWithStoryboardId(QStringLiteral("SPWNavigationViewController"));
    SPWSession::sharedInstance()->logout();
    if (login)
        Application::shared()->setRootViewController(login);
    // Several replies may report the same thing at once; the user needs to read it once.
    if (m_pAlertView && m_pAlertView->isShowing())
        return;
    m_pAlertView =
        new AlertView(QStringLiteral("提示"), QStringLiteral("账号在另一处登录，请重新登录"),
                      QString(), {QStringLiteral("确定")});
    m_pAlertView->show();
}

void AppDelegate::checkNetworkState() {
    Reachability* reachability = Reachability::shared();
    if (reachability->isWiFiReachable()) {
        SPWLogConsole(QStringLiteral("有wifi"));
    } else if (!reachability->isInternetReachable()) {
        auto* alert = new AlertView(QStringLiteral("提示"),
                                    QStringLiteral("亲,网络出现故障,请检查一下您的网络设置"),
                                    QString(), {QStringLiteral("好的")});
        alert->show();
    } else {
        SPWLogConsole(QStringLiteral("使用手机自带网络进行上网"));
    }
}

QString AppDelegate::shortVersion() const {
    const QString injected = services().shortVersion;
    return injected.isEmpty() ? QStringLiteral(SPW_APP_VERSION) : injected;
}

void AppDelegate::JudgeAPPVersion() {
    m_launchSteps << QStringLiteral("JudgeAPPVersion");
    const QUrl address(setting(QStringLiteral("store/lookupAddress")));
    if (!address.isValid() || address.isEmpty())
        return;
    QPointer<AppDelegate> self(this);
    auto received = [self](const QByteArray& data) {
        if (self)
            self->connection(data);
    };
    if (StoreLookup lookup = services().storeLookup) {
        lookup(address, received);
        return;
    }
    if (!m_storeAccess)
        m_storeAccess = new QNetworkAccessManager(this);
    QNetworkReply* reply = m_storeAccess->get(QNetworkRequest(address));
    connect(reply, &QNetworkReply::finished, this, [reply, received] {
        reply->deleteLater();
        // A failed lookup changes nothing.
        if (reply->error() == QNetworkReply::NoError)
            received(reply->readAll());
    });
}

void AppDelegate::connection(const QByteArray& data) {
    const QJsonValue reply = Json::parse(data);
    const QJsonArray results = reply.toObject().value(QStringLiteral("results")).toArray();
    if (results.isEmpty())
        return;
    const QJsonValue version = results.first().toObject().value(QStringLiteral("version"));
    if (!version.isString())
        return;
    const QString onlineVersion = version.toString();
    const QString currentVersion = shortVersion();
    if (CompareOnlineVersion(onlineVersion, currentVersion)) {
        UserDefaults::standard().setString(OnlineParamKey, QStringLiteral("0"));
        return;
    }
    if (onlineVersion == currentVersion)
        return;
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("商店有最新版本了"),
                                QStringLiteral("取消"), {QStringLiteral("更新")});
    QPointer<AppDelegate> self(this);
    alert->setCallback([self, alert](int buttonIndex) {
        if (self)
            self->alertView(alert, buttonIndex);
    });
    alert->show();
}

bool AppDelegate::CompareOnlineVersion(const QString& onlineVersion,
                                       const QString& currentVersion) {
    UserDefaults::standard().setString(OnlineParamKey, QStringLiteral("1"));
    const QStringList online = onlineVersion.split(QLatin1Char('.'));
    const QStringList current = currentVersion.split(QLatin1Char('.'));
    const qsizetype common = std::min(online.size(), current.size());
    for (qsizetype i = 0; i < common; ++i) {
        const qint64 mine = Values::integerValue(QStringView(current.at(i)));
        const qint64 theirs = Values::integerValue(QStringView(online.at(i)));
        if (mine > theirs)
            return true;
        if (mine < theirs)
            return false;
    }
    // "1.2" in the store and "1.2.1" running: ours is newer. The other way round is not, so
    // store "1.2.0" against "1.2" still offers the update.
    return online.size() < current.size();
}

void AppDelegate::alertView(AlertView* alertView, int buttonIndex) {
    if (buttonIndex == alertView->cancelButtonIndex())
        return;
    Application::shared()->openURL(QUrl(setting(QStringLiteral("store/pageAddress"))));
}

bool AppDelegate::handleOpenURL(const QUrl& url) {
    // The share kit, then the messaging bridge, are offered the URL here once they are built.
    Q_UNUSED(url);
    return true;
}
