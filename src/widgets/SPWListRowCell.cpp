/*
 * Gives subclass rows a white background and a fresh layoutSubviews after every resize. UnderText
 * rows also get a half-point hairline along the bottom, from TextLeft to the right edge.
 */
#include "widgets/SPWListRowCell.h"

#include "common/SPWPalette.h"
#include "platform/ui/ViewGeometry.h"

#include <QPainter>

SPWListRowCell::SPWListRowCell(const QString& reuseIdentifier, Divider divider, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
    , m_divider(divider) {
    ViewGeometry::setBackgroundColor(this, Qt::white);
}

QRectF SPWListRowCell::leadFrame() const {
    // A 64-point row gives (15, 10, 44, 44).
    return QRectF(15, (ViewGeometry::height(this) - LeadSide) / 2, LeadSide, LeadSide);
}

void SPWListRowCell::resizeEvent(QResizeEvent* event) {
    // Base handling comes first, so the new size is in place before the parts are laid out.
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWListRowCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    if (m_divider != Divider::UnderText)
        return;
    QPainter painter(this);
    painter.fillRect(QRectF(TextLeft, height() - 0.5, width() - TextLeft, 0.5), SPWHairlineGrey);
}
