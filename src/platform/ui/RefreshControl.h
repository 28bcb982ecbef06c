#pragma once

#include <QPointer>
#include <QWidget>

class ScrollView;

// Pull-to-refresh on a scroll view. Pulling the content down past the threshold and letting go
// starts refreshing: the control keeps its space open above the content (the scroll view's
// refresh inset, which no screen's own inset touches) and emits
// refreshRequested() (its target action); the screen calls endRefreshing() when its data is in.
// The control fades in as the content is pulled.
class RefreshControl : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal DefaultThreshold = 60;

    // Attaches to the scroll view, which owns the control from then on.
    explicit RefreshControl(ScrollView* scrollView);

    qreal threshold() const { return m_threshold; }
    void setThreshold(qreal threshold) { m_threshold = threshold; }
    bool isRefreshing() const { return m_refreshing; }
    // The opacity the control shows: the pull as a fraction of the threshold, 1 while refreshing.
    qreal pullAlpha() const { return m_alpha; }
    // How far the content is pulled below its resting top.
    qreal pullDistance() const;

    // Starts the refreshing state in code; no refreshRequested() is sent.
    void beginRefreshing();
    void endRefreshing();

Q_SIGNALS:
    void refreshRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followScroll();
    void dragEnded();

    QPointer<ScrollView> m_scrollView;
    qreal m_threshold = DefaultThreshold;
    qreal m_alpha = 0;
    bool m_refreshing = false;
};
