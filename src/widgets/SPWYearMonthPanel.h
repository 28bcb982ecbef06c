#pragma once

#include "widgets/SPWPickerPanel.h"

#include <QStringList>

// Year and month wheels over a range of years whose last year ends at a given month: the month
// wheel offers "01" up to that month while the last year is chosen, all twelve otherwise. The
// chosen month follows a wheel that shortens below it, so no month past the end is reported.
class SPWYearMonthPanel : public SPWPickerPanel {
    Q_OBJECT
public:
    int yearInt() const { return m_yearInt; }
    int monthInt() const { return m_monthInt; }
    int yearnow() const { return m_yearnow; }
    int monthnow() const { return m_monthnow; }
    // The chosen month's first day as seconds since 1970 of its local midnight; also kept as the
    // last value, with its text "2016.03.1".
    double GetBirthdayTimeInterval();
    QString chosenMonthText() const { return m_strChooseMonth; }

protected:
    SPWYearMonthPanel(const QRectF& frame, qreal panelHeight, QWidget* parent);

    // Fills the rows from firstYear to lastYear and puts the wheels on lastMonth of lastYear.
    void CreateBirthdayData(int firstYear, int lastYear, int lastMonth);
    void SetDefaultYear(int yearRow, int monthRow);
    // Places the wheels and the two unit labels ("年" at W × 0.5 − 45, "月" at W − 55).
    void placeWheels(qreal top, qreal height);

    int numberOfComponents(PickerView*) override { return 2; }
    int numberOfRows(PickerView*, int component) override;
    QString titleForRow(PickerView*, int row, int component) override;
    void didSelectRow(PickerView*, int row, int component) override;

    int m_yearnow = 0;
    int m_monthnow = 0;

private:
    void reloadDayData();
    int offeredMonthCount() const;

    int m_yearInt = 0;
    int m_monthInt = 0;
    int m_lastYear = 0;
    int m_lastMonth = 12;
    QStringList m_pYearArr;
    QStringList m_pMonthArr;
    QStringList m_pTempMonthArr;
    QString m_strChooseMonth;
    double m_timeIntervalbirthday = 0;
};
