/*
 * Drives SPWCountdown with a ManualTimer factory installed in init, so its one-second timer
 * advances only when a test calls fire or fireAll, and cleanup puts back the default factory. The
 * tests check four behaviours. While counting, the button is disabled and shows the seconds left.
 * The last tick or a stop re-enables it with a reset title. A restart leaves a single timer. The
 * countdown still ends after its button is deleted and is destroyed together with its QObject
 * parent.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ManualTimer.h"
#include "widgets/SPWCountdown.h"

#include <QSignalSpy>
#include <QTest>

class CountdownTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Timer::setFactory(ManualTimer::factory()); }
    void cleanup() { Timer::setFactory({}); }

    void countsSixtySecondsDownAndFreesTheButton() {
        Button button;
        button.setTitle("发送验证码");
        SPWCountdown countdown(&button);
        QSignalSpy ticked(&countdown, &SPWCountdown::ticked);
        QSignalSpy finished(&countdown, &SPWCountdown::finished);

        countdown.start();
        QVERIFY(!button.isEnabled());
        QVERIFY(countdown.isRunning());
        QCOMPARE(countdown.remaining(), 60);
        // The title keeps its text for the first second.
        QCOMPARE(button.title(), QString("发送验证码"));
        // Exactly one timer should exist: a repeating one with a 1000 ms interval.
        QCOMPARE(ManualTimer::active().size(), 1);
        ManualTimer* timer = ManualTimer::active().first();
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(!timer->isSingleShot());

        QStringList titles;
        // Each fire shows 60 minus the ticks so far: 59 after the first tick and 1 after the 59th,
        // with the button still disabled and finished not yet emitted.
        for (int i = 0; i < 59; ++i) {
            timer->fire();
            titles.append(button.title());
            QVERIFY(!button.isEnabled());
        }
        QCOMPARE(titles.first(), QString("59"));
        QCOMPARE(titles.last(), QString("1"));
        QCOMPARE(ticked.count(), 59);
        QCOMPARE(finished.count(), 0);

        // The sixtieth tick reaches zero. It ends the countdown, re-enables the button with a
        // title other than the one set before start, and emits finished once. fireAll returning 0
        // shows that no timer is left running.
        timer->fire();
        QCOMPARE(countdown.remaining(), 0);
        QVERIFY(!countdown.isRunning());
        QVERIFY(button.isEnabled());
        QCOMPARE(button.title(), QString("获取验证码"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(ManualTimer::fireAll(), 0);
    }

    void stopEndsItAtOnce() {
        Button button;
        SPWCountdown countdown(&button);
        QSignalSpy finished(&countdown, &SPWCountdown::finished);
        countdown.start();
        ManualTimer::fireAll();
        ManualTimer::fireAll();
        // Two ticks from 60 leave 58 on the title.
        QCOMPARE(button.title(), QString("58"));
        countdown.stop();
        QVERIFY(button.isEnabled());
        QCOMPARE(button.title(), QString("获取验证码"));
        // Stopping a running countdown emits finished once, just like reaching zero.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(ManualTimer::fireAll(), 0);
        // Stopping an idle countdown still frees the button, and reports nothing.
        button.setEnabled(false);
        countdown.stop();
        QVERIFY(button.isEnabled());
        QCOMPARE(finished.count(), 1);
    }

    void restartRunsOneCountdownFromSixty() {
        Button button;
        SPWCountdown countdown(&button);
        countdown.start();
        for (int i = 0; i < 10; ++i)
            ManualTimer::fireAll();
        // A second start after ten ticks resets to 60 and keeps a single active timer, so the next
        // tick shows 59 and not two ticks' worth.
        countdown.start();
        QCOMPARE(countdown.remaining(), 60);
        QCOMPARE(ManualTimer::active().size(), 1);
        ManualTimer::fireAll();
        QCOMPARE(button.title(), QString("59"));
    }

    void buttonGoneWhileCounting() {
        auto* button = new Button;
        SPWCountdown countdown(button);
        countdown.start();
        delete button;
        // Sixty ticks are enough to reach zero, so the countdown has to finish even though its
        // button no longer exists.
        for (int i = 0; i < 60; ++i)
            ManualTimer::fireAll();
        QVERIFY(!countdown.isRunning());
    }

    void countdownEndsWithItsOwner() {
        Button button;
        auto* screen = new QObject;
        auto* countdown = new SPWCountdown(&button, screen);
        countdown->start();
        // live counts timers that exist whether running or not. Deleting the parent has to take
        // the countdown and its timer with it.
        QCOMPARE(ManualTimer::live().size(), 1);
        delete screen;
        QCOMPARE(ManualTimer::live().size(), 0);
    }
};

QTEST_MAIN(CountdownTest)
#include "tst_countdown.moc"
