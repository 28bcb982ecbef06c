#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// A tap on a view: a press and release that moved less than the drag distance
// (`TouchRouter::dragDistance()`, a finger's slop), anywhere on the view or its children. The tap
// still reaches the child under it; the recogniser only watches. Attached to one view at a time.
class TapGestureRecognizer : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(TapGestureRecognizer*)>;
    explicit TapGestureRecognizer(Action action, QObject* parent = nullptr);
    ~TapGestureRecognizer() override;

    QWidget* view() const { return m_view; }
    // Moves the recogniser to `view` (nullptr detaches it).
    void attach(QWidget* view);
    void detach() { attach(nullptr); }

    // What a finished tap does.
    void trigger();

    // While the action runs: where the tap ended, in the attached view's coordinates;
    // (-1, -1) when the tap was triggered in code.
    QPoint location() const { return m_location; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* widget, bool on);
    void trigger(const QPoint& location);

    Action m_action;
    QPointer<QWidget> m_view;
    QPoint m_pressAt;
    QPoint m_location{-1, -1};
    bool m_pressed = false;
};
