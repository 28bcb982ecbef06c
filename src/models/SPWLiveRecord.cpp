/*
 * Turns a child's life record into the texts and image names the life-record screens show. The
 * kind is read from the type text as an integer and picks the branch in each switch. The value is
 * read by kind: meals compare the stored text exactly, naps and snacks take its truth value,
 * toilet codes go through the shared option table, and water uses its count. jsonFields gives the
 * JSON mapping, and localLiveRecord builds one blank record per kind for an entry screen.
 */
#include "models/SPWLiveRecord.h"

#include "platform/foundation/Values.h"

namespace {

// The integer values of the type texts; kind() can return any integer, and every switch sends
// unknown ones to its default branch. For example, type "6" is Lunch.
enum Kind {
    Water = 1,
    Toilet = 2,
    Nap = 3,
    Breakfast = 4,
    MorningSnack = 5,
    Lunch = 6,
    AfternoonSnack = 7,
    Dinner = 8
};

// A missing text is false without asking Values::boolValue, so a record with no condition reads as
// "没睡" or "没吃".
bool truthOf(const OptionalString& text) {
    return text && Values::boolValue(QStringView(*text));
}

struct Choice {
    QString text;
    QString imageName;
};

// Meals compare the stored text exactly; anything but "1" to "3" is a lot.
Choice mealChoice(const OptionalString& condition) {
    // The comparison is on the optional as a whole, so a missing condition matches no row and
    // falls to "很多"; so does "01", or "1" with a space.
    if (condition == QStringLiteral("1"))
        return {QStringLiteral("很少"), QStringLiteral("can-henshao-xuanzhong")};
    if (condition == QStringLiteral("2"))
        return {QStringLiteral("一份"), QStringLiteral("can-yifen-xuanzhong")};
    if (condition == QStringLiteral("3"))
        return {QStringLiteral("两份"), QStringLiteral("can-liangfen-xuanzhong")};
    return {QStringLiteral("很多"), QStringLiteral("can-henduo-xuanzhong")};
}

// Nap and snack values are read by the truth value of their text ("0" and nil are false).
Choice napChoice(const OptionalString& condition) {
    return truthOf(condition)
               ? Choice{QStringLiteral("睡了"), QStringLiteral("wushui-shui-xuanzhong")}
               : Choice{QStringLiteral("没睡"), QStringLiteral("wushui-meishui-xuanzhong")};
}

Choice snackChoice(const OptionalString& condition) {
    return truthOf(condition)
               ? Choice{QStringLiteral("吃了"), QStringLiteral("jiacan-chile-xuanzhong")}
               : Choice{QStringLiteral("没吃"), QStringLiteral("jiacan-meichi-xuanzhong")};
}

} // namespace

// Each entry pairs a property name with its JSON key, such as recordID with "id" and childID with
// "childId". All five values stay text. The list is built once as a function-local static.
const QList<JsonModel::Field<SPWLiveRecord>>& SPWLiveRecord::jsonFields() {
    using namespace JsonModel;
    using R = SPWLiveRecord;
    static const QList<Field<R>> fields{
        text<R>("recordID", "id", &R::m_recordID),
        text<R>("childID", "childId", &R::m_childID),
        text<R>("condition", "condition", &R::m_condition),
        text<R>("count", "count", &R::m_count),
        text<R>("type", "type", &R::m_type),
    };
    return fields;
}

// toiletOption falls back to the first entry, so "没拉" must stay first for unknown codes to read as
// none.
const QList<SPWLiveRecord::ToiletOption>& SPWLiveRecord::toiletOptions() {
    static const QList<ToiletOption> options{
        {ToiletNone, QStringLiteral("没拉"), QStringLiteral("dabian-meila-xuanzhong")},
        {ToiletNormal, QStringLiteral("正常"), QStringLiteral("dabian-zhengchang-xuanzhong")},
        {ToiletDiarrhoea, QStringLiteral("拉肚子"), QStringLiteral("dabian-laduzi-xuanzhong")},
    };
    return options;
}

// The stored text must equal the code's decimal text: "1" gives diarrhoea, while "01" or a missing
// condition gives the first entry. The reference points into the static list and stays valid.
const SPWLiveRecord::ToiletOption& SPWLiveRecord::toiletOption(const OptionalString& condition) {
    const QList<ToiletOption>& options = toiletOptions();
    for (const ToiletOption& option : options) {
        if (condition == QString::number(option.code))
            return option;
    }
    return options.first(); // none
}

std::shared_ptr<SPWLiveRecord> SPWLiveRecord::liveRecordWithType(const QString& type) {
    auto record = std::make_shared<SPWLiveRecord>();
    record->setType(type);
    return record;
}

QList<std::shared_ptr<SPWLiveRecord>> SPWLiveRecord::localLiveRecord() {
    QList<std::shared_ptr<SPWLiveRecord>> records;
    // The order of this list is the display order; each type is the kind's decimal text, so
    // Breakfast becomes "4".
    for (int kind : {Breakfast, MorningSnack, Lunch, Nap, AfternoonSnack, Dinner, Water, Toilet})
        records.append(liveRecordWithType(QString::number(kind)));
    return records;
}

int SPWLiveRecord::kind() const {
    // A missing type gives 0, which no case names, so it reads as an unknown kind.
    return m_type ? Values::intValue(QStringView(*m_type)) : 0;
}

bool SPWLiveRecord::hasValue() const {
    // A nap record that has only a count set has no value, because every kind except water is
    // judged by its condition.
    return kind() == Water ? m_count.has_value() : m_condition.has_value();
}

QString SPWLiveRecord::valueKey(int kind) {
    // Must agree with hasValue, which reads count for water and condition for every other kind.
    return kind == Water ? QStringLiteral("count") : QStringLiteral("condition");
}

QString SPWLiveRecord::typeString() const {
    switch (kind()) {
    case Water:
        return QStringLiteral("喝水");
    case Toilet:
        return QStringLiteral("大便");
    case Nap:
        return QStringLiteral("午睡");
    case Breakfast:
        return QStringLiteral("早餐");
    case MorningSnack:
    // Both snack kinds share one name; only recordImageName tells morning and afternoon apart.
    case AfternoonSnack:
        return QStringLiteral("加餐");
    case Lunch:
        return QStringLiteral("午餐");
    case Dinner:
        return QStringLiteral("晚餐");
    default:
        return QString();
    }
}

QString SPWLiveRecord::recordImageName() const {
    switch (kind()) {
    case Water:
        return QStringLiteral("shhjl-heshui");
    case Toilet:
        return QStringLiteral("shenghuojilu-dabian");
    case Nap:
        return QStringLiteral("shhjl-wushui");
    case Breakfast:
        return QStringLiteral("shhjl-zaocan");
    case MorningSnack:
        return QStringLiteral("shhjl-jiacan-shangwu");
    case Lunch:
        return QStringLiteral("shhjl-zhongcan");
    case AfternoonSnack:
        return QStringLiteral("shhjl-jiacan-xiawu");
    case Dinner:
        return QStringLiteral("shhjl-wancan");
    default:
        return QString();
    }
}

QString SPWLiveRecord::countString() const {
    // Water count "3" gives "3 杯", lunch "2" gives "一份", lunch "5" gives "很多", and toilet "7"
    // gives "没拉".
    switch (kind()) {
    case Water:
        // Without a count there is nothing to say; "(null) 杯" would be worse than nothing.
        return m_count ? QStringLiteral("%1 杯").arg(*m_count) : QString();
    case Toilet:
        return toiletOption(m_condition).text;
    case Nap:
        return napChoice(m_condition).text;
    case Breakfast:
    case Lunch:
    case Dinner:
        return mealChoice(m_condition).text;
    case MorningSnack:
    case AfternoonSnack:
        return snackChoice(m_condition).text;
    default:
        return QString();
    }
}

// Six names: the four meal images for "1" to "4", where "4" takes the "很多" row, then the snack
// images for true and false. Nap and toilet images are not in the list.
QStringList SPWLiveRecord::mealImages() {
    QStringList names;
    for (const char* condition : {"1", "2", "3", "4"})
        names.append(mealChoice(QString::fromLatin1(condition)).imageName);
    for (const char* condition : {"1", "0"})
        names.append(snackChoice(QString::fromLatin1(condition)).imageName);
    return names;
}

OptionalString SPWLiveRecord::countImage() const {
    switch (kind()) {
    case Water:
        // nullopt for water but the empty text for an unknown kind, so a caller can tell the two
        // apart.
        return std::nullopt;
    case Toilet:
        return toiletOption(m_condition).imageName;
    case Nap:
        return napChoice(m_condition).imageName;
    case Breakfast:
    case Lunch:
    case Dinner:
        return mealChoice(m_condition).imageName;
    case MorningSnack:
    case AfternoonSnack:
        return snackChoice(m_condition).imageName;
    default:
        return QString();
    }
}
