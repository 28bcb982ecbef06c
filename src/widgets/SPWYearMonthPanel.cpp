/*
 * Builds and drives a two-wheel year and month picker on SPWPickerPanel. CreateBirthdayData fills
 * the rows and the chosen values, and placeWheels lays out the picker and reloads it.
 * SetDefaultYear or a wheel turn goes through didSelectRow, which cuts the month rows down to the
 * last allowed month while the last year is chosen and then clamps the chosen month to them.
 * GetBirthdayTimeInterval turns the chosen year and month into text and a timestamp.
 */
#include "widgets/SPWYearMonthPanel.h"

#include "platform/ui/PickerView.h"
#include "platform/ui/ViewGeometry.h"

#include <algorithm>

SPWYearMonthPanel::SPWYearMonthPanel(const QRectF& frame, qreal panelHeight, QWidget* parent)
    : SPWPickerPanel(frame, panelHeight, parent) {
}

void SPWYearMonthPanel::CreateBirthdayData(int firstYear, int lastYear, int lastMonth) {
    m_lastYear = lastYear;
    // Out-of-range months are pulled in: 0 becomes 1, and 15 becomes 12.
    m_lastMonth = std::clamp(lastMonth, 1, 12);
    m_pYearArr.clear();
    m_pMonthArr.clear();
    // There are no year rows when firstYear is after lastYear. With 2010 to 2016 there are seven
    // rows, and row 6 is 2016.
    for (int year = firstYear; year <= lastYear; ++year)
        m_pYearArr.append(QString::number(year));
    for (int month = 1; month <= 12; ++month)
        m_pMonthArr.append(rowText(month));
    m_yearInt = lastYear;
    m_monthInt = m_lastMonth;
}

void SPWYearMonthPanel::placeWheels(qreal top, qreal height) {
    const qreal w = ViewGeometry::width(this);
    ViewGeometry::setFrame(m_pPickView, QRectF(0, top, w, height));
    // The labels are 40 high and centred on the wheels: a height of 216 gives y = 88.
    const qreal y = (height - 40) * 0.5;
    makeUnitLabel(QStringLiteral("年"), QRectF(w * 0.5 - 45, y, 20, 40));
    makeUnitLabel(QStringLiteral("月"), QRectF(w - 55, y, 20, 40));
    m_pPickView->reloadAllComponents();
}

void SPWYearMonthPanel::SetDefaultYear(int yearRow, int monthRow) {
    m_pPickView->selectRow(yearRow, 0);
    m_pPickView->selectRow(monthRow, 1);
    // This is set before the year is selected so that the clamp in reloadDayData applies to it. If
    // the last year ends at month 3 and that year is chosen, a monthRow of 10 ends on month 3.
    m_monthInt = monthRow + 1;
    didSelectRow(m_pPickView, yearRow, 0);
}

int SPWYearMonthPanel::offeredMonthCount() const {
    return int(m_pTempMonthArr.isEmpty() ? m_pMonthArr.size() : m_pTempMonthArr.size());
}

int SPWYearMonthPanel::numberOfRows(PickerView*, int component) {
    return component == 0 ? int(m_pYearArr.size()) : offeredMonthCount();
}

QString SPWYearMonthPanel::titleForRow(PickerView*, int row, int component) {
    if (component == 0)
        return m_pYearArr.value(row);
    return (m_pTempMonthArr.isEmpty() ? m_pMonthArr : m_pTempMonthArr).value(row);
}

void SPWYearMonthPanel::didSelectRow(PickerView*, int row, int component) {
    if (component == 0) {
        if (row < 0 || row >= m_pYearArr.size())
            return;
        m_yearInt = m_pYearArr.at(row).toInt();
        m_pTempMonthArr.clear();
        if (m_yearInt == m_lastYear && m_lastMonth < 12)
            m_pTempMonthArr = m_pMonthArr.mid(0, m_lastMonth);
    } else {
        if (row < 0 || row >= offeredMonthCount())
            return;
        m_monthInt = row + 1;
    }
    reloadDayData();
}

void SPWYearMonthPanel::reloadDayData() {
    // The chosen month follows a wheel that shortened below it.
    m_monthInt = std::clamp(m_monthInt, 1, offeredMonthCount());
    m_pPickView->reloadComponent(1);
    m_pPickView->selectRow(m_monthInt - 1, 1);
}

double SPWYearMonthPanel::GetBirthdayTimeInterval() {
    m_strChooseMonth = QString::asprintf("%d.%02d.1", m_yearInt, m_monthInt);
    m_timeIntervalbirthday = double(localMidnight(m_yearInt, m_monthInt, 1));
    return m_timeIntervalbirthday;
}
