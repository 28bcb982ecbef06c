#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

// The server's region table (province, city, county) for the whole process; SPWCityPicker offers
// it as the bottom sheet in which a director picks the school's region. The table is asked for
// once, when the manager is created (a director's login does that, so the table is usually there
// before a school form opens), and again only when a picker is wanted after that request failed.
// Main thread only, except sharedInstance().
//
// A region entry is a dictionary of the reply as it came: "region_id", "parent_id" ("1" for a
// province) and "region_name".
class SPWCityManager : public QObject {
    Q_OBJECT
public:
    using Region = QJsonObject;
    using OptionalRegion = std::optional<Region>;
    // The picked city and county (either may be missing) and the picked names joined by single
    // blanks. A province without cities is passed as the city: it is the whole region.
    using RegionCallback = std::function<void(const OptionalRegion& city,
                                              const OptionalRegion& county, const QString& text)>;

    // The ids a picked region stands for: the province, and the city and county when it has
    // them.
    struct RegionIds {
        std::optional<QString> provinceId;
        std::optional<QString> cityId;
        std::optional<QString> areaId;
    };

    // Created on first use from any thread; creating it asks for the table.
    static SPWCityManager* sharedInstance();
    // Tests start each case without a manager; a reply for the old one is dropped.
    static void resetSharedInstance();

    // Asks for the table again unless a request is out: after a failed one nothing else would.
    void fetchTable();

    // "province city county" for a stored address: "province city" when the county is not the
    // city's, the province alone for a province that has no cities; "" when the table has not
    // arrived or the province or city is unknown.
    QString addressNameWithProvinceId(const std::optional<QString>& provinceId,
                                      const std::optional<QString>& cityId,
                                      const std::optional<QString>& countyId);
    // Names of a province's cities and of a city's counties, cached after the first use; an
    // unknown id gives (and caches) an empty list.
    QStringList cityNamesWithRegionId(const QString& provinceId);
    QStringList countyNamesWithCityId(const QString& cityId);
    // Names of the entries whose "parent_id" has the integer value 1.
    QStringList provinceNames() const;

    static RegionIds regionIds(const OptionalRegion& city, const OptionalRegion& county);
    static QString regionId(const Region& region);
    static QString parentId(const Region& region);
    static QString regionName(const Region& region);

    // The table, once it arrived.
    bool hasTable() const { return m_provinceList.has_value(); }
    QList<Region> provinceList() const { return m_provinceList.value_or(QList<Region>()); }
    QList<Region> citiesOf(const QString& provinceId) const { return m_cityDic.value(provinceId); }
    QList<Region> countiesOf(const QString& cityId) const { return m_countyDic.value(cityId); }
    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    // The table arrived.
    void tableArrived();
    // The request for it failed; the message is the error's, possibly empty.
    void tableFailed(const QString& message);

private:
    SPWCityManager();
    void startFirstFetch();
    void getCityList();
    void handleResponseData(const QJsonArray& list);

    std::optional<QList<Region>> m_provinceList;
    QHash<QString, QList<Region>> m_cityDic;
    QHash<QString, QList<Region>> m_countyDic;
    QHash<QString, QStringList> m_cityNamesDic;
    QHash<QString, QStringList> m_countyNamesDic;
    bool m_loading = false;
};
