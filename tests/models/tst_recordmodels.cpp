/*
 * Checks how the live-record and grow-record models map JSON, and how their display helpers turn
 * the mapped values into text and image names. Most tests start from growJson or a small inline
 * object and change one key with with. They map it through JsonModel::model or JsonModel::list and
 * compare getters, whether an error is present, and derived values against table rows. Each _data
 * function feeds rows to the slot of the same name through QFETCH or QTEST, so the column names
 * and types in each pair must agree. Tests share no state other than the constant nil.
 */
#include "models/SPWGrowRecord.h"
#include "models/SPWLiveRecord.h"
#include "support/JsonSamples.h"

#include <QTest>
#include <QTimeZone>

namespace {

// Every value is a string, even the numeric-looking create_at, img_width and img_height, because
// text properties reject JSON numbers. create_at is seconds since the epoch, so 86400 is one day
// after it in UTC. Tests change one key at a time from this baseline, so the baseline must map
// without any error on its own.
QJsonObject growJson() {
    return QJsonObject{
        {"childName", "王小明"},
        {"parentName", "王妈妈"},
        {"parentHood", "2"},
        {"create_at", "86400"},
        {"content", "今天学会了骑车"},
        {"img", "https://img.example/g.jpg"},
        {"img_width", "400"},
        {"img_height", "300"},
        {"headIcon", "https://img.example/h.png"},
        {"weather", "晴"},
        {"temperature", "20℃"},
    };
}

// Builds the record through setters rather than JSON, so display rows can set any combination of
// type, condition and count without kind checks. count defaults to nullopt so most rows can leave
// it out.
std::shared_ptr<SPWLiveRecord> liveRecord(const OptionalString& type,
                                          const OptionalString& condition,
                                          const OptionalString& count = std::nullopt) {
    auto record = std::make_shared<SPWLiveRecord>();
    record->setType(type);
    record->setCondition(condition);
    record->setCount(count);
    return record;
}

// The shared "not set" value for rows and comparisons. It differs from the none in display_data,
// which holds an empty string that is present.
const OptionalString nil;

} // namespace

class RecordModelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The JSON keys "id" and "childId" come back through recordID and childID, so renaming a key
    // in the model's table fails here. Every value is a string because the live text properties
    // reject numbers and booleans (see kinds).
    void liveRecordMapsEveryKey() {
        const auto record = JsonModel::model<SPWLiveRecord>(QJsonObject{
            {"id", "900"}, {"childId", "77"}, {"condition", "1"}, {"count", "3"}, {"type", "6"}});
        QVERIFY(record);
        QCOMPARE(record->recordID(), OptionalString("900"));
        QCOMPARE(record->childID(), OptionalString("77"));
        QCOMPARE(record->condition(), OptionalString("1"));
        QCOMPARE(record->count(), OptionalString("3"));
        QCOMPARE(record->type(), OptionalString("6"));
    }

    void growRecordMapsEveryKey() {
        OptionalError error;
        // Passing an error lets QVERIFY2 print the mapping failure instead of a bare null check.
        const auto post = JsonModel::model<SPWGrowRecord>(growJson(), &error);
        QVERIFY2(post, qPrintable(mappingFailure(error)));
        QCOMPARE(post->childName(), OptionalString("王小明"));
        QCOMPARE(post->parentName(), OptionalString("王妈妈"));
        QCOMPARE(post->parentHood(), OptionalString("2"));
        QCOMPARE(post->createDate(),
                 std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(86400, Qt::UTC)));
        QCOMPARE(post->content(), OptionalString("今天学会了骑车"));
        QCOMPARE(post->img(), std::optional<QUrl>(QUrl("https://img.example/g.jpg")));
        QCOMPARE(post->imgWidth(), OptionalString("400"));
        QCOMPARE(post->imgHeight(), OptionalString("300"));
        QCOMPARE(post->headIcon(), std::optional<QUrl>(QUrl("https://img.example/h.png")));
        QCOMPARE(post->weather(), OptionalString("晴"));
        QCOMPARE(post->temperature(), OptionalString("20℃"));
        // Eleven is the number of keys in growJson, so adding a property to the model without
        // adding it to growJson fails here.
        QCOMPARE(SPWGrowRecord::jsonFields().size(), 11);
    }

    // JSON kind against the kind each property declares.
    void kinds_data() {
        // live chooses the model: true maps a one-key object as a live record, false swaps the key
        // into the full growJson. The rows record which JSON kinds each property accepts. Text
        // properties take only strings, and create_at also takes a number.
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("maps");
        QTest::newRow("live text: number") << true << "condition" << QJsonValue(1) << false;
        QTest::newRow("live text: boolean") << true << "count" << QJsonValue(true) << false;
        QTest::newRow("live text: string") << true << "type" << QJsonValue("2") << true;
        QTest::newRow("post text: number") << false << "img_width" << QJsonValue(400) << false;
        QTest::newRow("post date: number") << false << "create_at" << QJsonValue(1) << true;
        // img accepts every kind tried, including empty, "(null)", a number, an object and an
        // unparsable address, and maps without error (pictureWithoutAddress shows it then reads as
        // nullopt).
        QTest::newRow("post picture: empty") << false << "img" << QJsonValue("") << true;
        QTest::newRow("post picture: (null)") << false << "img" << QJsonValue("(null)") << true;
        QTest::newRow("post picture: number") << false << "img" << QJsonValue(3) << true;
        QTest::newRow("post picture: object")
            << false << "img" << QJsonValue(QJsonObject()) << true;
        QTest::newRow("post picture: no address")
            << false << "img" << QJsonValue("http://[x") << true;
        // headIcon is stricter than img: a number or an unparsable address fails the whole post,
        // while an empty string still maps.
        QTest::newRow("post avatar: number") << false << "headIcon" << QJsonValue(5) << false;
        QTest::newRow("post avatar: no address")
            << false << "headIcon" << QJsonValue("http://[x") << false;
        QTest::newRow("post avatar: empty") << false << "headIcon" << QJsonValue("") << true;
    }
    void kinds() {
        QFETCH(bool, live);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, maps);
        OptionalError error;
        // Success and error must always go together: a mapped object leaves error empty, and a
        // failed one fills it. The live branch maps a one-key object, so the other live keys being
        // absent must not cause a failure.
        const bool mapped =
            live ? bool(JsonModel::model<SPWLiveRecord>(QJsonObject{{key, value}}, &error))
                 : bool(JsonModel::model<SPWGrowRecord>(with(growJson(), key, value), &error));
        QCOMPARE(mapped, maps);
        QCOMPARE(error.has_value(), !maps);
    }

    // Each row is a picture value that has no usable address. The "missing" row uses Undefined,
    // which the rows treat as removing the img key.
    void pictureWithoutAddress_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty") << QJsonValue("");
        QTest::newRow("(null)") << QJsonValue("(null)");
        QTest::newRow("number") << QJsonValue(7);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
    }
    void pictureWithoutAddress() {
        QFETCH(QJsonValue, value);
        // This overload takes no error pointer. The post must still map, with only the picture
        // left empty.
        const auto post = JsonModel::model<SPWGrowRecord>(with(growJson(), "img", value));
        QVERIFY(post);
        QCOMPARE(post->img(), std::nullopt);
    }

    // One bad element makes the whole list fail. The middle post's numeric headIcon gives no page
    // at all, even though the posts on either side map.
    void onePostSpoilsThePage() {
        OptionalError error;
        auto page = JsonModel::list<SPWGrowRecord>(
            QJsonArray{growJson(), with(growJson(), "headIcon", 5), growJson()}, &error);
        QVERIFY(!page);
        QVERIFY(error.has_value());
        // A numeric img is accepted (see kinds), so both posts map and keep their count of 2.
        page = JsonModel::list<SPWGrowRecord>(QJsonArray{growJson(), with(growJson(), "img", 5)});
        QVERIFY(page);
        QCOMPARE(page->size(), 2);

        // Reset before reusing error, so the check below sees only the live list's failure.
        error.reset();
        auto records = JsonModel::list<SPWLiveRecord>(
            QJsonArray{QJsonObject{{"type", "1"}}, QJsonObject{{"count", 3}}}, &error);
        QVERIFY(!records);
        // The second live object has count as a number. The message must name that key so a
        // failing page can be traced to its field.
        QVERIFY(error && error->message()->contains("count"));
    }

    // Each row gives type, condition and count and the four display values that follow from them.
    // countImage is optional so that kinds without an image can be told apart from unknown kinds.
    void display_data() {
        QTest::addColumn<OptionalString>("type");
        QTest::addColumn<OptionalString>("condition");
        QTest::addColumn<OptionalString>("count");
        QTest::addColumn<QString>("typeString");
        QTest::addColumn<QString>("recordImageName");
        QTest::addColumn<QString>("countString");
        QTest::addColumn<OptionalString>("countImage");
        // An empty string that is present, in contrast to nil. Unknown kinds are expected to
        // return this from countImage.
        const OptionalString none = QString();

        // For water, the count is shown followed by a unit. With no count, countString is an empty
        // QString and there is no image.
        QTest::newRow("water") << OptionalString("1") << nil << OptionalString("3") << "喝水"
                               << "shhjl-heshui"
                               << "3 杯" << nil;
        QTest::newRow("water without count") << OptionalString("1") << nil << nil << "喝水"
                                             << "shhjl-heshui" << QString() << nil;
        // For toilet, condition codes 2, 0 and 1 each pick their own text and image. Code 3 and a
        // missing condition fall back to the same result as code 2.
        QTest::newRow("toilet 2 none")
            << OptionalString("2") << OptionalString("2") << nil << "大便"
            << "shenghuojilu-dabian"
            << "没拉" << OptionalString("dabian-meila-xuanzhong");
        QTest::newRow("toilet 0 normal")
            << OptionalString("2") << OptionalString("0") << nil << "大便"
            << "shenghuojilu-dabian"
            << "正常" << OptionalString("dabian-zhengchang-xuanzhong");
        QTest::newRow("toilet 1 diarrhoea")
            << OptionalString("2") << OptionalString("1") << nil << "大便"
            << "shenghuojilu-dabian"
            << "拉肚子" << OptionalString("dabian-laduzi-xuanzhong");
        QTest::newRow("toilet unknown code")
            << OptionalString("2") << OptionalString("3") << nil << "大便"
            << "shenghuojilu-dabian"
            << "没拉" << OptionalString("dabian-meila-xuanzhong");
        QTest::newRow("toilet missing") << OptionalString("2") << nil << nil << "大便"
                                        << "shenghuojilu-dabian"
                                        << "没拉" << OptionalString("dabian-meila-xuanzhong");
        // For nap, "1" and the text "true" both count as slept. "0" and a missing condition count
        // as not slept.
        QTest::newRow("nap 1") << OptionalString("3") << OptionalString("1") << nil << "午睡"
                               << "shhjl-wushui"
                               << "睡了" << OptionalString("wushui-shui-xuanzhong");
        QTest::newRow("nap true text")
            << OptionalString("3") << OptionalString("true") << nil << "午睡"
            << "shhjl-wushui"
            << "睡了" << OptionalString("wushui-shui-xuanzhong");
        QTest::newRow("nap 0") << OptionalString("3") << OptionalString("0") << nil << "午睡"
                               << "shhjl-wushui"
                               << "没睡" << OptionalString("wushui-meishui-xuanzhong");
        QTest::newRow("nap missing") << OptionalString("3") << nil << nil << "午睡"
                                     << "shhjl-wushui"
                                     << "没睡" << OptionalString("wushui-meishui-xuanzhong");
        // Meal types 4, 6 and 8 share one scale of condition values. The type "04" still reads as
        // breakfast, while the condition "01" is not taken as "1": it falls to the same default as
        // "4" and as a missing condition.
        QTest::newRow("breakfast 04 little")
            << OptionalString("04") << OptionalString("1") << nil << "早餐"
            << "shhjl-zaocan"
            << "很少" << OptionalString("can-henshao-xuanzhong");
        QTest::newRow("lunch one") << OptionalString("6") << OptionalString("2") << nil << "午餐"
                                   << "shhjl-zhongcan"
                                   << "一份" << OptionalString("can-yifen-xuanzhong");
        QTest::newRow("dinner two") << OptionalString("8") << OptionalString("3") << nil << "晚餐"
                                    << "shhjl-wancan"
                                    << "两份" << OptionalString("can-liangfen-xuanzhong");
        QTest::newRow("breakfast 4 a lot")
            << OptionalString("4") << OptionalString("4") << nil << "早餐"
            << "shhjl-zaocan"
            << "很多" << OptionalString("can-henduo-xuanzhong");
        QTest::newRow("breakfast 01 exact text")
            << OptionalString("4") << OptionalString("01") << nil << "早餐"
            << "shhjl-zaocan"
            << "很多" << OptionalString("can-henduo-xuanzhong");
        QTest::newRow("breakfast missing") << OptionalString("4") << nil << nil << "早餐"
                                           << "shhjl-zaocan"
                                           << "很多" << OptionalString("can-henduo-xuanzhong");
        // Snack types 5 and 7 share their type text but not their image. Condition "2" gives one
        // result, and "0" or a missing condition gives the other.
        QTest::newRow("morning snack 2 ate")
            << OptionalString("5") << OptionalString("2") << nil << "加餐"
            << "shhjl-jiacan-shangwu"
            << "吃了" << OptionalString("jiacan-chile-xuanzhong");
        QTest::newRow("afternoon snack 0")
            << OptionalString("7") << OptionalString("0") << nil << "加餐"
            << "shhjl-jiacan-xiawu"
            << "没吃" << OptionalString("jiacan-meichi-xuanzhong");
        QTest::newRow("afternoon snack missing")
            << OptionalString("7") << nil << nil << "加餐"
            << "shhjl-jiacan-xiawu"
            << "没吃" << OptionalString("jiacan-meichi-xuanzhong");
        // An unknown type or a missing one gives empty strings everywhere and a present-but-empty
        // countImage, even when condition and count are set.
        QTest::newRow("kind 9") << OptionalString("9") << OptionalString("1") << OptionalString("3")
                                << QString() << QString() << QString() << none;
        QTest::newRow("no kind") << nil << OptionalString("1") << OptionalString("3") << QString()
                                 << QString() << QString() << none;
    }
    void display() {
        QFETCH(OptionalString, type);
        QFETCH(OptionalString, condition);
        QFETCH(OptionalString, count);
        const auto record = liveRecord(type, condition, count);
        // QTEST fetches the column by name, so each column's type must match the getter's return
        // type: QString for the first three and OptionalString for countImage.
        QTEST(record->typeString(), "typeString");
        QTEST(record->recordImageName(), "recordImageName");
        QTEST(record->countString(), "countString");
        QTEST(record->countImage(), "countImage");
    }

    // The class entry sends a toilet code as a number and reads it back as the server's text;
    // the displays must show what the teacher chose.
    void toiletCodesRoundTrip() {
        // The options are listed as none, normal, diarrhoea, but their codes are 2, 0 and 1, not
        // in numeric order. Comparing against both the enum and the literal numbers catches a
        // renumbering on either side.
        const auto& options = SPWLiveRecord::toiletOptions();
        QCOMPARE(options.size(), 3);
        QCOMPARE(options[0].code, int(SPWLiveRecord::ToiletNone));
        QCOMPARE(options[1].code, int(SPWLiveRecord::ToiletNormal));
        QCOMPARE(options[2].code, int(SPWLiveRecord::ToiletDiarrhoea));
        QCOMPARE(options[0].code, 2);
        QCOMPARE(options[1].code, 0);
        QCOMPARE(options[2].code, 1);
        for (const SPWLiveRecord::ToiletOption& chosen : options) {
            // The code is stored as text, the way it comes back from the server. The display and
            // the toiletOption lookup on that text must then both lead back to the option that was
            // chosen.
            const QJsonObject stored{{"type", "2"}, {"condition", QString::number(chosen.code)}};
            const auto record = JsonModel::model<SPWLiveRecord>(stored);
            QVERIFY(record);
            QCOMPARE(record->countString(), chosen.text);
            QCOMPARE(record->countImage(), OptionalString(chosen.imageName));
            QCOMPARE(SPWLiveRecord::toiletOption(record->condition()).code, chosen.code);
        }
    }

    void emptyRecordsForEntry() {
        // liveRecordWithType sets only the type. The ID, child, condition and count stay nil so
        // the entry screen can tell them apart from empty values.
        const auto record = SPWLiveRecord::liveRecordWithType("9");
        QCOMPARE(record->type(), OptionalString("9"));
        QCOMPARE(record->recordID(), nil);
        QCOMPARE(record->childID(), nil);
        QCOMPARE(record->condition(), nil);
        QCOMPARE(record->count(), nil);

        const auto records = SPWLiveRecord::localLiveRecord();
        QStringList types;
        for (const auto& r : records) {
            // value_or("?") keeps a record without a type visible in the compared list instead of
            // dereferencing an empty optional.
            types << r->type().value_or("?");
            QCOMPARE(r->childID(), nil);
            QCOMPARE(r->condition(), nil);
        }
        // The entry screen relies on these eight types in exactly this order.
        QCOMPARE(types, QStringList({"4", "5", "6", "3", "7", "8", "1", "2"}));
        // The entry screen fills the records in; every call hands out new ones.
        QVERIFY(SPWLiveRecord::localLiveRecord().first() != records.first());
    }

    // The ratio is height divided by width: 300 / 400 = 0.75, and 7 / 3.5 = 2. Leading blanks and
    // trailing text are ignored, so " 400px" reads as 400. A side that is missing, empty,
    // "(null)", without digits, zero or negative gives 0.
    void imageRatio_data() {
        QTest::addColumn<QJsonValue>("width");
        QTest::addColumn<QJsonValue>("height");
        QTest::addColumn<float>("ratio");
        const QJsonValue missing(QJsonValue::Undefined);
        QTest::newRow("400 by 300") << QJsonValue("400") << QJsonValue("300") << 0.75f;
        QTest::newRow("decimal sizes") << QJsonValue("3.5") << QJsonValue("7") << 2.0f;
        QTest::newRow("blanks and trailing text")
            << QJsonValue(" 400px") << QJsonValue("300") << 0.75f;
        QTest::newRow("empty height") << QJsonValue("400") << QJsonValue("") << 0.0f;
        QTest::newRow("(null) width") << QJsonValue("(null)") << QJsonValue("300") << 0.0f;
        QTest::newRow("missing width") << missing << QJsonValue("300") << 0.0f;
        QTest::newRow("missing height") << QJsonValue("400") << missing << 0.0f;
        QTest::newRow("zero width") << QJsonValue("0") << QJsonValue("300") << 0.0f;
        QTest::newRow("width without digits") << QJsonValue("wide") << QJsonValue("300") << 0.0f;
        QTest::newRow("zero by zero") << QJsonValue("0") << QJsonValue("0") << 0.0f;
        QTest::newRow("negative width") << QJsonValue("-400") << QJsonValue("300") << 0.0f;
        QTest::newRow("negative height") << QJsonValue("400") << QJsonValue("-300") << 0.0f;
        // 1e30 / 1e-40 = 1e70, which is beyond the float range. The expected result is 0 rather
        // than infinity.
        QTest::newRow("overflowing ratio") << QJsonValue("1e-40") << QJsonValue("1e30") << 0.0f;
        // A width smaller than any float can hold must also give 0 and never a division result.
        QTest::newRow("width below float") << QJsonValue("1e-60") << QJsonValue("300") << 0.0f;
    }
    void imageRatio() {
        QFETCH(QJsonValue, width);
        QFETCH(QJsonValue, height);
        QFETCH(float, ratio);
        const auto post = JsonModel::model<SPWGrowRecord>(
            with(with(growJson(), "img_width", width), "img_height", height));
        QVERIFY(post);
        const float actual = post->imageRatio();
        // Checking for a finite value first makes an infinity or NaN fail with a clear message
        // before the float comparison.
        QVERIFY(std::isfinite(actual));
        QCOMPARE(actual, ratio);
    }

    // The rows show which fields Same takes into account. A different weather or a missing
    // temperature still counts as the same post. Nil content differs from empty content. Child,
    // author, relation, sizes, avatar, time and picture each make the posts differ.
    void same_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // given to the second post; undefined removes it
        QTest::addColumn<bool>("inBoth");      // change the first post the same way
        QTest::addColumn<bool>("same");
        const QJsonValue missing(QJsonValue::Undefined);
        QTest::newRow("identical") << "content" << QJsonValue("今天学会了骑车") << false << true;
        QTest::newRow("other weather") << "weather" << QJsonValue("雨") << false << true;
        QTest::newRow("other temperature") << "temperature" << missing << false << true;
        QTest::newRow("nil against empty content") << "content" << QJsonValue("") << false << false;
        QTest::newRow("content nil in one") << "content" << missing << false << false;
        QTest::newRow("content nil in both") << "content" << missing << true << true;
        QTest::newRow("other child") << "childName" << QJsonValue("李") << false << false;
        QTest::newRow("other author") << "parentName" << QJsonValue("李") << false << false;
        QTest::newRow("other relation") << "parentHood" << QJsonValue("0") << false << false;
        QTest::newRow("other width") << "img_width" << QJsonValue("401") << false << false;
        QTest::newRow("other height") << "img_height" << QJsonValue("301") << false << false;
        QTest::newRow("other avatar")
            << "headIcon" << QJsonValue("https://img.example/x.png") << false << false;
        QTest::newRow("other time") << "create_at" << QJsonValue("86401") << false << false;
        QTest::newRow("picture nil in one") << "img" << QJsonValue("") << false << false;
        QTest::newRow("other picture")
            << "img" << QJsonValue("https://img.example/x.jpg") << false << false;
    }
    void same() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, inBoth);
        QFETCH(bool, same);
        const auto first =
            JsonModel::model<SPWGrowRecord>(inBoth ? with(growJson(), key, value) : growJson());
        const auto second = JsonModel::model<SPWGrowRecord>(with(growJson(), key, value));
        QVERIFY(first && second);
        // Both directions are checked, so Same must be symmetric for every row.
        QCOMPARE(first->Same(*second), same);
        QCOMPARE(second->Same(*first), same);
    }

    void sameInstantInAnotherZoneIsSame() {
        const auto first = JsonModel::model<SPWGrowRecord>(growJson());
        const auto second = JsonModel::model<SPWGrowRecord>(growJson());
        // The date is moved to another zone, but it is the same instant. Same must therefore
        // compare instants, not the wall-clock time in each zone.
        second->setCreateDate(first->createDate()->toTimeZone(QTimeZone("Asia/Shanghai")));
        QVERIFY(first->Same(*second));
    }
};

// The Q_OBJECT test class is declared in this .cpp, so the generated .moc must be included after
// the class for its slots to be found.
QTEST_GUILESS_MAIN(RecordModelsTest)
#include "tst_recordmodels.moc"
