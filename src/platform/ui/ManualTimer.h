#pragma once

#include "platform/ui/Timer.h"

#include <QList>

// A timer that never fires by itself: tests install ManualTimer::factory() and call fire() on
// the timers they find through live().
class ManualTimer : public Timer {
    Q_OBJECT
public:
    explicit ManualTimer(QObject* parent = nullptr);
    ~ManualTimer() override;

    static Timer::Factory factory();
    // Every ManualTimer that exists, oldest first.
    static QList<ManualTimer*> live();
    // The started ones, oldest first.
    static QList<ManualTimer*> active();
    // Fires every active timer once, oldest first; answers how many fired.
    static int fireAll();

    void start(int msec) override;
    void stop() override;
    bool isActive() const override { return m_active; }

private:
    bool m_active = false;
};
