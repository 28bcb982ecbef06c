#include "platform/ui/FormScrollView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"

#include <QRectF>
#include <algorithm>

FormScrollView::FormScrollView(QWidget* parent)
    : ScrollView(parent) {
    setAlwaysBounceVertical(true);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(
        this, Keyboard::WillShowNotification, nullptr, [this](const Notification& note) {
            keyboardChanged(note.userInfo.value(Keyboard::FrameEndKey).toRectF(), true);
        });
    center.addObserver(this, Keyboard::WillHideNotification, nullptr,
                       [this](const Notification&) { keyboardChanged(QRectF(), false); });
    center.addObserver(this, TextField::TextDidBeginEditingNotification, nullptr,
                       [this](const Notification& note) {
                           // The sender is the field; only a field of this form is ours.
                           for (TextField* field : contentView()->findChildren<TextField*>())
                               if (field == note.object) {
                                   scrollToVisible(field);
                                   return;
                               }
                       });
}

FormScrollView::~FormScrollView() = default;

void FormScrollView::fitContentSize() {
    const QRect used = contentView()->childrenRect();
    const qreal bottom = used.isEmpty() ? 0 : used.bottom() + 1 + Margin;
    setContentSize(QSizeF(width(), std::max<qreal>(bottom, height())));
    keepOffsetInRange();
}

void FormScrollView::keepOffsetInRange() {
    const qreal y =
        std::clamp(contentOffset().y(), minimumContentOffset().y(), maximumContentOffset().y());
    if (y != contentOffset().y())
        setContentOffset(QPointF(contentOffset().x(), y));
}

void FormScrollView::scrollToVisible(const QWidget* widget) {
    if (!widget || !contentView()->isAncestorOf(widget))
        return;
    const QRectF area(widget->mapTo(contentView(), QPoint()), QSizeF(widget->size()));
    const qreal top = contentOffset().y();
    const qreal visible = height() - contentInset().bottom();
    qreal target = top;
    if (area.bottom() + Margin > top + visible)
        target = area.bottom() + Margin - visible;
    if (area.top() - Margin < target)
        target = area.top() - Margin;
    target = std::clamp(target, minimumContentOffset().y(), maximumContentOffset().y());
    if (target != top)
        setContentOffset(QPointF(contentOffset().x(), target));
}

void FormScrollView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    fitContentSize();
}

void FormScrollView::showEvent(QShowEvent* event) {
    ScrollView::showEvent(event);
    // Widgets a screen placed after building the page count too.
    fitContentSize();
}

void FormScrollView::keyboardChanged(const QRectF& keyboardFrame, bool shown) {
    // The keyboard's frame is in screen points, which are the window's.
    const QRectF mine(mapTo(window(), QPoint()), QSizeF(size()));
    m_keyboardOverlap = shown ? std::max<qreal>(0, mine.bottom() - keyboardFrame.top()) : 0;
    QMarginsF inset = contentInset();
    inset.setBottom(m_keyboardOverlap);
    setContentInset(inset);
    keepOffsetInRange();
    if (TextField* editing = TextField::firstResponder(); shown && editing)
        scrollToVisible(editing);
}
