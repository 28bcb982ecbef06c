/*
 * One one-second timer, made on first use, drives the count. start resets the count to 60 and
 * disables the button, tick lowers it and retitles the button, and stop restores the idle title
 * and enables the button.
 */
#include "widgets/SPWCountdown.h"

#include "platform/ui/Button.h"
#include "platform/ui/Timer.h"

SPWCountdown::SPWCountdown(Button* button, QObject* parent)
    : QObject(parent)
    , m_button(button) {
}

void SPWCountdown::start() {
    // The timer and its connection are made once, so a restart never adds a second handler.
    if (!m_timer) {
        m_timer = Timer::create(this);
        connect(m_timer, &Timer::timeout, this, [this] {
            if (m_tickHandler)
                m_tickHandler();
            else
                tick();
        });
    }
    m_timer->stop();
    m_count = seconds;
    if (m_button)
        m_button->setEnabled(false);
    m_timer->start(1000);
}

void SPWCountdown::stop() {
    // Read before the timer stops, so finished is emitted only when a countdown was running.
    const bool wasRunning = isRunning();
    if (m_timer)
        m_timer->stop();
    m_count = 0;
    if (m_button) {
        m_button->setTitle(idleTitle(), Button::State::Normal);
        m_button->setEnabled(true);
    }
    if (wasRunning)
        Q_EMIT finished();
}

bool SPWCountdown::isRunning() const {
    return m_timer && m_timer->isActive();
}

void SPWCountdown::tick() {
    if (m_count <= 0)
        return;
    --m_count;
    if (m_count == 0) {
        stop();
        return;
    }
    if (m_button)
        m_button->setTitle(QString::number(m_count), Button::State::Normal);
    Q_EMIT ticked(m_count);
}
