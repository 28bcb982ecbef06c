#pragma once

#include "models/SPWCityManager.h"
#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"

#include <QObject>
#include <QPointer>

class PickerSheet;
class PickerView;
class QWidget;

// The three-column bottom sheet "请选择城市" in which a director picks the school's region from
// SPWCityManager's table. Main thread only.
class SPWCityPicker : public QObject, public PickerViewDataSource, public PickerViewDelegate {
public:
    using RegionCallback = SPWCityManager::RegionCallback;
    using OptionalRegion = SPWCityManager::OptionalRegion;

    static SPWCityPicker* sharedInstance();
    // Tests start each case without a picker; a sheet on screen is cancelled.
    static void resetSharedInstance();

    // Keeps the callback and the view and shows the picker from the view, at once when the table
    // is there, otherwise as soon as it arrives (a second call before then replaces the first).
    // A table that cannot come is told in a toast; the next call asks for it again.
    void selectCity(RegionCallback callback, QWidget* view);

    bool needShowSelection() const { return m_needShowSelection; }
    // The wheel of the picker on screen, or nullptr.
    PickerView* pickerView() const;

    // PickerViewDataSource, PickerViewDelegate
    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    // Every wheel in "Arial" where the system has it.
    QString fontFamilyForComponent(PickerView* picker, int component) override;
    void didSelectRow(PickerView* picker, int row, int component) override;

    // The sheet's buttons.
    void pickerDone();
    void pickerCancelled();

private:
    SPWCityPicker() = default;
    void tableArrived();
    void tableFailed(const QString& message);
    void showPicker();
    void release();
    QList<SPWCityManager::Region> provinceList() const;
    // The selected province and city of the wheel, when the rows exist.
    OptionalRegion selectedProvince() const;
    OptionalRegion selectedCity() const;
    OptionalRegion selectedCounty() const;

    QPointer<SPWCityManager> m_table;
    bool m_needShowSelection = false;
    RegionCallback m_callback;
    QPointer<QWidget> m_original;
    QPointer<PickerSheet> m_sheet;
};
