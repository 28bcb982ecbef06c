/*
 * Tests the runtime services that screens share: animations whose length is scaled by a global
 * factor and timed by a swappable timer factory, a manual timer fired on demand, a reachability
 * state that notifies on the main thread, default-route parsing from kernel route tables, font
 * warm-up on the global thread pool, the application font, screen metrics and URL opening. Most of
 * these are process-wide singletons or static settings, so each test sets what it needs and
 * cleanup puts them back before the next one runs.
 */
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontWarmUp.h"
#include "platform/ui/Label.h"
#include "platform/ui/ManualTimer.h"
#include "platform/ui/Reachability.h"
#include "platform/ui/RouteWatcher.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>

class RuntimeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this after every test function, so a manual timer factory, a non-zero duration
    // factor, a reachability override, a changed screen size or application state never leaks into
    // the next test.
    void cleanup() {
        Timer::setFactory({});
        Animation::setDurationFactor(0);
        Reachability::clearOverride();
        ScreenMetrics::reset();
        Application::shared()->reset();
    }

    // With factor 0 the change block runs at once inside animate, but completion is still posted
    // for a later event-loop turn: finished stays false until processEvents.
    void animationCompletesOnALaterTurn() {
        Animation::setDurationFactor(0);
        bool changed = false;
        bool finished = false;
        Animation::animate(
            0.3, [&] { changed = true; }, [&](bool done) { finished = done; });
        QVERIFY(changed);
        QVERIFY(!finished);
        QCoreApplication::processEvents();
        QVERIFY(finished);
    }

    // Factor 1 keeps the 0.25 s duration, so exactly one manual timer is active with an interval
    // of 250 ms, and completion waits until fireAll fires it and reports a count of 1.
    void scaledAnimationWaitsForItsTimer() {
        Timer::setFactory(ManualTimer::factory());
        Animation::setDurationFactor(1);
        bool finished = false;
        Animation::animate(0.25, {}, [&](bool) { finished = true; });
        QCoreApplication::processEvents();
        QVERIFY(!finished);
        QCOMPARE(ManualTimer::active().size(), 1);
        QCOMPARE(ManualTimer::active().first()->interval(), 250);
        QCOMPARE(ManualTimer::fireAll(), 1);
        QVERIFY(finished);
    }

    // The 60000 ms interval never elapses during the test, so only fireAll ticks the timer; it
    // keeps repeating after each fire, and after stop it is no longer active, so fireAll returns
    // 0.
    void repeatingManualTimerFiresUntilStopped() {
        Timer::setFactory(ManualTimer::factory());
        Timer* timer = Timer::create(this);
        int ticks = 0;
        connect(timer, &Timer::timeout, this, [&] { ++ticks; });
        timer->start(60000);
        ManualTimer::fireAll();
        ManualTimer::fireAll();
        QCOMPARE(ticks, 2);
        timer->stop();
        QCOMPARE(ManualTimer::fireAll(), 0);
        delete timer;
    }

    // The override is set from a worker thread, but the change must arrive through the main
    // thread's event loop, which is why the count is checked only after processEvents.
    void reachabilityOverrideNotifiesOnTheMainThread() {
        Reachability* reachability = Reachability::shared();
        QVERIFY(!reachability->isStarted());
        QVERIFY(reachability->isInternetReachable()); // nothing known counts as reachable
        QThread* seenOn = nullptr;
        int changes = 0;
        connect(reachability, &Reachability::changed, this, [&] {
            seenOn = QThread::currentThread();
            ++changes;
        });
        QThread* worker = QThread::create([] { Reachability::setOverride(false, false); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCoreApplication::processEvents();
        QCOMPARE(changes, 1);
        QCOMPARE(seenOn, QThread::currentThread());
        QVERIFY(!reachability->isInternetReachable());
        // Setting the same state again emits nothing, while a real change made on the main thread
        // is seen at once, so the count reaches 2 without another processEvents.
        Reachability::setOverride(false, false); // same state: no notification
        Reachability::setOverride(true, true);
        QCOMPARE(changes, 2);
        QVERIFY(reachability->isWiFiReachable());
        // The shared instance outlives this test, and the lambda captures locals by reference, so
        // the connection must not survive the function.
        disconnect(reachability, nullptr, this, nullptr);
    }

    // Each row feeds text in the IPv4 and IPv6 route table formats; a default route has an
    // all-zero destination and mask, or prefix length 00 in IPv6. The subnet row and linkLocal6,
    // whose prefix length is 40, never count as defaults.
    void defaultRouteIsReadFromTheKernelTables_data() {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<QByteArray>("expected"); // empty: no usable default route
        // The IPv4 table has a header line, then tab-separated fields with addresses and flags in
        // hex.
        const QByteArray header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\t"
                                  "Mask\t\tMTU\tWindow\tIRTT\n";
        const QByteArray subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
        const auto ipv4 = [&](const char* interface, const char* flags) {
            return QByteArray(interface) + "\t00000000\t010200C0\t" + flags +
                   "\t0\t0\t600\t00000000\t0\t0\t0\n";
        };
        const QByteArray zeros(32, '0');
        const auto ipv6 = [&](const char* interface, const char* flags) {
            return zeros + " 00 " + zeros + " 00 fe800000000000000000000000000001 00000400 " +
                   "00000001 00000000 " + flags + " " + interface + "\n";
        };
        const QByteArray linkLocal6 = "fe800000000000000000000000000000 40 " + zeros + " 00 " +
                                      zeros +
                                      " 00000100 00000001 00000000 00000001 "
                                      "wlan0\n";
        QTest::newRow("ipv4 gateway")
            << header + subnet + ipv4("eth0", "0003") << QByteArray() << QByteArray("eth0");
        QTest::newRow("only the local subnet") << header + subnet << linkLocal6 << QByteArray();
        QTest::newRow("nothing at all") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("route down")
            << header + ipv4("eth0", "0002") << QByteArray() << QByteArray();
        QTest::newRow("rejecting route")
            << header + ipv4("eth0", "0201") << QByteArray() << QByteArray();
        QTest::newRow("ipv6 only, over wifi")
            << header + subnet << linkLocal6 + ipv6("wlan0", "00000003") << QByteArray("wlan0");
        QTest::newRow("ipv6 unreachable default on loopback")
            << header << ipv6("lo", "00200200") << QByteArray();
        // Both tables hold a usable default here, and the IPv4 interface eth1 is expected over the
        // IPv6 one.
        QTest::newRow("ipv4 first")
            << header + ipv4("eth1", "0003") << ipv6("wlan0", "00000003") << QByteArray("eth1");
    }

    void defaultRouteIsReadFromTheKernelTables() {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QFETCH(QByteArray, expected);
        QCOMPARE(RouteWatcher::defaultInterfaceIn(ipv4, ipv6).value_or(QByteArray()), expected);
    }

    void fontWarmUpFinishesOnASingleWorker() {
        // The list's worker waits for the configuration's: one worker must run both in turn.
        QThreadPool* pool = QThreadPool::globalInstance();
        // The old count is saved and restored before any QVERIFY, because a failing check returns
        // early and would leave the pool limited to one thread.
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        FontWarmUp::prepare();
        // Calling start a second time must not hang or leave work that blocks the single worker;
        // waitForDone bounds the wait at 20 s.
        FontWarmUp::start();
        FontWarmUp::start();
        const bool done = pool->waitForDone(20000);
        pool->setMaxThreadCount(threads);
        QVERIFY(done);
        QVERIFY(!QFontDatabase::families().isEmpty());
        QVERIFY(QFontMetrics(QFont()).height() > 0);
    }

    // The application font draws Chinese and Latin from one face where the system has one, and
    // unhinted, as a phone does.
    void applicationFontIsTheSystemTextFace() {
        FontWarmUp::useSystemTextFace();
        const QString family = FontWarmUp::chineseTextFamily();
        const QFont font = QApplication::font();
        // Hinting is checked before the skip, so it holds even on a system with no face for both
        // scripts.
        QCOMPARE(font.hintingPreference(), QFont::PreferNoHinting);
        if (family.isEmpty())
            QSKIP("this system has no face for Chinese and Latin text");
        QCOMPARE(font.families().value(0), family);
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        QVERIFY(systems.contains(QFontDatabase::SimplifiedChinese));
        QVERIFY(systems.contains(QFontDatabase::Latin));
        // Both kinds of text come from that face, with no fallback in between.
        QCOMPARE(QFontInfo(font).family(), family);
        // Laying out a mixed line splits it into glyph runs; a fallback face would show up as a
        // run whose raw font has another family name.
        QTextLayout line(QStringLiteral("家园 Sprout 2026"), font);
        line.beginLayout();
        line.createLine();
        line.endLayout();
        for (const QGlyphRun& run : line.glyphRuns())
            QCOMPARE(run.rawFont().familyName(), family);
    }

    // Every character the app and the demo school write is drawn in the application font: one
    // the face lacks comes from a face that has it, never as an empty box or nothing ("13 ~ 5℃"
    // drawn as "13 ~ 5").
    void everyCharacterOfTheTextsIsDrawn() {
        FontWarmUp::useSystemTextFace();
        QSet<char32_t> characters;
        // Printable ASCII, 0x20 to 0x7e, is always included; non-ASCII characters come only from
        // string literals in the sources.
        for (char32_t c = 0x20; c < 0x7f; ++c)
            characters.insert(c);
        // Matches one double-quoted literal on a single line, with backslash escapes allowed, and
        // captures its body.
        const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\n]|\\\\.)*)\""));
        for (const char* folder : {"/src", "/sandbox"}) {
            QDirIterator it(QStringLiteral(SPW_SOURCE_DIR) + QLatin1String(folder),
                            {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(file.readAll());
                for (auto m = literal.globalMatch(text); m.hasNext();) {
                    for (const char32_t c : m.next().captured(1).toUcs4())
                        if (c > 0x7f)
                            characters.insert(c);
                }
            }
        }
        // ℃ is known to appear in source literals, so its absence would mean the scan found
        // nothing rather than that every character passed.
        QVERIFY(characters.contains(U'℃')); // the scan itself works
        QStringList missing;
        Label label;
        label.setAutoFillBackground(true);
        label.setAlignment(Qt::AlignCenter);
        label.resize(40, 30);
        // The label fills its background with the window colour, so any pixel of another colour
        // means the character drew something. Spaces are skipped because they draw nothing by
        // design.
        const QColor paper = label.palette().color(QPalette::Window);
        for (const char32_t c : characters) {
            if (QChar::isSpace(c))
                continue;
            const QString text = QString::fromUcs4(&c, 1);
            label.setText(text);
            const QImage picture = label.grab().toImage();
            bool drawn = false;
            for (int y = 0; y < picture.height() && !drawn; ++y) {
                for (int x = 0; x < picture.width() && !drawn; ++x)
                    drawn = picture.pixelColor(x, y) != paper;
            }
            // Each failure is listed as the character and its code point padded to four hex
            // digits, for example "℃ (U+2103)".
            if (!drawn)
                missing.append(
                    QStringLiteral("%1 (U+%2)").arg(text).arg(quint32(c), 4, 16, QLatin1Char('0')));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    void windowHasTheLogicalScreenSize() {
        ScreenMetrics::setSize(QSizeF(320, 568));
        QCOMPARE(Application::shared()->window()->size(), QSize(320, 568));
    }

    void openedURLsAreRecorded() {
        Application* app = Application::shared();
        QVERIFY(app->openURL(QUrl("tel:13800000000")));
        QVERIFY(app->canOpenURL(QUrl("itms-apps://itunes.apple.com/app/id1")));
        app->setSchemeOpenable("weixin", false);
        QVERIFY(!app->openURL(QUrl("weixin://")));
        QCOMPARE(app->openedURLs(), QList<QUrl>({QUrl("tel:13800000000"), QUrl("weixin://")}));

        QObject delegate;
        // The delegate is stored as given and returned by delegateAs cast to the requested type.
        Application::setDelegate(&delegate);
        QCOMPARE(Application::delegate(), &delegate);
        QCOMPARE(Application::delegateAs<QObject>(), &delegate);
    }
};

// With widgets included, QTEST_MAIN creates the QApplication that the label and window tests need.
QTEST_MAIN(RuntimeTest)
#include "tst_runtime.moc"
