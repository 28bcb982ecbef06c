/*
 * Drives a three-wheel year, month and day picker inside a PickerSheet, acting as the wheels' data
 * source and delegate. show creates the picker, parents it to the sheet, fills the wheels and
 * records it in a static list that newest and pickDate search. Every change, whether from a wheel
 * or from setDate, is clamped to the minimum and maximum and then written back to the wheels,
 * which pulls an out-of-range day back.
 */
#include "platform/ui/DatePickerSheet.h"

#include "platform/ui/PickerSheet.h"
#include "platform/ui/PickerView.h"

#include <QList>

namespace {
// Without a maximum the year wheel still ends somewhere, as on the phone.
constexpr int YearsAhead = 10;

// Pickers in the order they were opened; each leaves the list when destroyed.
QList<DatePickerSheet*>& showing() {
    static QList<DatePickerSheet*> sheets;
    return sheets;
}
} // namespace

DatePickerSheet::DatePickerSheet(const QDate& selected, const QDate& minimum, const QDate& maximum)
    : m_minimum(minimum)
    , m_maximum(maximum) {
    // An invalid selected day starts from the minimum.
    m_date = clamped(selected.isValid() ? selected : minimum);
}

DatePickerSheet* DatePickerSheet::show(const QString& title, const QDate& selected,
                                       const QDate& minimum, const QDate& maximum, QWidget* origin,
                                       DoneHandler done) {
    auto* picker = new DatePickerSheet(selected, minimum, maximum);
    auto* sheet = new PickerSheet(title, origin);
    // Parenting to the sheet makes deleting the sheet delete the picker.
    picker->setParent(sheet);
    picker->m_sheet = sheet;
    sheet->pickerView()->setDataSource(picker);
    sheet->pickerView()->setDelegate(picker);
    sheet->pickerView()->setShowsSelectionIndicator(true);
    // Rows must exist before showDateOnWheels selects them.
    sheet->pickerView()->reloadAllComponents();
    picker->showDateOnWheels();
    // The handler does nothing once the picker has been deleted.
    QPointer<DatePickerSheet> weak(picker);
    sheet->setDoneHandler([weak, done] {
        if (weak && done)
            done(weak->m_date);
    });
    showing().append(picker);
    connect(picker, &QObject::destroyed, [picker] { showing().removeOne(picker); });
    sheet->show();
    return picker;
}

DatePickerSheet* DatePickerSheet::newest() {
    // Searches from the most recent, skipping pickers whose sheet is gone or not showing.
    for (qsizetype i = showing().size() - 1; i >= 0; --i) {
        DatePickerSheet* picker = showing().at(i);
        if (picker->m_sheet && picker->m_sheet->isShowing())
            return picker;
    }
    return nullptr;
}

bool DatePickerSheet::pickDate(const QDate& date) {
    DatePickerSheet* picker = newest();
    if (!picker)
        return false;
    picker->setDate(date);
    return picker->m_sheet->done();
}

QDate DatePickerSheet::clamped(const QDate& date) const {
    QDate day = date;
    if (m_minimum.isValid() && day < m_minimum)
        day = m_minimum;
    if (m_maximum.isValid() && day > m_maximum)
        day = m_maximum;
    return day;
}

int DatePickerSheet::firstYear() const {
    // With no minimum and a day in year Y, the wheel spans Y − 100 to Y + 10 (see lastYear).
    return m_minimum.isValid() ? m_minimum.year() : m_date.year() - 100;
}

int DatePickerSheet::lastYear() const {
    return m_maximum.isValid() ? m_maximum.year() : qMax(m_date.year(), firstYear()) + YearsAhead;
}

void DatePickerSheet::setDate(const QDate& date) {
    if (!date.isValid())
        return;
    m_date = clamped(date);
    showDateOnWheels();
}

void DatePickerSheet::showDateOnWheels() {
    if (!m_sheet)
        return;
    PickerView* wheels = m_sheet->pickerView();
    // The day wheel's row count follows m_date's month, so it is reloaded before the day row is
    // chosen.
    wheels->reloadComponent(2);
    wheels->selectRow(m_date.year() - firstYear(), 0);
    wheels->selectRow(m_date.month() - 1, 1);
    wheels->selectRow(m_date.day() - 1, 2);
}

int DatePickerSheet::numberOfComponents(PickerView*) {
    return 3;
}

int DatePickerSheet::numberOfRows(PickerView*, int component) {
    switch (component) {
    case 0:
        return lastYear() - firstYear() + 1;
    case 1:
        return 12;
    default:
        return m_date.daysInMonth();
    }
}

QString DatePickerSheet::titleForRow(PickerView*, int row, int component) {
    switch (component) {
    case 0:
        return QStringLiteral("%1年").arg(firstYear() + row);
    case 1:
        return QStringLiteral("%1月").arg(row + 1);
    default:
        return QStringLiteral("%1日").arg(row + 1);
    }
}

void DatePickerSheet::didSelectRow(PickerView* picker, int, int) {
    // Reads all three wheels, not just the one moved, and qMax maps a -1 selection to row 0. For
    // example, day 31 becomes 30 when April is chosen.
    const int year = firstYear() + qMax(0, picker->selectedRow(0));
    const int month = qMax(0, picker->selectedRow(1)) + 1;
    // A day the new month lacks becomes its last day.
    const int day = qMin(qMax(0, picker->selectedRow(2)) + 1, QDate(year, month, 1).daysInMonth());
    setDate(QDate(year, month, day));
}
