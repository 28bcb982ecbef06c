#pragma once

#include "common/AppDelegateCalls.h"
#include "platform/foundation/Error.h"
#include "platform/services/MessagingBridge.h"
#include "platform/services/RemoteNotifications.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class AlertView;
class Reachability;
class ViewController;
class Window;

// The application's delegate: sets up what lives for the whole process, chooses the first
// screen and afterwards owns the window's root, switching between the login navigation and
// the home of the user's identity, and performs the forced re-login when the server reports
// that the account was logged in elsewhere. Main thread only.
class AppDelegate : public QObject, public AppDelegateCalls, public MessagingBridge::Delegate {
    Q_OBJECT
    Q_INTERFACES(AppDelegateCalls)
public:
    // Answers the store's reply to a lookup; failures are simply never answered.
    using StoreLookup =
        std::function<void(const QUrl& address, std::function<void(const QByteArray&)> received)>;

    // What the process hands the delegate from outside; tests replace all of it.
    struct Services {
        // Empty: an HTTP GET of the store's lookup address.
        StoreLookup storeLookup;
        // Follow the system's network information (tests drive Reachability::setOverride).
        bool watchSystemNetwork = true;
        // Empty: the version of this build.
        QString shortVersion;
    };
    static void setServices(const Services& services);
    static Services services();

    // Once per process, in main() before the application object; later calls do nothing. A
    // returning start (a user saved) logs in again as soon as it can, so a worker of Qt's global
    // pool loads the HTTP library meanwhile (SPWSession::prepareReturningStart()), beside the
    // making of the application object and the window; a first start leaves it for after its
    // first frame (see didFinishLaunching()).
    static void prepareLaunch();

    // The outside services' keys as configured at launch (they come from the deployment
    // settings, never from code).
    struct OutsideServices {
        QString analyticsKey;
        QString channel;
        bool analyticsStarted = false;
        QString shareKey;
        QString messagingAppId;
        QString messagingAppSecret;
        QString productAddress;
        QString microblogAppKey;
        QString microblogAppSecret;
        QString microblogRedirect;
        bool messagingRegistered = false;
    };

    // The launch option holding the notification the app was launched from.
    static constexpr QLatin1StringView LaunchRemoteNotificationKey{"remoteNotification"};

    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    static AppDelegate* sharedAppDelegate();

    // Start-up, in a fixed order (launchSteps() records it); shows the window. Answers true.
    bool didFinishLaunching(const QVariantMap& launchOptions = {});
    QStringList launchSteps() const { return m_launchSteps; }

    Window* window() const;
    void enterLoginViewController() override;
    // The home of the logged-in user's identity: 0 (also without user or identity) the
    // director's, 1 the teacher's, 2 the parent's; any other code keeps the root.
    void enterMainViewController() override;
    void prepareMainViewController() override;
    // Whether the root is the login navigation, that is the user has no home yet.
    bool isRootViewControllerIsLogin() const override;
    bool isEnterByClickNotification() const override { return m_enterByClickNotification; }
    // A screen of the storyboard "Login".
    ViewController* viewControllerWithStoryboardId(const QString& identifier);

    // Observer of "RepeatLoginNotification".
    static void RepeatLogin();
    // Logout, the login navigation as root and one alert, however many replies report it.
    void RepeatLoginAction();
    // Observer of "kNetworkReachabilityChangedNotification".
    void checkNetworkState();

    void setDefaultAppearance();
    void addSwizzlingToUIButton();
    void registerUMeng();
    void registerRemoteNotification();
    void setupLog();
    void setupSession();
    void registerWeChat();
    void JudgeAPPVersion();
    const OutsideServices& outsideServices() const { return m_outsideServices; }

    // The store's reply to the version lookup.
    void connection(const QByteArray& data);
    // Stores "OnlineParam" = "1", then answers whether the running build is newer than the
    // store's, comparing the parts between the dots as integers.
    bool CompareOnlineVersion(const QString& onlineVersion, const QString& currentVersion);
    // The update alert's buttons: anything but cancel opens the store page.
    void alertView(AlertView* alertView, int buttonIndex);

    // The sharing services' callbacks: offered to the share kit, then to the messaging bridge;
    // answered true whoever takes them.
    bool handleOpenURL(const QUrl& url);
    // The messaging bridge's callbacks are only written to the console.
    void messagingBridgeDidReceive(const QUrl& url) override;

    // Push notifications. The client is set up with the launch options and this deployment's
    // key; each time it reports that it has connected, the registration identifier goes to the
    // server.
    void configJPush(const QVariantMap& launchOptions);
    void handlJPushLoginSuccess();
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const Error& error);
    // A payload the push client alone needs to see.
    void didReceiveRemoteNotification(const QVariantMap& userInfo);
    using FetchCompletionHandler = std::function<void(RemoteNotifications::FetchResult)>;
    // A notification the app was launched from or that arrived while it runs: handed to the
    // push client, then, with a user logged in and a root on screen, its "pushType" rebuilds
    // the home or opens the screen the type names on top of the current navigation.
    void didReceiveRemoteNotification(const QVariantMap& userInfo,
                                      const FetchCompletionHandler& completionHandler);

    // A badge means broadcasts arrived while the app was away: the homes reload theirs.
    void applicationDidBecomeActive();
    // Clears the push client's local notifications, the badge and the delivered notifications.
    void applicationDidEnterBackground();

private:
    void loadMainStoryboard(bool showInitialScreen);
    void showWelcomeScreen();
    void chooseFirstScreen();
    // Has workers render the artwork of the screens the saved user will see first (the login,
    // or the welcome page and the home) while the launch and the automatic login go on.
    void prepareFirstScreens();
    void enterLoginOffline();
    // Follows the system's network information from now on (after the first frame).
    void startWatchingNetwork();
    void routeRemoteNotification(qint64 pushType);
    QString shortVersion() const;

    QPointer<AlertView> m_pAlertView;
    bool m_enterByClickNotification = false;
    QPointer<Reachability> m_conn;
    QStringList m_launchSteps;
    OutsideServices m_outsideServices;
};
