#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;
class ScrollView;

// One press at a time, as one finger. Qt gives a press to the deepest widget under it that takes
// it (the owner) and every later move and release to the widget it first landed on; the router
// watches that stream before any widget sees it. While the press has not moved as far as the drag
// distance nothing changes: it stays the owner's tap. Once it has, it becomes the drag of the view
// that takes it (takerFor()), the owner is cancelled by a release far outside itself (it fires
// nothing and ends pressed by nothing), and from then on every move drags that view and the
// release ends its drag, wherever each lands and whatever happened meanwhile to the widget the
// press first landed on (a cell that scrolled away and was hidden no longer gets the stream, so
// Qt would deliver it to nobody). The view grabs the mouse for the same reason, so that the
// window keeps getting the stream outside itself.
//
// One router serves the whole application, as an event filter on it; Application puts it there
// when it is made, with the application's other filters.
class TouchRouter : public QObject {
public:
    explicit TouchRouter(QObject* parent = nullptr);

    // How far (as a Manhattan length) the mouse moves before a press is a drag rather than a tap
    // or a long press: the platform's start-drag distance, about a phone's touch slop, so that a
    // click whose hand wobbled a few pixels still fires inside a list as it does on a plain page.
    static int dragDistance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool widgetEvent(QWidget* widget, QMouseEvent* mouse);
    void pressed(QWidget* widget, QMouseEvent* mouse);
    bool moved(QMouseEvent* mouse);
    ScrollView* takerFor(const QPointF& moved) const;
    void cancel();
    void letGo();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_cancelling;
    QPointer<ScrollView> m_dragView;
    QPointF m_pressAt;
    quint64 m_pressTime = 0;
    // The press may still become a drag; it has (the rest of it is the dragging view's).
    bool m_watching = false;
    bool m_taken = false;
};
