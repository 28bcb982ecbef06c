/*
 * Sizes a scrolling form's content to the widgets on it each time the view is resized or shown,
 * after the base class has handled the event.
 */
#include "platform/ui/FormScrollView.h"

#include "platform/ui/KeyboardAvoider.h"

#include <algorithm>

FormScrollView::FormScrollView(QWidget* parent)
    : ScrollView(parent)
    , m_avoider(new KeyboardAvoider(this)) {
    setAlwaysBounceVertical(true);
}

FormScrollView::~FormScrollView() = default;

void FormScrollView::fitContentSize() {
    const QRect used = contentView()->childrenRect();
    // bottom() is inclusive, hence the + 1: a child ending at pixel 299 gives 300 + 16 = 316; no
    // children gives 0, so the view's height wins.
    const qreal bottom = used.isEmpty() ? 0 : used.bottom() + 1 + Margin;
    setContentSize(QSizeF(width(), std::max<qreal>(bottom, height())));
    // Shrunk content lowers the largest offset, so the offset is pulled back within it.
    const qreal y = std::min(contentOffset().y(), maximumContentOffset().y());
    if (y != contentOffset().y())
        setContentOffset(QPointF(contentOffset().x(), y));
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
