#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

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

    // One step of the count: one second less, the title shows it, and at 0 the countdown stops.
    void tick();
    // What a tick of the timer runs; a screen that names that step passes one that calls tick().
    void setTickHandler(std::function<void()> handler) { m_tickHandler = std::move(handler); }

    bool isRunning() const;
    // Seconds left; 0 when idle.
    int remaining() const { return m_count; }

    static QString idleTitle() { return QStringLiteral("获取验证码"); }

Q_SIGNALS:
    void ticked(int remaining);
    void finished();

private:
    QPointer<Button> m_button;
    std::function<void()> m_tickHandler;
    Timer* m_timer = nullptr;
    int m_count = 0;
};
