/*
 * Tests PushService and RemoteNotifications. PushService stores what the app hands it at setup and
 * posts a notification on connect. RemoteNotifications records registration calls and badge
 * changes, and passes tokens or failures to handlers once they are set. init reloads the default
 * deployment settings and resets both singletons so each test starts unset.
 */
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/PushService.h"
#include "platform/services/RemoteNotifications.h"

#include <QTest>

using Types = RemoteNotifications::Types;
using Type = RemoteNotifications::Type;

class PushServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        DeploymentSettings::instance().load(DeploymentSettings::defaultPath());
        PushService::instance().reset();
        RemoteNotifications::instance().reset();
    }

    void applicationKeyComesFromTheDeployment() {
        // The expected key is the value in the default deployment file that init loads.
        QCOMPARE(PushService::applicationKeySetting(), QString("a758361beb4b661a0897c6a6"));
    }

    void clientKeepsWhatTheAppHandsIt() {
        PushService& push = PushService::instance();
        QVERIFY(!push.isSetUp());
        // Launch options are kept as handed in and read back unchanged.
        const QVariantMap launch{{"remoteNotification", QVariantMap{{"pushType", 3}}}};
        push.registerForRemoteNotificationTypes(Type::Badge | Type::Sound | Type::Alert);
        push.setup(launch, PushService::applicationKeySetting(), "App Store", true);
        QVERIFY(push.isSetUp());
        QCOMPARE(push.launchOptions(), launch);
        QCOMPARE(push.appKey(), QString("a758361beb4b661a0897c6a6"));
        QCOMPARE(push.channel(), QString("App Store"));
        QVERIFY(push.isProduction());
        QCOMPARE(push.registeredTypes(), Types(Type::Badge | Type::Sound | Type::Alert));

        push.registerDeviceToken(QByteArray::fromHex("c0ffee"));
        QCOMPARE(push.deviceToken(), QByteArray::fromHex("c0ffee"));
        // Every handled payload is recorded in order, an empty one included, and each clear of
        // local notifications is counted.
        push.handleRemoteNotification({{"pushType", "3"}});
        push.handleRemoteNotification({});
        QCOMPARE(push.handledNotifications(),
                 (QList<QVariantMap>{{{"pushType", "3"}}, QVariantMap()}));
        push.clearAllLocalNotifications();
        QCOMPARE(push.localNotificationClears(), 1);

        // reset returns the service to not set up and forgets the handled payloads.
        push.reset();
        QVERIFY(!push.isSetUp());
        QVERIFY(push.handledNotifications().isEmpty());
    }

    // Connecting keeps the identifier before anyone hears of it.
    void connectingPostsTheNotification() {
        PushService& push = PushService::instance();
        QObject observer;
        QList<std::optional<QString>> heard;
        NotificationCenter::defaultCenter().addObserver(
            &observer, PushService::DidConnectNotification, &push,
            [&](const Notification&) { heard.append(push.registrationID()); });
        QCOMPARE(push.registrationID(), std::optional<QString>());
        push.connect(QString("1a0018970a8c"));
        QCOMPARE(heard, QList<std::optional<QString>>{QString("1a0018970a8c")});
        // With the identifier cleared and no identifier given, connect still posts, and the
        // observer then reads none.
        push.setRegistrationID(std::nullopt);
        push.connect(std::nullopt);
        QCOMPARE(heard.size(), 2);
        QCOMPARE(heard.last(), std::optional<QString>());
    }

    void registrationIsRecordedAndAnswered() {
        RemoteNotifications& system = RemoteNotifications::instance();
        system.registerForRemoteNotifications();
        system.registerUserNotificationSettings(Type::Badge | Type::Sound | Type::Alert);
        system.registerForRemoteNotificationTypes(Type::Alert);
        // Each call is logged with its types as a number: Badge, Sound and Alert together give 7,
        // and Alert alone gives 4.
        QCOMPARE(system.calls(), QStringList({"registerForRemoteNotifications",
                                              "registerUserNotificationSettings:7",
                                              "registerForRemoteNotificationTypes:4"}));
        // The later registerForRemoteNotificationTypes call leaves the user types at Alert alone,
        // replacing the earlier 7.
        QCOMPARE(system.userNotificationTypes(), Types(Type::Alert));

        system.deliverDeviceToken("ignored"); // nobody listening yet
        QByteArray token;
        QString failure;
        // Handlers are set after the first delivery; the token and failure checked below come from
        // the calls made after this.
        system.setDeviceTokenHandler([&](const QByteArray& t) { token = t; });
        system.setFailureHandler([&](const Error& e) { failure = e.localizedDescription(); });
        system.deliverDeviceToken("abc");
        system.failRegistration(Error("RegistrationDomain", 3010, QString("no push service")));
        QCOMPARE(token, QByteArray("abc"));
        QCOMPARE(failure, QString("no push service"));
    }

    void badge() {
        RemoteNotifications& system = RemoteNotifications::instance();
        QCOMPARE(system.applicationIconBadgeNumber(), 0);
        system.setApplicationIconBadgeNumber(3);
        QCOMPARE(system.applicationIconBadgeNumber(), 3);
        system.setApplicationIconBadgeNumber(1);
        system.setApplicationIconBadgeNumber(0);
        system.setApplicationIconBadgeNumber(-2);
        // A negative badge is recorded as 0. Setting 0 and setting -2 each count as one clear of
        // delivered notifications, giving 2, and the badge ends at 0.
        QCOMPARE(system.badgeHistory(), (QList<int>{3, 1, 0, 0}));
        QCOMPARE(system.deliveredNotificationClears(), 2);
        QCOMPARE(system.applicationIconBadgeNumber(), 0);
    }
};

QTEST_GUILESS_MAIN(PushServiceTest)
#include "tst_pushservice.moc"
