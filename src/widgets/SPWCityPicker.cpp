/*
 * Runs one shared three-column picker of province, city and county over SPWCityManager's table.
 * selectCity stores the callback and view, then either shows the sheet at once or sets
 * m_needShowSelection and waits for tableArrived or tableFailed. While the sheet is up, the
 * data-source methods read the table for each column according to the rows selected to its left,
 * and at() checks every row index. pickerDone or pickerCancelled then clears the stored state
 * through release().
 */
#include "widgets/SPWCityPicker.h"

#include "platform/ui/PickerSheet.h"
#include "platform/ui/PickerView.h"
#include "widgets/SPWProgressHUD.h"

namespace {
SPWCityPicker* instance = nullptr;

QString pickerTitle() {
    return QStringLiteral("请选择城市");
}

// Bounds-checked read: a row of -1 or past the end gives nullopt, so a missing or stale selection
// reads as absent.
template <class T>
std::optional<T> at(const QList<T>& list, int row) {
    if (row < 0 || row >= list.size())
        return std::nullopt;
    return list.at(row);
}
} // namespace

SPWCityPicker* SPWCityPicker::sharedInstance() {
    if (!instance)
        instance = new SPWCityPicker();
    return instance;
}

void SPWCityPicker::resetSharedInstance() {
    // The pointer is cleared before the old picker is cancelled and deleted, so sharedInstance()
    // cannot return the object being torn down. Deleting it also nulls the QPointer captured by
    // the sheet's handlers.
    SPWCityPicker* old = instance;
    instance = nullptr;
    if (old && old->m_sheet)
        old->m_sheet->cancel();
    delete old;
}

void SPWCityPicker::selectCity(RegionCallback callback, QWidget* view) {
    SPWCityManager* table = SPWCityManager::sharedInstance();
    // Connects only when the manager changes (m_table goes null if the manager was destroyed), so
    // repeated calls do not stack connections and do not run tableArrived more than once.
    if (m_table != table) {
        m_table = table;
        connect(table, &SPWCityManager::tableArrived, this, &SPWCityPicker::tableArrived);
        connect(table, &SPWCityManager::tableFailed, this, &SPWCityPicker::tableFailed);
    }
    m_callback = std::move(callback);
    m_original = view;
    if (m_sheet)
        return; // the picker on screen answers the new callback
    if (table->hasTable()) {
        showPicker();
        return;
    }
    // No table yet: the flag marks that a picker is waiting, and tableArrived and tableFailed
    // check it before acting.
    m_needShowSelection = true;
    table->fetchTable();
}

void SPWCityPicker::tableArrived() {
    if (!m_needShowSelection)
        return;
    m_needShowSelection = false;
    showPicker();
}

// Only a picker that waits hears of it.
void SPWCityPicker::tableFailed(const QString& message) {
    if (!m_needShowSelection)
        return;
    // An empty message falls back to the default toast text; release() then drops the waiting
    // callback.
    spw_showToastMessage(message.isEmpty() ? QStringLiteral("加载失败，请重新尝试") : message);
    m_needShowSelection = false;
    release();
}

void SPWCityPicker::showPicker() {
    auto* sheet = new PickerSheet(pickerTitle(), m_original);
    m_sheet = sheet;
    PickerView* picker = sheet->pickerView();
    picker->setDataSource(this);
    picker->setDelegate(this);
    // The handlers hold a QPointer, so a tap after this picker has been deleted does nothing.
    QPointer<SPWCityPicker> self(this);
    sheet->setDoneHandler([self] {
        if (self)
            self->pickerDone();
    });
    sheet->setCancelHandler([self] {
        if (self)
            self->pickerCancelled();
    });
    sheet->show();
}

PickerView* SPWCityPicker::pickerView() const {
    return m_sheet ? m_sheet->pickerView() : nullptr;
}

QList<SPWCityManager::Region> SPWCityPicker::provinceList() const {
    return m_table ? m_table->provinceList() : QList<SPWCityManager::Region>();
}

SPWCityPicker::OptionalRegion SPWCityPicker::selectedProvince() const {
    const PickerView* picker = pickerView();
    return picker ? at(provinceList(), picker->selectedRow(0)) : std::nullopt;
}

SPWCityPicker::OptionalRegion SPWCityPicker::selectedCity() const {
    const OptionalRegion province = selectedProvince();
    if (!province || !m_table)
        return std::nullopt;
    // pickerView() is not null here, because a province can only be found through a live picker.
    return at(m_table->citiesOf(SPWCityManager::regionId(*province)), pickerView()->selectedRow(1));
}

SPWCityPicker::OptionalRegion SPWCityPicker::selectedCounty() const {
    const OptionalRegion city = selectedCity();
    if (!city || !m_table)
        return std::nullopt;
    return at(m_table->countiesOf(SPWCityManager::regionId(*city)), pickerView()->selectedRow(2));
}

int SPWCityPicker::numberOfComponents(PickerView*) {
    return 3;
}

// Each column's count follows the selection to its left: with an invalid province row, columns 1
// and 2 have 0 rows.
int SPWCityPicker::numberOfRows(PickerView* picker, int component) {
    if (!m_table)
        return 0;
    const QList<SPWCityManager::Region> provinces = provinceList();
    switch (component) {
    case 0:
        return int(provinces.size());
    case 1:
        if (const auto province = at(provinces, picker->selectedRow(0)))
            return int(m_table->cityNamesWithRegionId(SPWCityManager::regionId(*province)).size());
        return 0;
    case 2:
        if (const auto province = at(provinces, picker->selectedRow(0))) {
            if (const auto city = at(m_table->citiesOf(SPWCityManager::regionId(*province)),
                                     picker->selectedRow(1)))
                return int(m_table->countyNamesWithCityId(SPWCityManager::regionId(*city)).size());
        }
        return 0;
    default:
        return 0;
    }
}

QString SPWCityPicker::fontFamilyForComponent(PickerView*, int) {
    return QStringLiteral("Arial");
}

QString SPWCityPicker::titleForRow(PickerView* picker, int row, int component) {
    if (!m_table)
        return QString();
    const QList<SPWCityManager::Region> provinces = provinceList();
    OptionalRegion region;
    switch (component) {
    case 0:
        region = at(provinces, row);
        break;
    case 1:
        if (const auto province = at(provinces, picker->selectedRow(0)))
            region = at(m_table->citiesOf(SPWCityManager::regionId(*province)), row);
        break;
    case 2:
        if (const auto province = at(provinces, picker->selectedRow(0))) {
            if (const auto city = at(m_table->citiesOf(SPWCityManager::regionId(*province)),
                                     picker->selectedRow(1)))
                region = at(m_table->countiesOf(SPWCityManager::regionId(*city)), row);
        }
        break;
    default:
        break;
    }
    return region ? SPWCityManager::regionName(*region) : QString();
}

void SPWCityPicker::didSelectRow(PickerView* picker, int, int component) {
    // The columns to the right keep whatever row the wheel leaves them on; every read checks it.
    if (component == 0) {
        picker->reloadComponent(1);
        picker->reloadComponent(2);
    } else if (component == 1) {
        picker->reloadComponent(2);
    }
}

void SPWCityPicker::pickerDone() {
    // The callback is copied and the selections are read before release(), which clears
    // m_callback.
    const RegionCallback callback = m_callback;
    const OptionalRegion province = selectedProvince();
    const OptionalRegion city = selectedCity();
    const OptionalRegion county = selectedCounty();
    release();
    // A table without provinces has nothing to report.
    if (!callback || !province)
        return;
    const auto name = [](const OptionalRegion& region) {
        return SPWCityManager::regionName(*region);
    };
    // Reports the deepest level found. A province alone gives (province, none, "A"); a city
    // without a county gives (city, none, "A B"); otherwise the call is (city, county, "A B C"),
    // with the names joined by spaces.
    if (!city) {
        callback(province, std::nullopt, name(province));
        return;
    }
    if (!county) {
        callback(city, std::nullopt, QStringLiteral("%1 %2").arg(name(province), name(city)));
        return;
    }
    callback(city, county,
             QStringLiteral("%1 %2 %3").arg(name(province), name(city), name(county)));
}

void SPWCityPicker::pickerCancelled() {
    release();
}

// Clears the callback, the waiting flag and the view; m_sheet is left as it is.
void SPWCityPicker::release() {
    m_callback = nullptr;
    m_needShowSelection = false;
    m_original = nullptr;
}
