/*
 * Sizes a hidden cell for the card plus the room below it, and builds the card through an owned
 * SPWFormPage.
 */
#include "widgets/SPWFormCardCell.h"

#include "platform/ui/ScreenMetrics.h"

SPWFormCardCell::SPWFormCardCell(int rows, QWidget* parent, int below)
    : TableViewCell(Style::Default, QString(), parent) {
    hide();
    setAutoFillBackground(false);
    // One-point dividers sit only between rows, so 3 rows give 3 × RowHeight + 2.
    const int cardHeight = rows * (SPWFormPage::RowHeight + 1) - 1;
    m_height = cardHeight + below;
    resize(int(ScreenMetrics::size().width()), m_height);
    m_builder = std::make_unique<SPWFormPage>(this);
    m_card = m_builder->addCard(Margin, 0, rows);
}

SPWFormCardCell::~SPWFormCardCell() = default;
