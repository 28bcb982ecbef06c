/*
 * Tests ShareKit and MessagingBridge. ShareKit posts text and an image to a chosen target and
 * records the posts, per-target settings and the URLs it takes. MessagingBridge takes URLs in its
 * registered app id's scheme and passes them to an optional delegate. init resets both singletons
 * so configuration, installed flags and records never carry over between tests, and targets_data
 * is reused so every share target runs through the same rows.
 */
#include "platform/services/MessagingBridge.h"
#include "platform/services/ShareKit.h"

#include <QTest>

// Lets ShareKit::Target be stored in a QTest data column and fetched from it.
Q_DECLARE_METATYPE(ShareKit::Target)

namespace {
// A delegate that keeps every URL the bridge passes to it.
class Receiver : public MessagingBridge::Delegate {
public:
    QList<QUrl> urls;
    void messagingBridgeDidReceive(const QUrl& url) override { urls.append(url); }
};
} // namespace

class ShareKitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        ShareKit::instance().reset();
        MessagingBridge::instance().reset();
    }

    void targets_data() {
        QTest::addColumn<ShareKit::Target>("target");
        QTest::newRow("chat") << ShareKit::Target::MessagingChat;
        QTest::newRow("moments") << ShareKit::Target::MessagingMoments;
        QTest::newRow("micro-blog") << ShareKit::Target::MicroBlog;
    }

    // Reuses the three target rows.
    void notInstalledByDefault_data() { targets_data(); }
    void notInstalledByDefault() {
        QFETCH(ShareKit::Target, target);
        ShareKit& kit = ShareKit::instance();
        QVERIFY(!kit.isInstalled(target));
        QList<int> codes;
        // The completion runs inside post, since the codes are checked right after with no
        // waiting.
        kit.post(target, QStringLiteral("text"), Image(),
                 [&codes](int code) { codes.append(code); });
        // An uninstalled target answers NotInstalledCode and records no post.
        QCOMPARE(codes, QList<int>{ShareKit::NotInstalledCode});
        QVERIFY(kit.posts().isEmpty());
    }

    void installedTargetRecordsThePost_data() { targets_data(); }
    void installedTargetRecordsThePost() {
        QFETCH(ShareKit::Target, target);
        ShareKit& kit = ShareKit::instance();
        kit.setInstalled(target, true);
        ShareKit::TargetSettings settings;
        settings.kind = ShareKit::MessageKind::Text;
        settings.title = QStringLiteral("专注细节， 陪伴成长");
        settings.link = QStringLiteral("https://example.org/app");
        kit.setSettings(target, settings);
        QImage bitmap(4, 2, QImage::Format_ARGB32);
        bitmap.fill(Qt::red);
        QList<int> codes;
        // Image(bitmap, 2) turns the 4 by 2 pixel bitmap into a 2 by 1 image, the pixel size
        // divided by the second argument.
        kit.post(target, QStringLiteral("下载地址"), Image(bitmap, 2),
                 [&codes](int code) { codes.append(code); });
        QCOMPARE(codes, QList<int>{ShareKit::SentCode});
        QCOMPARE(kit.posts().size(), 1);
        const ShareKit::Post post = kit.posts().first();
        QCOMPARE(post.target, target);
        QCOMPARE(post.text, QStringLiteral("下载地址"));
        QCOMPARE(post.image.size(), QSizeF(2, 1));
        QCOMPARE(post.settings.title, settings.title);
        QCOMPARE(post.settings.link, settings.link);
        QCOMPARE(post.settings.kind, ShareKit::MessageKind::Text);
        // The settings of a target leave the others alone.
        for (auto other : {ShareKit::Target::MessagingChat, ShareKit::Target::MessagingMoments,
                           ShareKit::Target::MicroBlog}) {
            if (other != target)
                QVERIFY(kit.settings(other).title.isEmpty());
        }
    }

    void postWithoutCompletion() {
        ShareKit::instance().setInstalled(ShareKit::Target::MicroBlog, true);
        // With no completion given, post still records the post.
        ShareKit::instance().post(ShareKit::Target::MicroBlog, QStringLiteral("t"), Image());
        QCOMPARE(ShareKit::instance().posts().size(), 1);
    }

    void kitTakesItsOwnCallbacks_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("taken");
        // The messaging app id used as a scheme is taken. For the micro-blog, only the key with
        // "wb" in front is taken, never the bare key.
        QTest::newRow("messaging") << "wx89415e29a7604612://platformId=wechat" << true;
        QTest::newRow("micro-blog") << "wb4870359126://response?id=1" << true;
        QTest::newRow("micro-blog key alone") << "4870359126://response" << false;
        QTest::newRow("other app") << "otherapp://x" << false;
        QTest::newRow("web page") << "https://example.org" << false;
    }
    void kitTakesItsOwnCallbacks() {
        QFETCH(QString, url);
        QFETCH(bool, taken);
        ShareKit& kit = ShareKit::instance();
        // Both apps are configured before each URL is tried.
        kit.setMessagingApp(QStringLiteral("wx89415e29a7604612"), QStringLiteral("secret"),
                            QStringLiteral("https://example.org"));
        kit.setMicroBlogApp(QStringLiteral("4870359126"), QStringLiteral("secret"),
                            QStringLiteral("https://example.org/callback"));
        QCOMPARE(kit.handleOpenURL(QUrl(url)), taken);
        // Only taken URLs are recorded.
        QCOMPARE(kit.handledURLs().size(), taken ? 1 : 0);
    }

    void unconfiguredKitTakesNothing() {
        // After reset no app is set, so a "wb" scheme with no key and a URL with no scheme are
        // both refused.
        QVERIFY(!ShareKit::instance().handleOpenURL(QUrl(QStringLiteral("wb://x"))));
        QVERIFY(!ShareKit::instance().handleOpenURL(QUrl(QStringLiteral("relative/path"))));
    }

    void resetForgetsConfiguration() {
        ShareKit& kit = ShareKit::instance();
        kit.setAppKey(QStringLiteral("key"));
        kit.setInstalled(ShareKit::Target::MessagingChat, true);
        kit.post(ShareKit::Target::MessagingChat, QStringLiteral("t"), Image());
        // reset clears the app key, the installed flags and the recorded posts.
        kit.reset();
        QVERIFY(kit.appKey().isEmpty());
        QVERIFY(!kit.isInstalled(ShareKit::Target::MessagingChat));
        QVERIFY(kit.posts().isEmpty());
    }

    void bridgeRegistersAndChecks() {
        MessagingBridge& bridge = MessagingBridge::instance();
        QVERIFY(!bridge.isInstalledAndSupported());
        // An empty app id is refused.
        QVERIFY(!bridge.registerApp(QString()));
        QVERIFY(bridge.registerApp(QStringLiteral("wx89415e29a7604612")));
        QCOMPARE(bridge.registeredAppId(), QStringLiteral("wx89415e29a7604612"));
        bridge.setInstalledAndSupported(true);
        QVERIFY(bridge.isInstalledAndSupported());
    }

    void bridgeTakesRegisteredScheme_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("taken");
        QTest::newRow("registered") << "wx89415e29a7604612://pay/?ret=0" << true;
        QTest::newRow("other") << "wb4870359126://response" << false;
    }
    void bridgeTakesRegisteredScheme() {
        QFETCH(QString, url);
        QFETCH(bool, taken);
        MessagingBridge& bridge = MessagingBridge::instance();
        Receiver receiver;
        // Before registration, no URL is taken.
        QVERIFY(!bridge.handleOpenURL(QUrl(url), &receiver));
        bridge.registerApp(QStringLiteral("wx89415e29a7604612"));
        // After registration only the registered id's scheme is taken, and the delegate and the
        // bridge's own record each get it once.
        QCOMPARE(bridge.handleOpenURL(QUrl(url), &receiver), taken);
        QCOMPARE(receiver.urls.size(), taken ? 1 : 0);
        QCOMPARE(bridge.handledURLs().size(), taken ? 1 : 0);
        // No delegate is fine.
        QCOMPARE(bridge.handleOpenURL(QUrl(url), nullptr), taken);
    }
};

QTEST_MAIN(ShareKitTest)
#include "tst_sharekit.moc"
