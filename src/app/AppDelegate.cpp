#include "app/AppDelegate.h"

#include "account/SPWLoginViewController.h"
#include "account/SPWWelcomeViewController.h"
#include "app/SPWNavigationController.h"
#include "app/SPWStoryboards.h"
#include "common/SPWNotifications.h"
#include "common/SPWTools.h"
#include "common/SPWUtilities.h"
#include "family/SPWParentHomeViewController.h"
#include "family/SPWRelationListViewController.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWUpdateRegistration.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/services/PushService.h"
#include "platform/services/ShareKit.h"
#include "platform/services/StoreVersionLookup.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontWarmUp.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/NavigationBarAppearance.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Reachability.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "records/SPWLeaveListViewController.h"
#include "records/SPWLeaveRecordViewController.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <exception>

namespace {
constexpr QLatin1StringView OnlineParamKey("OnlineParam");

const RemoteNotifications::Types NotificationTypes = RemoteNotifications::Type::Badge |
                                                     RemoteNotifications::Type::Sound |
                                                     RemoteNotifications::Type::Alert;

// Runs `then` once, as soon as the first frame of `window` has been painted.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget* window, std::function<void()> then)
        : QObject(window)
        , m_window(window)
        , m_then(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: the frame is finished first.
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> then = std::move(m_then);
                deleteLater();
                then();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_then;
};

AppDelegate::Services& currentServices() {
    static AppDelegate::Services services;
    return services;
}

QString setting(const QString& key) {
    return DeploymentSettings::instance().value(key).toString();
}
} // namespace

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

void AppDelegate::loadMainStoryboard(bool showInitialScreen) {
    // What the platform does before handing over: the storyboards are there, and the main
    // storyboard's first screen, the welcome screen, is the window's root where a launch
    // notification needs one at once; otherwise chooseFirstScreen() builds the one screen that
    // shows first.
    SPWStoryboards::registerAll();
    if (showInitialScreen)
        showWelcomeScreen();
}

void AppDelegate::showWelcomeScreen() {
    FontWarmUp::useSystemTextFace();
    if (!Application::shared()->rootViewController())
        Application::shared()->setRootViewController(
            Storyboard::instantiate(SPWStoryboards::Main, SPWStoryboards::InitialIdentifier));
}

void AppDelegate::prepareLaunch() {
    static std::atomic<bool> started = false;
    if (started.exchange(true))
        return;
    QThreadPool::globalInstance()->start(&SPWSession::prepareReturningStart);
}

bool AppDelegate::didFinishLaunching(const QVariantMap& launchOptions) {
    // The first screen's text needs the system's font list; it is read beside the steps below.
    FontWarmUp::start();
    // Artwork rendered once stays on disk: a later start reads its pixels instead of drawing the
    // SVGs again.
    ImageLibrary::setDiskCacheDirectory(Folders::caches() + QStringLiteral("/artwork"));
    // The bar's picture, which the appearance step below takes, renders on a worker meanwhile.
    ImageLibrary::prepare(QStringLiteral("navigation_bar"));
    const QVariant remote = launchOptions.value(LaunchRemoteNotificationKey);
    loadMainStoryboard(remote.isValid());
    m_launchSteps.clear();

    m_launchSteps << QStringLiteral("observeNotifications");
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, SPWReachabilityChangedNotification, nullptr,
                       [this](const Notification&) { checkNetworkState(); });
    center.addObserver(this, SPWRepeatLoginNotification, nullptr,
                       [](const Notification&) { RepeatLogin(); });

    m_launchSteps << QStringLiteral("startReachability");
    m_conn = Reachability::shared();
    connect(m_conn, &Reachability::changed, this, [this] {
        NotificationCenter::defaultCenter().post(SPWReachabilityChangedNotification, m_conn.data());
    });
    if (services().watchSystemNetwork) {
        // The system's network information loads plugins and talks to the system bus: nothing
        // on the first screen needs it, so it starts once that screen is on view. Until then the
        // state is only assumed: what needs the network (the automatic login) waits for it.
        m_conn->awaitFirstReading();
        QPointer<AppDelegate> self(this);
        new AfterFirstFrame(window(), [self] {
            // A returning start has taken its reading already (chooseFirstScreen()).
            if (self && !Reachability::shared()->isStarted())
                self->startWatchingNetwork();
        });
    }

    setDefaultAppearance();
    addSwizzlingToUIButton();
    registerUMeng();
    registerRemoteNotification();
    setupLog();
    setupSession();
    prepareFirstScreens();
    registerWeChat();

    // Creating the cache sends the relation-list request, so the first request of every
    // launch, and with it the gateway lookup, happens here, before any login. A returning
    // start's automatic login waits for that lookup, so there it goes at once; on a first start
    // nothing on the login needs the network, and the lookup would load libcurl and the TLS
    // libraries and start the transport's network thread beside the first frame: it goes once
    // that frame is on view.
    m_launchSteps << QStringLiteral("createRelationCache");
    if (SPWSession::sharedInstance()->loggedInUser())
        SPWParentHood::sharedInstance();
    else
        new AfterFirstFrame(window(), [] { SPWParentHood::sharedInstance(); });

    JudgeAPPVersion();
    configJPush(launchOptions);

    if (remote.isValid()) {
        m_launchSteps << QStringLiteral("handleLaunchNotification");
        // A notification that cannot be handled must not stop the start-up.
        try {
            didReceiveRemoteNotification(remote.toMap(), [](RemoteNotifications::FetchResult) {});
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
    FontWarmUp::useSystemTextFace();
    const bool restored = SPWSession::sharedInstance()->loggedInUser() != nullptr;
    // A restored user is logged in again at once, and that login waits for the first network
    // reading: taken now (one netlink read), the login travels while the first frame is painted
    // instead of starting after it.
    Reachability* network = Reachability::shared();
    if (restored && services().watchSystemNetwork && !network->isStarted())
        network->start();
    if (!network->isInternetReachable()) {
        enterLoginOffline();
        return;
    }
    if (restored) {
        showWelcomeScreen(); // it logs the restored user in again
        return;
    }
    // With nobody to log in, the welcome page would only mark itself passed and hand over to the
    // login before its first frame: the login is built in its place. The mark is written once that
    // frame is on view, as only the next launch reads it and writing waits for the disk.
    if (!UserDefaults::standard().boolValue(QStringLiteral("IS_SHOW_WELCOME")))
        new AfterFirstFrame(window(), [] {
            UserDefaults::standard().setValue(QStringLiteral("IS_SHOW_WELCOME"), true);
        });
    enterLoginViewController();
}

void AppDelegate::enterLoginOffline() {
    enterLoginViewController();
    spw_showToastMessage(QStringLiteral("没有网络连接"), this);
}

void AppDelegate::startWatchingNetwork() {
    // The first reading is the launch's state, not a change (no network alert): finding no
    // network leads to the login with its toast, as finding none at the choice would have.
    m_conn->start();
    if (m_conn->isInternetReachable())
        return;
    if (isRootViewControllerIsLogin())
        spw_showToastMessage(QStringLiteral("没有网络连接"), this);
    else
        enterLoginOffline();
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
    ShareKit& kit = ShareKit::instance();
    kit.setAppKey(s.shareKey);
    kit.setMessagingApp(s.messagingAppId, s.messagingAppSecret, s.productAddress);
    kit.setMicroBlogApp(s.microblogAppKey, s.microblogAppSecret, s.microblogRedirect);
}

void AppDelegate::registerRemoteNotification() {
    m_launchSteps << QStringLiteral("registerRemoteNotification");
    RemoteNotifications& system = RemoteNotifications::instance();
    QPointer<AppDelegate> self(this);
    system.setDeviceTokenHandler([self](const QByteArray& token) {
        if (self)
            self->didRegisterForRemoteNotificationsWithDeviceToken(token);
    });
    system.setFailureHandler([self](const Error& error) {
        if (self)
            self->didFailToRegisterForRemoteNotificationsWithError(error);
    });
    if (SPWUtilities::isVersionSupport(QStringLiteral("8.0"))) {
        system.registerForRemoteNotifications();
        system.registerUserNotificationSettings(NotificationTypes);
    } else {
        system.registerForRemoteNotificationTypes(NotificationTypes);
    }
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
    m_outsideServices.messagingRegistered =
        MessagingBridge::instance().registerApp(m_outsideServices.messagingAppId);
}

void AppDelegate::configJPush(const QVariantMap& launchOptions) {
    m_launchSteps << QStringLiteral("configJPush");
    PushService& push = PushService::instance();
    push.registerForRemoteNotificationTypes(NotificationTypes);
    push.setup(launchOptions, PushService::applicationKeySetting(), QStringLiteral("App Store"),
               true);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // One upload per connection, even if the set-up runs again.
    center.removeObserver(this, PushService::DidConnectNotification);
    center.addObserver(this, PushService::DidConnectNotification, nullptr,
                       [this](const Notification&) { handlJPushLoginSuccess(); });
}

void AppDelegate::handlJPushLoginSuccess() {
    auto handler = std::make_shared<SPWUpdateRegistration>();
    handler->setupRegistration();
    // Nobody is told either way; the console at least must not call a failure a success.
    spw_sendWithoutScreen(
        handler,
        {.success = [](const QVariant&) { SPWLogConsole(QStringLiteral("上传成功")); },
         .failure =
             [](const Error& error) {
                 SPWLogError(
                     QStringLiteral("registration upload failed: %1").arg(error.description()));
             },
         .showsProgress = false});
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) {
    PushService::instance().registerDeviceToken(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const Error& error) {
    // The app works on without pushes.
    SPWLogConsole(QStringLiteral("ERROR:%1").arg(error.description()));
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo) {
    PushService::instance().handleRemoteNotification(userInfo);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo,
                                               const FetchCompletionHandler& completionHandler) {
    // A number or a numeric text; a payload without it is type 0, which opens nothing.
    const qint64 pushType =
        Values::integerValue(QJsonValue::fromVariant(userInfo.value(QStringLiteral("pushType"))));
    PushService::instance().handleRemoteNotification(userInfo);
    if (completionHandler)
        completionHandler(RemoteNotifications::FetchResult::NewData);
    if (!SPWSession::sharedInstance()->isLoggedIn() || !Application::shared()->rootViewController())
        return;
    routeRemoteNotification(pushType);
}

void AppDelegate::routeRemoteNotification(qint64 pushType) {
    SPWSession* session = SPWSession::sharedInstance();
    // In memory only: the next login or refresh reads the status from the server.
    if (pushType == 10) {
        session->UpdateUserAudiStatus(QStringLiteral("1"));
    } else if (pushType == 13) {
        session->UpdateUserAudiStatus(QStringLiteral("0"));
    }
    switch (pushType) {
    case 2:
    case 6:
    case 7:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
        enterMainViewController();
        return;
    default:
        break;
    }

    auto* root = qobject_cast<NavigationController*>(Application::shared()->rootViewController());
    ViewController* top = root ? root->topViewController() : nullptr;
    std::unique_ptr<ViewController> page(SPWTools::IntoSpecifiedPage(pushType));
    if (!page)
        return;
    const std::shared_ptr<SPWUserInfo> user = session->loggedInUser();
    if (auto* leaveList = qobject_cast<SPWLeaveListViewController*>(page.get())) {
        leaveList->setClassId(user ? user->classID() : std::nullopt);
    } else if (auto* leaveHistory = qobject_cast<SPWLeaveRecordViewController*>(page.get())) {
        leaveHistory->setChildId(user ? user->nowChildID() : std::nullopt);
    } else if (auto* relations = qobject_cast<SPWRelationListViewController*>(page.get())) {
        const OptionalString identity = user ? user->identity() : std::nullopt;
        if (!identity || Values::integerValue(QStringView(*identity)) != 2)
            return;
        const QVariant childInfo = top ? top->property("childInfo") : QVariant();
        if (childInfo.canConvert<QJsonObject>())
            relations->setChildInfo(childInfo.value<QJsonObject>());
    }
    if (!top || top == page.get() || !top->navigationController())
        return;
    top->navigationController()->pushViewController(page.release(), false);
}

void AppDelegate::applicationDidBecomeActive() {
    if (RemoteNotifications::instance().applicationIconBadgeNumber() >= 1)
        NotificationCenter::defaultCenter().post(SPWBroadcastNotification);
}

void AppDelegate::applicationDidEnterBackground() {
    PushService::instance().clearAllLocalNotifications();
    // Setting 1 first makes the change to 0 reach the system even when the badge was already
    // 0, and 0 also clears the delivered notifications.
    RemoteNotifications& system = RemoteNotifications::instance();
    system.setApplicationIconBadgeNumber(1);
    system.setApplicationIconBadgeNumber(0);
}

void AppDelegate::enterLoginViewController() {
    if (ViewController* login = viewControllerWithStoryboardId(SPWStoryboards::LoginNavigation))
        Application::shared()->setRootViewController(login);
}

namespace {
// The logged-in user's identity: 0 director, 1 teacher, 2 parent.
qint64 loggedInIdentity() {
    if (auto user = SPWSession::sharedInstance()->loggedInUser(); user && user->identity())
        return Values::integerValue(QStringView(*user->identity()));
    return 0;
}

// What each home has ready before it is built, by identity (director, teacher, parent).
struct HomePreparation {
    void (*prepareArtwork)();
    void (*loadFaces)();
};

const HomePreparation* homePreparation(qint64 identity) {
    static constexpr HomePreparation homes[] = {
        {&SPWDirectorViewController::prepareArtwork, &SPWDirectorViewController::loadFaces},
        {&SPWTeacherHomeViewController::prepareArtwork, &SPWTeacherHomeViewController::loadFaces},
        {&SPWParentHomeViewController::prepareArtwork, &SPWParentHomeViewController::loadFaces},
    };
    return identity >= 0 && identity < qint64(std::size(homes)) ? &homes[identity] : nullptr;
}
} // namespace

void AppDelegate::prepareFirstScreens() {
    if (!SPWSession::sharedInstance()->loggedInUser()) {
        SPWLoginViewController::prepareArtwork();
        return;
    }
    // A returning user sees the welcome page while the login travels, then the home.
    SPWWelcomeViewController::prepareArtwork();
    ImageLibrary::prepare(QStringLiteral("nav_back"));
    if (const HomePreparation* home = homePreparation(loggedInIdentity()))
        home->prepareArtwork();
}

void AppDelegate::prepareMainViewController() {
    if (const HomePreparation* home = homePreparation(loggedInIdentity()))
        home->loadFaces();
}

void AppDelegate::enterMainViewController() {
    ViewController* home = nullptr;
    switch (loggedInIdentity()) {
    case 0:
        home = new SPWNavigationController(new SPWDirectorViewController);
        break;
    case 1:
        home = Storyboard::instantiate(SPWStoryboards::Teacher, SPWStoryboards::TeacherNavigation);
        break;
    case 2:
        home = Storyboard::instantiate(SPWStoryboards::Parent, SPWStoryboards::ParentNavigation);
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
    ViewController* login = viewControllerWithStoryboardId(SPWStoryboards::LoginNavigation);
    SPWSession::sharedInstance()->logout();
    if (login)
        Application::shared()->setRootViewController(login);
    // Several replies may report the same thing at once; the user needs to read it once.
    const bool alertShowing = m_pAlertView && m_pAlertView->isShowing();
    // Whatever the old session laid over the window (the progress of the request that was
    // refused, a toast, a sheet, an alert) would lie over the login for good: no reply of that
    // session takes it down any more.
    Application::shared()->window()->clearOverlays(alertShowing ? m_pAlertView.data() : nullptr);
    if (alertShowing)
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
    return injected.isEmpty() ? Bundle::shortVersionString() : injected;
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
    // A failed lookup changes nothing. The libraries its transfer loads (libcurl, TLS) load
    // once the first screen is on view, as nothing on it waits for the answer.
    new AfterFirstFrame(window(), [self, address, received] {
        if (self)
            StoreVersionLookup::fetch(address, self, received);
    });
}

void AppDelegate::connection(const QByteArray& data) {
    const std::optional<QString> published = StoreVersionLookup::publishedVersion(data);
    if (!published)
        return;
    const QString onlineVersion = *published;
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
    if (!ShareKit::instance().handleOpenURL(url))
        MessagingBridge::instance().handleOpenURL(url, this);
    return true;
}

void AppDelegate::messagingBridgeDidReceive(const QUrl& url) {
    SPWLogConsole(url.toString());
}
