#pragma once

#include "platform/ui/PickerSheet.h"
#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>

class PickerSheet;
class QWidget;

// The bottom-sheet date picker: year, month and day wheels under a title bar (cancel, title,
// done), shown over the window of the view it was opened from. A day before the minimum or
// after the maximum cannot rest on the wheels: it springs back to the nearest allowed day. Done
// reports the day shown, cancel nothing; the sheet then closes and deletes itself, this object
// with it.
class DatePickerSheet : public QObject, public PickerViewDataSource, public PickerViewDelegate {
    Q_OBJECT
public:
    using DoneHandler = std::function<void(const QDate& date)>;

    // The selected day is kept within the allowed days; an invalid maximum means none.
    static DatePickerSheet* show(const QString& title, const QDate& selected, const QDate& minimum,
                                 const QDate& maximum, QWidget* origin, DoneHandler done);

    QDate date() const { return m_date; }
    QDate minimumDate() const { return m_minimum; }
    QDate maximumDate() const { return m_maximum; }
    // Moves the wheels to the day (kept within the allowed days), as a finger would.
    void setDate(const QDate& date);
    PickerSheet* sheet() const { return m_sheet; }

    // Test hooks: the newest sheet showing, or nullptr; picking a day on it and confirming.
    static DatePickerSheet* newest();
    static bool pickDate(const QDate& date);

    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    void didSelectRow(PickerView* picker, int row, int component) override;

private:
    DatePickerSheet(const QDate& selected, const QDate& minimum, const QDate& maximum);
    QDate clamped(const QDate& date) const;
    int firstYear() const;
    int lastYear() const;
    void showDateOnWheels();

    QDate m_date;
    QDate m_minimum;
    QDate m_maximum;
    QPointer<PickerSheet> m_sheet;
};
