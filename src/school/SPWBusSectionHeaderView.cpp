/*
 * Builds and lays out the header of one route's section: a grey background filling the view, with
 * the bus icon and the route-name label along its bottom 34 points. The children are created once
 * in the constructor. resizeEvent places them again on every size change, and prepareForReuse
 * clears the name before the header is used for another section.
 */
#include "school/SPWBusSectionHeaderView.h"

#include "common/SPWPalette.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"

#include <QLabel>

namespace {
constexpr int IconSide = 20;
}

SPWBusSectionHeaderView::SPWBusSectionHeaderView(QWidget* parent)
    : TableViewHeaderFooterView(QStringLiteral("SPWBusSectionHeaderView"), parent) {
    m_backgroundView = new QWidget(this);
    ViewGeometry::setBackgroundColor(m_backgroundView, SPWPageGrey);
    m_icon = new QLabel(this);
    m_icon->setPixmap(
        ImageLibrary::pixmap(QStringLiteral("contact-bus"), QSizeF(IconSide, IconSide)));
    m_lineName = new Label(this);
    m_lineName->setObjectName(QStringLiteral("lineName"));
    m_lineName->setFont(SPWFormPage::font(16, true));
    m_lineName->setTextColor(SPWFormPage::textColor());
}

void SPWBusSectionHeaderView::prepareForReuse() {
    TableViewHeaderFooterView::prepareForReuse();
    m_lineName->clear();
}

void SPWBusSectionHeaderView::resizeEvent(QResizeEvent* event) {
    TableViewHeaderFooterView::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
    // Lowering keeps the background beneath the icon and the label, whatever order they were
    // created in.
    m_backgroundView->lower();
    // The name sits low in the header, close to the route it heads.
    const int rowTop = height() - 34;
    // This centres the 20-point icon in the 34-point row: (34 - 20) / 2 = 7 below rowTop.
    m_icon->setGeometry(15, rowTop + (34 - IconSide) / 2, IconSide, IconSide);
    // The name starts at 15 + 20 + 8 = 43, and width - 58 leaves 15 on the right; qMax keeps a
    // narrow header from getting a negative width.
    m_lineName->setGeometry(15 + IconSide + 8, rowTop, qMax(0, width() - 58), 34);
}
