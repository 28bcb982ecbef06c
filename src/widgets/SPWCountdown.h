#pragma once

#include <QObject>
#include <QPointer>

class Button;
class Timer;

// The countdown of an SMS code button: start() disables the button and counts 60 seconds down,
// one step a second, showing the seconds left (59 … 1) as its title; at 0, or on stop(), the
// button is enabled again and titled "获取验证码". The first title change comes with the first
// tick, so the button keeps its title for the first second.
//
// The ticks come from Timer::create(), so tests drive them by hand. The countdown belongs to its
// screen (pass it as the parent) and ends with it.
class SPWCountdown : public QObject {
    Q_OBJECT
public:
    static constexpr int seconds = 60;

    explicit SPWCountdown(Button* button, QObject* parent = nullptr);

    // (Re)starts from 60; a countdown already running starts over rather than ticking twice.
    void start();
    // Ends the countdown now: title "获取验证码", button enabled. Also when not running.
    void stop();

    bool isRunning() const;
    // Seconds left; 0 when idle.
    int remaining() const { return m_count; }

    static QString idleTitle() { return QStringLiteral("获取验证码"); }

Q_SIGNALS:
    void ticked(int remaining);
    void finished();

private:
    void tick();

    QPointer<Button> m_button;
    Timer* m_timer = nullptr;
    int m_count = 0;
};
