/*
 * A three-wheel date picker panel whose rows are string lists built from today's date. The years
 * run from FirstYear to this year, and the months run 1–12, cut to this month in this year. The
 * days are those of the chosen month, cut to today in this month. Selection updates the chosen
 * year, month and day, and reloadDayData keeps month and day inside the wheels after a change. The
 * constructor fills the data before building the wheels and selects today through the same path a
 * user's selection takes.
 */
#include "widgets/SPWChooseDateView.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewGeometry.h"

#include <QDate>
#include <algorithm>

namespace {
constexpr qreal PanelHeight = 230;
}

SPWChooseDateView::SPWChooseDateView(const QRectF& frame, QWidget* parent)
    : SPWPickerPanel(frame, PanelHeight, parent) {
    // The data must exist before CreatePickerView reloads the components. The picker must be sized
    // before MakeYearMonthDayLabel centres the unit labels on its height.
    CreateBirthdayData();
    CreatePickerView();
    MakeYearMonthDayLabel();
    // Today's rows: the year row is the offset from FirstYear, and the month and day rows are
    // zero-based.
    SetDefaultYear(m_yearnow - FirstYear, m_monthnow - 1, m_daynow - 1);
}

void SPWChooseDateView::CreateBirthdayData() {
    // Today is read once, in the clock's time zone; the wheels do not move on if the panel
    // outlives midnight.
    const QDate today = Clock::now().toTimeZone(Clock::timeZone()).date();
    m_yearnow = today.year();
    m_monthnow = today.month();
    m_daynow = today.day();
    for (int year = FirstYear; year <= m_yearnow; ++year)
        m_pYearArr.append(QString::number(year));
    for (int month = 1; month <= 12; ++month)
        m_pMonthArr.append(rowText(month));
    m_yearInt = m_yearnow;
    m_monthInt = m_monthnow;
    m_dayInt = m_daynow;
    CreateDayArr(m_monthnow, m_yearnow);
}

void SPWChooseDateView::CreateDayArr(int month, int year) {
    m_pDayArr.clear();
    // For today being 15 March 2025, March 2025 offers 15 days, February 2024 offers 29 and
    // February 2023 offers 28.
    int days = 31;
    if (year == m_yearnow && month == m_monthnow)
        days = m_daynow;
    else if (month == 4 || month == 6 || month == 9 || month == 11)
        days = 30;
    else if (month == 2)
        days = QDate::isLeapYear(year) ? 29 : 28;
    for (int day = 1; day <= days; ++day)
        m_pDayArr.append(rowText(day));
}

void SPWChooseDateView::CreatePickerView() {
    const qreal w = ViewGeometry::width(this);
    auto* topLine = new QWidget(m_pBackView);
    topLine->setAutoFillBackground(true);
    QPalette palette = topLine->palette();
    palette.setColor(QPalette::Window, Qt::lightGray);
    topLine->setPalette(palette);
    ViewGeometry::setFrame(topLine, QRectF(0, 0, w, 1));

    Button* close =
        makeTextButton(QStringLiteral("关闭"), QSizeF(80, 35), QPointF((w / 3.0 - 15) * 0.5, 20));
    close->addTouchUpInside([this] { CloseDate(); });
    setCloseButton(close);
    Button* confirm = makeTextButton(QStringLiteral("确定"), QSizeF(80, 35), QPointF(w - 30, 20));
    confirm->addTouchUpInside([this] { RecordDate(); });
    setConfirmButton(confirm);

    ViewGeometry::setFrame(m_pPickView, QRectF(0, 30, w, PanelHeight - 30));
    m_pPickView->reloadAllComponents();
}

void SPWChooseDateView::MakeYearMonthDayLabel() {
    const qreal w = ViewGeometry::width(this);
    const qreal y = (ViewGeometry::height(m_pPickView) - 40) * 0.5;
    makeUnitLabel(QStringLiteral("年"), QRectF(w / 3.0 - 25, y, 20, 40));
    makeUnitLabel(QStringLiteral("月"), QRectF(2.0 * w / 3.0 - 30, y, 20, 40));
    makeUnitLabel(QStringLiteral("日"), QRectF(w - 30, y, 20, 40));
}

void SPWChooseDateView::SetDefaultYear(int yearRow, int monthRow, int dayRow) {
    m_pPickView->selectRow(yearRow, 0);
    m_pPickView->selectRow(monthRow, 1);
    m_pPickView->selectRow(dayRow, 2);
    // Only the year selection is replayed. It rebuilds the month and day lists and reselects
    // m_monthInt and m_dayInt, which CreateBirthdayData already set to today.
    didSelectRow(m_pPickView, yearRow, 0);
}

int SPWChooseDateView::offeredMonthCount() const {
    // An empty temporary list means all twelve months are offered; it is filled only while the
    // current year is chosen.
    return int(m_pTempMonthArr.isEmpty() ? m_pMonthArr.size() : m_pTempMonthArr.size());
}

int SPWChooseDateView::numberOfRows(PickerView*, int component) {
    switch (component) {
    case 0:
        return int(m_pYearArr.size());
    case 1:
        return offeredMonthCount();
    default:
        return int(m_pDayArr.size());
    }
}

QString SPWChooseDateView::titleForRow(PickerView*, int row, int component) {
    switch (component) {
    case 0:
        return m_pYearArr.value(row);
    case 1:
        return (m_pTempMonthArr.isEmpty() ? m_pMonthArr : m_pTempMonthArr).value(row);
    default:
        return m_pDayArr.value(row);
    }
}

void SPWChooseDateView::didSelectRow(PickerView*, int row, int component) {
    switch (component) {
    case 0:
        if (row < 0 || row >= m_pYearArr.size())
            return;
        m_yearInt = m_pYearArr.at(row).toInt();
        m_pTempMonthArr.clear();
        // In the current year only months up to this one are offered: in March, mid(0, 3) gives
        // January to March.
        if (m_yearInt == m_yearnow)
            m_pTempMonthArr = m_pMonthArr.mid(0, m_monthnow);
        reloadDayData();
        break;
    case 1:
        if (row < 0 || row >= offeredMonthCount())
            return;
        // Rows map straight to numbers because the month and day lists always start at 1.
        m_monthInt = row + 1;
        reloadDayData();
        break;
    default:
        if (row < 0 || row >= m_pDayArr.size())
            return;
        m_dayInt = row + 1;
        break;
    }
}

void SPWChooseDateView::reloadDayData() {
    // The chosen month and day follow a shortened wheel, so a confirm never names a day the
    // wheels do not offer (a day after today, or 31 February).
    m_monthInt = std::clamp(m_monthInt, 1, offeredMonthCount());
    CreateDayArr(m_monthInt, m_yearInt);
    m_dayInt = std::clamp(m_dayInt, 1, int(m_pDayArr.size()));
    m_pPickView->reloadComponent(1);
    m_pPickView->reloadComponent(2);
    // Reselecting after the reload moves the wheels to the clamped values, so the display and the
    // stored state agree.
    m_pPickView->selectRow(m_monthInt - 1, 1);
    m_pPickView->selectRow(m_dayInt - 1, 2);
}

void SPWChooseDateView::CloseDate() {
    // Without a delegate, closing does nothing here.
    if (m_propDel)
        m_propDel->CloseDate();
}

void SPWChooseDateView::RecordDate() {
    // The date is zero-padded: 2025, 3, 7 gives "2025.03.07", while the delegate also gets the day
    // alone, unpadded, as "7".
    m_strBirthday = QString::asprintf("%d.%02d.%02d", m_yearInt, m_monthInt, m_dayInt);
    if (m_propDel)
        m_propDel->RecordDate(m_strBirthday, QString::number(m_dayInt));
}

double SPWChooseDateView::GetBirthdayTimeInterval() {
    // This refreshes the birthday text the same way RecordDate does, but without telling the
    // delegate.
    m_strBirthday = QString::asprintf("%d.%02d.%02d", m_yearInt, m_monthInt, m_dayInt);
    m_timeIntervalbirthday = double(localMidnight(m_yearInt, m_monthInt, m_dayInt));
    return m_timeIntervalbirthday;
}
