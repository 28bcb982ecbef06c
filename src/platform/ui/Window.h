#pragma once

#include <QPointer>
#include <QWidget>

// The app's one top-level window, of the logical screen size. It holds the root screen's view
// under everything else it hosts (presented screens, alerts, overlays).
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);

    QWidget* contentView() const { return m_content; }
    // Puts the view in the window, filling it, below the other children. The previous content
    // view is only taken out (its owner deletes it).
    void setContentView(QWidget* view);
    // Takes down everything laid over the content view but `keep`: progress and toasts, alerts
    // and action sheets, picker sheets, and whatever else a screen put on the window. For a
    // session that ended under them: nothing of it will ever take them down again.
    void clearOverlays(const QWidget* keep = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
};
