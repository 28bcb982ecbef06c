/*
 * Draws the label's text itself, inside the frame's bounds less the insets, in place of the base
 * label's painting; setInsets repaints so a change shows at once.
 */
#include "widgets/SPWInsetsLabel.h"

#include "platform/ui/ViewGeometry.h"

#include <QPainter>
#include <QStyle>

SPWInsetsLabel::SPWInsetsLabel(QWidget* parent)
    : Label(parent) {
}

SPWInsetsLabel::SPWInsetsLabel(const QRectF& frame, const QMarginsF& insets, QWidget* parent)
    : Label(parent) {
    ViewGeometry::setFrame(this, frame);
    setInsets(insets);
}

void SPWInsetsLabel::setInsets(const QMarginsF& insets) {
    m_insets = insets;
    update();
}

QRectF SPWInsetsLabel::textRect() const {
    // A frame of 100×40 with insets 10, 5, 10, 5 gives (10, 5, 80, 30).
    const QRectF bounds(QPointF(0, 0), ViewGeometry::frame(this).size());
    return bounds.marginsRemoved(m_insets);
}

void SPWInsetsLabel::paintEvent(QPaintEvent*) {
    const QRectF area = textRect();
    // With no room or no text, nothing at all is painted.
    if (area.isEmpty() || text().isEmpty())
        return;
    QPainter painter(this);
    // Clipping keeps wrapped lines that run past the bottom inset from showing.
    painter.setClipRect(area);
    // visualAlignment mirrors left and right for a right-to-left layout.
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    QString shown = text();
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    else
        // One line ends in an ellipsis rather than being cut off at the inset.
        shown = fontMetrics().elidedText(shown, Qt::ElideRight, int(area.width()));
    style()->drawItemText(&painter, area.toAlignedRect(), flags, palette(), isEnabled(), shown,
                          foregroundRole());
}
