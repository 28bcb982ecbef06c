/*
 * Builds the heading row above the growth posts: a grey cell with a short bar in the button blue
 * and a fixed title, both placed again on each resize.
 */
#include "family/SPWChildGrowHeadCell.h"

#include "common/SPWPalette.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"

SPWChildGrowHeadCell::SPWChildGrowHeadCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    ViewGeometry::setBackgroundColor(this, SPWPageGrey);
    m_mark = new QWidget(this);
    ViewGeometry::setBackgroundColor(m_mark, SPWBlueButton::mainColor());
    m_title = new Label(this);
    QFont font = m_title->font();
    font.setPixelSize(15);
    m_title->setFont(font);
    m_title->setTextColor(SPWDarkText);
    m_title->setText(QStringLiteral("成长记录"));
}

void SPWChildGrowHeadCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    m_mark->setGeometry(15, 13, 3, 16);
    // The title starts 10 past the bar and keeps 15 clear on the right (25 + 15 = 40 taken from
    // the width), never below zero on narrow cells, and spans the full row height.
    m_title->setGeometry(25, 0, std::max(0, width() - 40), Height);
}
