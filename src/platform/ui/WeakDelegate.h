#pragma once

#include <QObject>
#include <QPointer>

// A non-owning reference to a delegate or data source. When the object behind the interface is
// also a QObject its destruction is noticed, so a list never calls into a screen that is gone.
template <typename T>
class WeakDelegate {
public:
    WeakDelegate() = default;

    void set(T* target) {
        m_target = target;
        m_guard = dynamic_cast<QObject*>(target);
        m_guarded = !m_guard.isNull();
    }
    T* get() const { return (m_guarded && m_guard.isNull()) ? nullptr : m_target; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_target = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};
