/*
 * Fits a scroll view around the on-screen keyboard by observing keyboard will-show and will-hide
 * and text fields beginning to edit. keyboardChanged turns the keyboard frame into an overlap and
 * hands it to the view as its keyboard inset. It then pulls the offset back into the changed range
 * and scrolls the editing field into sight. scrollToVisible moves the offset only as far as needed
 * to show the widget with Margin above and below it.
 */
#include "platform/ui/KeyboardAvoider.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <algorithm>

KeyboardAvoider::KeyboardAvoider(ScrollView* view)
    : QObject(view)
    , m_view(view) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(
        this, Keyboard::WillShowNotification, nullptr, [this](const Notification& note) {
            // Without FrameEndKey the rect is null with top 0, so the overlap becomes the view's
            // whole bottom edge in window coordinates.
            keyboardChanged(note.userInfo.value(Keyboard::FrameEndKey).toRectF(), true);
        });
    center.addObserver(this, Keyboard::WillHideNotification, nullptr,
                       [this](const Notification&) { keyboardChanged(QRectF(), false); });
    center.addObserver(this, TextField::TextDidBeginEditingNotification, nullptr,
                       [this](const Notification& note) {
                           // The sender is the field; only a field of this view is ours.
                           TextField* editing = TextField::firstResponder();
                           // Only the field that sent the notification and is still first
                           // responder counts; scrollToVisible then ignores fields outside this
                           // view's content.
                           if (editing && editing == note.object)
                               scrollToVisible(editing);
                       });
}

void KeyboardAvoider::scrollToVisible(const QWidget* widget) {
    QWidget* content = m_view->contentView();
    if (!widget || !content->isAncestorOf(widget))
        return;
    const QRectF area(widget->mapTo(content, QPoint()), QSizeF(widget->size()));
    const qreal top = m_view->contentOffset().y();
    const qreal visible = m_view->height() - m_view->adjustedContentInset().bottom();
    qreal target = top;
    // E.g. top 0, visible 400, field 380..420: 436 > 400 gives target 36. The top check runs
    // second, so a field taller than the free area shows its top.
    if (area.bottom() + Margin > top + visible)
        target = area.bottom() + Margin - visible;
    if (area.top() - Margin < target)
        target = area.top() - Margin;
    target =
        std::clamp(target, m_view->minimumContentOffset().y(), m_view->maximumContentOffset().y());
    if (target != top)
        m_view->setContentOffset(QPointF(m_view->contentOffset().x(), target));
}

void KeyboardAvoider::keyboardChanged(const QRectF& keyboardFrame, bool shown) {
    // The keyboard's frame is in screen points, which are the window's.
    const QRectF mine(m_view->mapTo(m_view->window(), QPoint()), QSizeF(m_view->size()));
    // E.g. view bottom 800 in the window, keyboard top 596: overlap 204. A keyboard wholly below
    // the view gives a negative value, clamped to 0.
    m_overlap = shown ? std::max<qreal>(0, mine.bottom() - keyboardFrame.top()) : 0;
    m_view->setKeyboardInset(m_overlap);
    // Changing the inset changes the maximum offset, which shrinks on hide, so the offset is
    // clamped before any scrolling.
    keepOffsetInRange();
    if (TextField* editing = TextField::firstResponder(); shown && editing)
        scrollToVisible(editing);
}

void KeyboardAvoider::keepOffsetInRange() {
    const qreal y = std::clamp(m_view->contentOffset().y(), m_view->minimumContentOffset().y(),
                               m_view->maximumContentOffset().y());
    if (y != m_view->contentOffset().y())
        m_view->setContentOffset(QPointF(m_view->contentOffset().x(), y));
}
