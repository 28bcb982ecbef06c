#pragma once

#include "platform/ui/WeakDelegate.h"
#include "widgets/SPWChooseDateViewDelegate.h"
#include "widgets/SPWPickerPanel.h"

#include <QStringList>

// Picks one calendar day from 1 January 2010 up to today (the day the panel was created), with
// wheels for year, month and day. No day after today is ever offered or reported: when a wheel
// shortens (the current year offers months up to this one, a month has fewer days) the chosen
// month and day follow it to its last row.
class SPWChooseDateView : public SPWPickerPanel {
    Q_OBJECT
public:
    explicit SPWChooseDateView(const QRectF& frame, QWidget* parent = nullptr);

    SPWChooseDateViewDelegate* propDel() const { return m_propDel.get(); }
    void setPropDel(SPWChooseDateViewDelegate* delegate) { m_propDel.set(delegate); }

    // The chosen day as seconds since 1970 of its local midnight; also kept as the last value.
    double GetBirthdayTimeInterval();

    int yearInt() const { return m_yearInt; }
    int monthInt() const { return m_monthInt; }
    int dayInt() const { return m_dayInt; }
    QString birthdayText() const { return m_strBirthday; }

    // Button actions.
    void CloseDate();
    void RecordDate();

protected:
    int numberOfComponents(PickerView*) override { return 3; }
    int numberOfRows(PickerView*, int component) override;
    QString titleForRow(PickerView*, int row, int component) override;
    void didSelectRow(PickerView*, int row, int component) override;

private:
    void SetDefaultYear(int yearRow, int monthRow, int dayRow);
    void CreatePickerView();
    void MakeYearMonthDayLabel();
    void CreateBirthdayData();
    void CreateDayArr(int month, int year);
    void reloadDayData();
    int offeredMonthCount() const;

    WeakDelegate<SPWChooseDateViewDelegate> m_propDel;
    int m_yearInt = 0;
    int m_monthInt = 0;
    int m_dayInt = 0;
    int m_yearnow = 0;
    int m_monthnow = 0;
    int m_daynow = 0;
    QStringList m_pYearArr;
    QStringList m_pMonthArr;
    QStringList m_pTempMonthArr;
    QStringList m_pDayArr;
    QString m_strBirthday;
    double m_timeIntervalbirthday = 0;
};
