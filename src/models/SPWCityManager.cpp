#include "models/SPWCityManager.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWGetCityHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Values.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/PickerView.h"
#include "widgets/SPWProgressHUD.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QMutex>
#include <QThread>

namespace {
QBasicMutex instanceMutex;
SPWCityManager* instance = nullptr;

QString pickerTitle() {
    return QStringLiteral("请选择城市");
}
constexpr QLatin1StringView RootId{"1"};

// An id as text, whether the server wrote it as text or as a number.
QString idText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return QString();
}

QStringList namesOf(const QList<SPWCityManager::Region>& regions) {
    QStringList names;
    for (const SPWCityManager::Region& region : regions)
        names.append(SPWCityManager::regionName(region));
    return names;
}

std::optional<SPWCityManager::Region> find(const QList<SPWCityManager::Region>& regions,
                                           const std::optional<QString>& id) {
    if (!id)
        return std::nullopt;
    for (const SPWCityManager::Region& region : regions) {
        if (SPWCityManager::regionId(region) == *id)
            return region;
    }
    return std::nullopt;
}

template <class T>
std::optional<T> at(const QList<T>& list, int row) {
    if (row < 0 || row >= list.size())
        return std::nullopt;
    return list.at(row);
}
} // namespace

SPWCityManager* SPWCityManager::sharedInstance() {
    SPWCityManager* created = nullptr;
    SPWCityManager* result = nullptr;
    {
        QMutexLocker lock(&instanceMutex);
        if (!instance)
            instance = created = new SPWCityManager();
        result = instance;
    }
    if (created)
        created->startFirstFetch();
    return result;
}

void SPWCityManager::resetSharedInstance() {
    SPWCityManager* old = nullptr;
    {
        QMutexLocker lock(&instanceMutex);
        old = instance;
        instance = nullptr;
    }
    if (old && old->m_sheet)
        old->m_sheet->cancel();
    delete old;
}

SPWCityManager::SPWCityManager() = default;

void SPWCityManager::startFirstFetch() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        getCityList();
        return;
    }
    // The manager lives on the main thread, like the reply that fills it and its picker.
    moveToThread(app->thread());
    QPointer<SPWCityManager> self(this);
    QMetaObject::invokeMethod(
        app,
        [self] {
            if (self)
                self->getCityList();
        },
        Qt::QueuedConnection);
}

QString SPWCityManager::regionId(const Region& region) {
    return idText(region.value(QStringLiteral("region_id")));
}

QString SPWCityManager::parentId(const Region& region) {
    return idText(region.value(QStringLiteral("parent_id")));
}

QString SPWCityManager::regionName(const Region& region) {
    return region.value(QStringLiteral("region_name")).toString();
}

void SPWCityManager::getCityList() {
    m_loading = true;
    auto handler = std::make_shared<SPWGetCityHandler>();
    handler->setupGetCityList();
    QPointer<SPWCityManager> weakSelf(this);
    handler->setCompletionHandler([weakSelf](const QVariant& result, const OptionalError& error) {
        if (!weakSelf)
            return;
        weakSelf->m_loading = false;
        const std::optional<QJsonArray> list = resultAs<QJsonArray>(result, error);
        if (list) {
            weakSelf->handleResponseData(*list);
            if (weakSelf->m_needShowSelection) {
                weakSelf->m_needShowSelection = false;
                weakSelf->showPicker();
            }
            return;
        }
        // Only a picker that waits hears of it; the table stays missing until one is asked for.
        if (!weakSelf->m_needShowSelection)
            return;
        const QString message = error ? error->localizedDescription() : QString();
        spw_showToastMessage(message.isEmpty() ? QStringLiteral("加载失败，请重新尝试") : message);
        weakSelf->m_needShowSelection = false;
        weakSelf->release();
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWCityManager::handleResponseData(const QJsonArray& list) {
    // One pass groups the entries below their parent, in the reply's order; provinces and their
    // cities then pick their children out of the groups.
    QHash<QString, QList<Region>> children;
    for (const QJsonValue& value : list) {
        if (value.isObject())
            children[parentId(value.toObject())].append(value.toObject());
    }
    m_provinceList = children.value(RootId);
    m_cityDic.clear();
    m_countyDic.clear();
    m_cityNamesDic.clear();
    m_countyNamesDic.clear();
    for (const Region& province : *m_provinceList) {
        const QList<Region> cities = children.value(regionId(province));
        m_cityDic.insert(regionId(province), cities);
        for (const Region& city : cities)
            m_countyDic.insert(regionId(city), children.value(regionId(city)));
    }
}

void SPWCityManager::selectCity(RegionCallback callback, QWidget* view) {
    m_callback = std::move(callback);
    m_original = view;
    if (m_sheet)
        return; // the picker on screen answers the new callback
    if (hasTable()) {
        showPicker();
        return;
    }
    m_needShowSelection = true;
    // After a failed request nothing else would ever fetch the table again.
    if (!m_loading)
        getCityList();
}

void SPWCityManager::showPicker() {
    auto* sheet = new PickerSheet(pickerTitle(), m_original);
    m_sheet = sheet;
    PickerView* picker = sheet->pickerView();
    picker->setDataSource(this);
    picker->setDelegate(this);
    QPointer<SPWCityManager> self(this);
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

PickerView* SPWCityManager::pickerView() const {
    return m_sheet ? m_sheet->pickerView() : nullptr;
}

std::optional<SPWCityManager::Region> SPWCityManager::selectedProvince() const {
    const PickerView* picker = pickerView();
    return picker ? at(provinceList(), picker->selectedRow(0)) : std::nullopt;
}

std::optional<SPWCityManager::Region> SPWCityManager::selectedCity() const {
    const std::optional<Region> province = selectedProvince();
    if (!province)
        return std::nullopt;
    return at(citiesOf(regionId(*province)), pickerView()->selectedRow(1));
}

std::optional<SPWCityManager::Region> SPWCityManager::selectedCounty() const {
    const std::optional<Region> city = selectedCity();
    if (!city)
        return std::nullopt;
    return at(countiesOf(regionId(*city)), pickerView()->selectedRow(2));
}

int SPWCityManager::numberOfComponents(PickerView*) {
    return 3;
}

int SPWCityManager::numberOfRows(PickerView* picker, int component) {
    const QList<Region> provinces = provinceList();
    switch (component) {
    case 0:
        return int(provinces.size());
    case 1:
        if (const auto province = at(provinces, picker->selectedRow(0)))
            return int(cityNamesWithRegionId(regionId(*province)).size());
        return 0;
    case 2:
        if (const auto province = at(provinces, picker->selectedRow(0))) {
            if (const auto city = at(citiesOf(regionId(*province)), picker->selectedRow(1)))
                return int(countyNamesWithCityId(regionId(*city)).size());
        }
        return 0;
    default:
        return 0;
    }
}

QString SPWCityManager::fontFamilyForComponent(PickerView*, int) {
    return QStringLiteral("Arial");
}

QString SPWCityManager::titleForRow(PickerView* picker, int row, int component) {
    const QList<Region> provinces = provinceList();
    std::optional<Region> region;
    switch (component) {
    case 0:
        region = at(provinces, row);
        break;
    case 1:
        if (const auto province = at(provinces, picker->selectedRow(0)))
            region = at(citiesOf(regionId(*province)), row);
        break;
    case 2:
        if (const auto province = at(provinces, picker->selectedRow(0))) {
            if (const auto city = at(citiesOf(regionId(*province)), picker->selectedRow(1)))
                region = at(countiesOf(regionId(*city)), row);
        }
        break;
    default:
        break;
    }
    return region ? regionName(*region) : QString();
}

void SPWCityManager::didSelectRow(PickerView* picker, int, int component) {
    // The columns to the right keep whatever row the wheel leaves them on; every read checks it.
    if (component == 0) {
        picker->reloadComponent(1);
        picker->reloadComponent(2);
    } else if (component == 1) {
        picker->reloadComponent(2);
    }
}

void SPWCityManager::pickerDone() {
    const RegionCallback callback = m_callback;
    const std::optional<Region> province = selectedProvince();
    const std::optional<Region> city = selectedCity();
    const std::optional<Region> county = selectedCounty();
    release();
    // A table without provinces has nothing to report.
    if (!callback || !province)
        return;
    if (!city) {
        callback(province, std::nullopt, regionName(*province));
        return;
    }
    if (!county) {
        callback(city, std::nullopt,
                 QStringLiteral("%1 %2").arg(regionName(*province), regionName(*city)));
        return;
    }
    callback(city, county,
             QStringLiteral("%1 %2 %3")
                 .arg(regionName(*province), regionName(*city), regionName(*county)));
}

void SPWCityManager::pickerCancelled() {
    release();
}

void SPWCityManager::release() {
    m_callback = nullptr;
    m_needShowSelection = false;
    m_original = nullptr;
}

QStringList SPWCityManager::cityNamesWithRegionId(const QString& provinceId) {
    const auto cached = m_cityNamesDic.constFind(provinceId);
    if (cached != m_cityNamesDic.constEnd())
        return *cached;
    const QStringList names = namesOf(m_cityDic.value(provinceId));
    m_cityNamesDic.insert(provinceId, names);
    return names;
}

QStringList SPWCityManager::countyNamesWithCityId(const QString& cityId) {
    const auto cached = m_countyNamesDic.constFind(cityId);
    if (cached != m_countyNamesDic.constEnd())
        return *cached;
    const QStringList names = namesOf(m_countyDic.value(cityId));
    m_countyNamesDic.insert(cityId, names);
    return names;
}

QStringList SPWCityManager::provinceNames() const {
    QStringList names;
    for (const Region& region : provinceList()) {
        if (Values::integerValue(region.value(QStringLiteral("parent_id"))) == 1)
            names.append(regionName(region));
    }
    return names;
}

QString SPWCityManager::addressNameWithProvinceId(const std::optional<QString>& provinceId,
                                                  const std::optional<QString>& cityId,
                                                  const std::optional<QString>& countyId) {
    if (!hasTable())
        return QString();
    const std::optional<Region> province = find(provinceList(), provinceId);
    if (!province)
        return QString();
    const QList<Region> cities = citiesOf(regionId(*province));
    // A single-level region is stored as its province alone.
    if (cities.isEmpty())
        return regionName(*province);
    const std::optional<Region> city = find(cities, cityId);
    if (!city)
        return QString();
    const std::optional<Region> county = find(countiesOf(regionId(*city)), countyId);
    if (!county)
        return QStringLiteral("%1 %2").arg(regionName(*province), regionName(*city));
    return QStringLiteral("%1 %2 %3")
        .arg(regionName(*province), regionName(*city), regionName(*county));
}

SPWCityManager::RegionIds SPWCityManager::regionIds(const OptionalRegion& city,
                                                    const OptionalRegion& county) {
    RegionIds ids;
    if (!city)
        return ids;
    if (parentId(*city) == RootId) {
        // A province without cities stands for itself.
        ids.provinceId = regionId(*city);
        return ids;
    }
    ids.provinceId = parentId(*city);
    ids.cityId = regionId(*city);
    if (county)
        ids.areaId = regionId(*county);
    return ids;
}
