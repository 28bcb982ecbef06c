#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ManualTimer.h"
#include "platform/ui/Reachability.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Window.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

class RuntimeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        Timer::setFactory({});
        Animation::setDurationFactor(0);
        Reachability::clearOverride();
        ScreenMetrics::reset();
        Application::shared()->reset();
    }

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
        Reachability::setOverride(false, false); // same state: no notification
        Reachability::setOverride(true, true);
        QCOMPARE(changes, 2);
        QVERIFY(reachability->isWiFiReachable());
        disconnect(reachability, nullptr, this, nullptr);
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
        Application::setDelegate(&delegate);
        QCOMPARE(Application::delegate(), &delegate);
        QCOMPARE(Application::delegateAs<QObject>(), &delegate);
    }
};

QTEST_MAIN(RuntimeTest)
#include "tst_runtime.moc"
