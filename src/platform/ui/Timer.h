#pragma once

#include <QObject>
#include <functional>

class QTimer;

// A run-loop timer. Code that needs one asks Timer::create(), so that tests can install a
// factory handing out ManualTimer instances and fire them by hand instead of waiting.
class Timer : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Timer*(QObject* parent)>;

    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    // A timer from the installed factory (a real one when none is installed).
    static Timer* create(QObject* parent = nullptr);
    // Calls `action` once after `msec`; the timer deletes itself afterwards. Returns it so the
    // caller may stop it early (a stopped single-shot timer also deletes itself).
    static Timer* singleShot(int msec, QObject* context, std::function<void()> action);
    // An empty factory restores real timers.
    static void setFactory(Factory factory);

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    int interval() const { return m_interval; }

    virtual void start(int msec);
    virtual void stop();
    virtual bool isActive() const;

    // Delivers one timeout now, as if the interval had passed; a single-shot timer stops.
    void fire();

Q_SIGNALS:
    void timeout();

protected:
    int m_interval = 0;
    bool m_singleShot = false;

private:
    QTimer* m_timer = nullptr;
};
