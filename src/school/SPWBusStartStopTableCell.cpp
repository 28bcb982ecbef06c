/*
 * Builds the caption row at the top of each route: a stop-name label and the centred morning and
 * afternoon captions, in the hint colour on white. Its columns come from
 * SPWBusScheduleTableCell::columns for the cell's current width, so the captions line up with the
 * stop rows below them.
 */
#include "school/SPWBusStartStopTableCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "school/SPWBusScheduleTableCell.h"
#include "widgets/SPWFormPage.h"

namespace {
// This gives the three captions a shared style: a 13-point form font in the hint colour, parented
// to the cell.
Label* caption(const QString& text, QWidget* parent) {
    auto* label = new Label(text, parent);
    label->setFont(SPWFormPage::font(13));
    label->setTextColor(SPWFormPage::hintColor());
    return label;
}
} // namespace

SPWBusStartStopTableCell::SPWBusStartStopTableCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("SPWBusStartStopTableCell"), parent) {
    ViewGeometry::setBackgroundColor(this, Qt::white);
    m_stopName = caption(QString(), this);
    m_stopName->setObjectName(QStringLiteral("stopName"));
    m_morningCaption = caption(QStringLiteral("上午"), this);
    m_morningCaption->setAlignment(Qt::AlignCenter);
    m_afternoonCaption = caption(QStringLiteral("下午"), this);
    m_afternoonCaption->setAlignment(Qt::AlignCenter);
}

void SPWBusStartStopTableCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // The columns are recomputed on each resize from the same width-based split the stop rows use,
    // and each label fills the row's full height.
    const SPWBusScheduleTableCell::Columns columns = SPWBusScheduleTableCell::columns(width());
    const int h = height();
    m_stopName->setGeometry(columns.name.left(), 0, columns.name.width(), h);
    m_morningCaption->setGeometry(columns.morning.left(), 0, columns.morning.width(), h);
    m_afternoonCaption->setGeometry(columns.afternoon.left(), 0, columns.afternoon.width(), h);
}
