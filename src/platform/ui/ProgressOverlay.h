#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class Timer;

// The progress indicator and toast box laid over a host view (the app window when the host is
// nullptr). The overlay covers the whole host, so the screen under it takes no taps meanwhile.
//
// showProgress/showToast/hide may be called from any thread and are always queued to the main
// thread, even from the main thread itself, and run in the order they were called: "hide, then
// toast" leaves the toast up, "toast, then hide" removes it. The *Now variants run at once and
// are for the main thread only.
class ProgressOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Progress, Toast };

    static void showProgress(QWidget* host = nullptr, const QString& text = {});
    static void showToast(const QString& message, QWidget* host = nullptr);
    // Removes every overlay of the host, progress and toasts alike.
    static void hide(QWidget* host = nullptr);

    static ProgressOverlay* showProgressNow(QWidget* host, const QString& text = {});
    static ProgressOverlay* showToastNow(const QString& message, QWidget* host);
    static void hideNow(QWidget* host);

    // How long a toast stays; 2 s unless a test shortens it.
    static int toastDurationMs();
    static void setToastDurationMs(int msec);

    // The overlays on the host now, oldest first (nullptr: the app window).
    static QList<ProgressOverlay*> overlays(QWidget* host = nullptr);
    static bool isProgressVisible(QWidget* host = nullptr);
    // Messages of the toasts shown so far, oldest first (the last 50).
    static QStringList recentToasts();
    static void clearRecentToasts();

    // Removes the overlay when `owner` goes: an indicator a screen laid over a host that outlives
    // it (the window) must not stay once nobody is left to take it down.
    void removeWhenGone(const QObject* owner);

    Mode mode() const { return m_mode; }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A finger on the overlay reaches nothing beneath it (a row, a button of the screen), as on
    // the phone: the progress keeps the press, as the screen waits for its answer; a toast, for
    // its two seconds, passes it up to its host and the host's parents, never to a widget it
    // covers.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ProgressOverlay(QWidget* host, Mode mode, QString text);
    static QWidget* resolve(QWidget* host);
    QRectF boxRect() const;
    void removeFromHost();

    Mode m_mode;
    QString m_text;
    QPointer<QWidget> m_host;
    Timer* m_spinTimer = nullptr;
    int m_spinStep = 0;
};
