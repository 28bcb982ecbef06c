/*
 * Makes timers through a replaceable factory that falls back to a QTimer-backed Timer, and wraps
 * that QTimer so fire() can deliver a timeout either from it or by hand.
 */
#include "platform/ui/Timer.h"

#include <QPointer>
#include <QTimer>

namespace {
Timer::Factory& factory() {
    // A function-local static, so the factory exists before the first create() or setFactory(),
    // whatever the order of static initialisation.
    static Timer::Factory instance;
    return instance;
}
} // namespace

Timer::Timer(QObject* parent)
    : QObject(parent) {
}

Timer::~Timer() = default;

Timer* Timer::create(QObject* parent) {
    // A factory that returns nullptr also yields a real timer.
    if (factory())
        if (Timer* timer = factory()(parent))
            return timer;
    return new Timer(parent);
}

Timer* Timer::singleShot(int msec, QObject* context, std::function<void()> action) {
    Timer* timer = create(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &Timer::timeout, timer, [timer, action = std::move(action)] {
        timer->deleteLater();
        if (action)
            action();
    });
    timer->start(msec);
    return timer;
}

void Timer::setFactory(Factory newFactory) {
    factory() = std::move(newFactory);
}

void Timer::start(int msec) {
    m_interval = msec;
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &Timer::fire);
    }
    m_timer->setSingleShot(m_singleShot);
    m_timer->start(msec);
}

void Timer::stop() {
    if (m_timer)
        m_timer->stop();
}

bool Timer::isActive() const {
    return m_timer && m_timer->isActive();
}

void Timer::fire() {
    // Stopping first makes isActive() false before receivers run, also when fire() is called by
    // hand.
    if (m_singleShot)
        stop();
    // The receiver may delete the timer; emit last.
    Q_EMIT timeout();
}
