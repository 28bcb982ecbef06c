/*
 * Keeps one process-wide region table fetched from the server and answers name and id lookups
 * against it. sharedInstance() creates the manager under a mutex and starts the first fetch.
 * getCityList() sends the request through the session. Its reply either fills the table through
 * handleResponseData() and emits tableArrived(), or emits tableFailed(). The table is three lists:
 * provinces, cities by province id and counties by city id. Name lists are cached on top of them
 * and emptied whenever a new table arrives.
 */
#include "models/SPWCityManager.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWGetCityHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Values.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace {
// Guards only the instance pointer; it is not held while the manager starts fetching or is
// deleted.
QBasicMutex instanceMutex;
SPWCityManager* instance = nullptr;

// Parent id that marks a province. It is compared as text, so a numeric parent_id of 1 also
// matches once idText() has turned it into "1".
constexpr QLatin1StringView RootId{"1"};

// An id as text, whether the server wrote it as text or as a number.
QString idText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    // A number is written as an integer, so 110000 becomes "110000". Any other kind of value, null
    // or missing included, gives the empty text.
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
    // A missing id finds nothing, even if some region has an empty id; when ids repeat, the first
    // match wins.
    if (!id)
        return std::nullopt;
    for (const SPWCityManager::Region& region : regions) {
        if (SPWCityManager::regionId(region) == *id)
            return region;
    }
    return std::nullopt;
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
    // The fetch starts only after the lock is released, and only for the call that created the
    // manager; every other call just returns it.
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
    // Deleted outside the lock; a reply still pending sees its QPointer turn null and is dropped.
    delete old;
}

SPWCityManager::SPWCityManager() = default;

void SPWCityManager::startFirstFetch() {
    QCoreApplication* app = QCoreApplication::instance();
    // With no application, or when already on its thread, the request goes out at once.
    if (!app || QThread::currentThread() == app->thread()) {
        getCityList();
        return;
    }
    // The manager lives on the main thread, like the reply that fills it and its picker.
    moveToThread(app->thread());
    QPointer<SPWCityManager> self(this);
    // The request is queued to the main thread's event loop; the QPointer skips it if
    // resetSharedInstance() deleted the manager first.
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
    // Set before sending so that fetchTable() does not start a second request; only the reply
    // clears it.
    m_loading = true;
    auto handler = std::make_shared<SPWGetCityHandler>();
    handler->setupGetCityList();
    QPointer<SPWCityManager> weakSelf(this);
    handler->setCompletionHandler([weakSelf](const QVariant& result, const OptionalError& error) {
        if (!weakSelf)
            return;
        weakSelf->m_loading = false;
        // Only a result read as an array fills the table. Otherwise any earlier table is kept, and
        // tableFailed() carries the error's text, or an empty text when no error came.
        const std::optional<QJsonArray> list = resultAs<QJsonArray>(result, error);
        if (list) {
            weakSelf->handleResponseData(*list);
            // Emitted once the table is complete, so handlers can read it at once.
            Q_EMIT weakSelf->tableArrived();
            return;
        }
        // The table stays missing until a picker asks for it again.
        Q_EMIT weakSelf->tableFailed(error ? error->localizedDescription() : QString());
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWCityManager::handleResponseData(const QJsonArray& list) {
    // One pass groups the entries below their parent, in the reply's order; provinces and their
    // cities then pick their children out of the groups.
    QHash<QString, QList<Region>> children;
    // Entries that are not objects are skipped.
    for (const QJsonValue& value : list) {
        if (value.isObject())
            children[parentId(value.toObject())].append(value.toObject());
    }
    // With no entry under "1", the province list becomes empty but present, so hasTable() still
    // turns true.
    m_provinceList = children.value(RootId);
    m_cityDic.clear();
    m_countyDic.clear();
    // The name caches are emptied so that lists built from an earlier table, or cached as empty
    // before any table arrived, get rebuilt.
    m_cityNamesDic.clear();
    m_countyNamesDic.clear();
    // Only three levels are kept. With entries 2 (parent 1), 3 (parent 2) and 4 (parent 3),
    // province 2 gets cities [3] and city 3 gets counties [4]. Entries below a county, or below a
    // parent that is missing, cannot be reached. A repeated province or city id keeps the last
    // list inserted.
    for (const Region& province : *m_provinceList) {
        const QList<Region> cities = children.value(regionId(province));
        m_cityDic.insert(regionId(province), cities);
        for (const Region& city : cities)
            m_countyDic.insert(regionId(city), children.value(regionId(city)));
    }
}

void SPWCityManager::fetchTable() {
    // Ignored while a request is out, so repeated requests from pickers send at most one.
    if (!m_loading)
        getCityList();
}

QStringList SPWCityManager::cityNamesWithRegionId(const QString& provinceId) {
    // An id not in the table caches an empty list, which stays until the next table clears the
    // caches.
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
        // Filters the stored provinces again by the integer value of parent_id; before the table
        // arrives the result is empty.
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
    // A province whose id has no cities gives its own name, whatever city and county ids were
    // passed.
    const QList<Region> cities = citiesOf(regionId(*province));
    // A single-level region is stored as its province alone.
    if (cities.isEmpty())
        return regionName(*province);
    const std::optional<Region> city = find(cities, cityId);
    if (!city)
        return QString();
    // Traced: province "A" and city "B" with no matching county id give "A B"; a matching county
    // "C" gives "A B C".
    const std::optional<Region> county = find(countiesOf(regionId(*city)), countyId);
    if (!county)
        return QStringLiteral("%1 %2").arg(regionName(*province), regionName(*city));
    return QStringLiteral("%1 %2 %3")
        .arg(regionName(*province), regionName(*city), regionName(*county));
}

SPWCityManager::RegionIds SPWCityManager::regionIds(const OptionalRegion& city,
                                                    const OptionalRegion& county) {
    RegionIds ids;
    // With no city, all three ids stay empty, even when a county is passed.
    if (!city)
        return ids;
    if (parentId(*city) == RootId) {
        // A province without cities stands for itself.
        ids.provinceId = regionId(*city);
        return ids;
    }
    // The city's own parent_id is taken as the province id without checking it against the table.
    ids.provinceId = parentId(*city);
    ids.cityId = regionId(*city);
    if (county)
        ids.areaId = regionId(*county);
    return ids;
}
