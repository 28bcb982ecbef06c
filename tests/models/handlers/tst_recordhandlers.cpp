#include "models/SPWGrowRecord.h"
#include "models/SPWLiveRecord.h"
#include "models/handlers/SPWClassChildrenHandler.h"
#include "models/handlers/SPWGetChildLiveRecordHandler.h"
#include "models/handlers/SPWGetClassLiveRecordHandler.h"
#include "models/handlers/SPWGetClassStatisticsHandler.h"
#include "models/handlers/SPWGetGrowRecordHandler.h"
#include "models/handlers/SPWPostGrowRecordHandler.h"
#include "models/handlers/SPWPostLiveRecordHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureEnvironment.h"
#include "support/HandlerTables.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace HandlerTables;

namespace {
const OptionalString none;
using LiveRecords = QList<std::shared_ptr<SPWLiveRecord>>;
using GrowRecords = QList<std::shared_ptr<SPWGrowRecord>>;

QDateTime utc(int year, int month, int day, int hour, int minute, int second, int msec = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}
// The moment the setups take for "now": a fraction of a second past 2026-12-14 01:30:15 UTC.
const QDateTime Now = utc(2026, 12, 14, 1, 30, 15, 900);
const QString NowSeconds = QString::number(utc(2026, 12, 14, 1, 30, 15).toSecsSinceEpoch());

const QJsonArray WaterValues{QJsonObject{{"childId", "7"}, {"count", "3"}}};
// The JSON writer's indented form, as the server receives it.
const QString WaterText =
    "[\n    {\n        \"childId\": \"7\",\n        \"count\": \"3\"\n    }\n]";

QJsonObject live(const char* type, const char* child, const char* condition) {
    return QJsonObject{{"id", QStringLiteral("r%1").arg(child)},
                       {"type", type},
                       {"childId", child},
                       {"condition", condition}};
}

QJsonObject post(const char* child, const char* content) {
    return QJsonObject{{"childName", child},
                       {"content", content},
                       {"create_at", "86400"},
                       {"headIcon", "https://img.example/h.png"}};
}

// What a data step handed on, in a form a table can hold: records as type/child/condition/id.
QString summary(const QVariant& result) {
    if (!result.isValid())
        return QStringLiteral("nothing");
    QStringList parts;
    if (result.metaType() == QMetaType::fromType<LiveRecords>()) {
        for (const auto& r : result.value<LiveRecords>())
            parts << QStringList{r->type().value_or(""), r->childID().value_or(""),
                                 r->condition().value_or(""), r->recordID().value_or("")}
                         .join('/');
        return parts.join('|');
    }
    if (result.metaType() == QMetaType::fromType<GrowRecords>()) {
        for (const auto& r : result.value<GrowRecords>())
            parts << r->childName().value_or("") + ":" + r->content().value_or("");
        return parts.join('|');
    }
    return QString::fromUtf8(Json::compact(result.value<QJsonValue>()));
}
} // namespace

class RecordHandlersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::pin(Now); }
    void cleanup() { Clock::reset(); }

    // Each setup call maps to its method, path and parameters, or to its refusal text.
    void setups_data() {
        addSetupColumns();
        auto liveRecord = [](const char* type) {
            return make<SPWPostLiveRecordHandler>(
                [=](auto& h) { h.setupWithUid("12", type, WaterValues); });
        };
        const QVariantMap children{{"uid", "12"}, {"children", WaterText}};
        auto with = [](QVariantMap map, const char* key, const char* value) {
            map.insert(key, value);
            return map;
        };

        accepted("water", "POST", "message/addWaterRecord", children, liveRecord("1"));
        accepted("toilet", "POST", "message/addShitRecord", children, liveRecord("2"));
        accepted("nap", "POST", "message/addSleepRecord", children, liveRecord("3"));
        accepted("lunch", "POST", "message/addMealRecord", with(children, "mealType", "6"),
                 liveRecord("6"));
        accepted("breakfast as 04 keeps its text", "POST", "message/addMealRecord",
                 with(children, "mealType", "04"), liveRecord("04"));
        accepted("dinner", "POST", "message/addMealRecord", with(children, "mealType", "8"),
                 liveRecord("8"));
        accepted("unknown kind has no path", "POST", "", children, liveRecord("9"));
        refused<SPWPostLiveRecordHandler>("live record without uid", "uid wrong:,liveRecordType:2",
                                          [](auto& h) { h.setupWithUid("", "2", WaterValues); });
        refused<SPWPostLiveRecordHandler>("live record without kind",
                                          "uid wrong:12,liveRecordType:", [](auto& h) {
                                              h.setupWithUid("12", none, WaterValues);
                                          });

        // The day's instant is rounded down: before 1970 that is away from zero.
        accepted<SPWGetClassLiveRecordHandler>(
            "class records", "GET", "message/getLiveRecordsOfSchool",
            {{"classId", "3"}, {"time", "1456833600"}, {"type", "6"}},
            [](auto& h) { h.setupGetClsssRecord("3", utc(2016, 3, 1, 12, 0, 0, 900), "6"); });
        accepted<SPWGetClassLiveRecordHandler>(
            "class records rounded down before 1970", "GET", "message/getLiveRecordsOfSchool",
            {{"classId", "3"}, {"time", "-1"}, {"type", "1"}},
            [](auto& h) { h.setupGetClsssRecord("3", utc(1969, 12, 31, 23, 59, 59, 500), "1"); });
        accepted<SPWGetClassLiveRecordHandler>(
            "class records of now", "GET", "message/getLiveRecordsOfSchool",
            {{"classId", "3"}, {"time", NowSeconds}, {"type", "2"}},
            [](auto& h) { h.setupGetClsssRecord("3", std::nullopt, "2"); });
        refused<SPWGetClassLiveRecordHandler>(
            "class records without class",
            "classId wrong:", [](auto& h) { h.setupGetClsssRecord("", std::nullopt, "2"); });
        accepted<SPWGetChildLiveRecordHandler>(
            "child records", "GET", "message/getLiveRecords",
            {{"childId", "7"}, {"time", "1456833600"}},
            [](auto& h) { h.setupGetLiveRecords("7", utc(2016, 3, 1, 12, 0, 0, 100)); });
        accepted<SPWGetChildLiveRecordHandler>(
            "child records of now", "GET", "message/getLiveRecords",
            {{"childId", "7"}, {"time", NowSeconds}},
            [](auto& h) { h.setupGetLiveRecords("7", std::nullopt); });
        refused<SPWGetChildLiveRecordHandler>(
            "child records without child",
            "childID wrong:", [](auto& h) { h.setupGetLiveRecords(none, std::nullopt); });
        accepted<SPWGetChildLiveRecordHandler>("today's meals", "GET", "parent/getTodayMealRecords",
                                               {{"childId", "7"}},
                                               [](auto& h) { h.setupGetTodayLiveRecords("7"); });
        refused<SPWGetChildLiveRecordHandler>("today's meals without child", "childID wrong:",
                                              [](auto& h) { h.setupGetTodayLiveRecords(""); });
        accepted<SPWGetClassStatisticsHandler>(
            "class statistics of now", "GET", "message/getLiveRecordsStatisticsOfSchool",
            {{"classId", "3"}, {"time", NowSeconds}},
            [](auto& h) { h.setupGetLiveRecords("3", std::nullopt); });
        refused<SPWGetClassStatisticsHandler>("class statistics without class", "classId wrong:",
                                              [](auto& h) { h.setupGetLiveRecords(none, Now); });

        accepted<SPWPostGrowRecordHandler>("growth post with picture only", "POST",
                                           "message/addGrowRecord",
                                           {{"uid", "12"},
                                            {"childIds", "12,15,31"},
                                            {"img", "https://img.example/p.png"},
                                            {"img_width", "400"},
                                            {"img_height", "300"}},
                                           [](auto& h) {
                                               h.setImageURL("https://img.example/p.png");
                                               h.setImg_width(400);
                                               h.setImg_height(300);
                                               h.setupPostWithUID("12", {"12", "15", "31"});
                                           });
        accepted<SPWPostGrowRecordHandler>("growth post empty text with picture", "POST",
                                           "message/addGrowRecord",
                                           {{"uid", "12"},
                                            {"childIds", "12"},
                                            {"content", ""},
                                            {"img", "https://img.example/p.png"},
                                            {"img_width", "0"},
                                            {"img_height", "0"}},
                                           [](auto& h) {
                                               h.setContent("");
                                               h.setImageURL("https://img.example/p.png");
                                               h.setupPostWithUID("12", {"12"});
                                           });
        accepted<SPWPostGrowRecordHandler>("growth post text and weather", "POST",
                                           "message/addGrowRecord",
                                           {{"uid", "12"},
                                            {"childIds", "12"},
                                            {"content", "今天画了画"},
                                            {"weather", "晴"},
                                            {"temperature", "12℃"}},
                                           [](auto& h) {
                                               h.setContent("今天画了画");
                                               h.setWeather("晴");
                                               h.setTemperature("12℃");
                                               h.setupPostWithUID("12", {"12"});
                                           });
        refused<SPWPostGrowRecordHandler>(
            "growth post neither text nor picture",
            "param wrong:uid:12,content:,imgURL:,childIDs:[\n    \"12\",\n    \"15\"\n]",
            [](auto& h) {
                h.setContent("");
                h.setupPostWithUID("12", {"12", "15"});
            });
        refused<SPWPostGrowRecordHandler>("growth post for nobody",
                                          "param wrong:uid:12,content:好,imgURL:,"
                                          "childIDs:[\n]",
                                          [](auto& h) {
                                              h.setContent("好");
                                              h.setupPostWithUID("12", {});
                                          });
        accepted<SPWGetGrowRecordHandler>(
            "growth list zeros", "GET", "message/getGrowRecords",
            {{"childId", "5"}, {"date", ""}, {"page", "0"}, {"pageCount", "0"}},
            [](auto& h) { h.setupGetGrowRecordWithChildID("5", "", 0, 0); });
        refused<SPWGetGrowRecordHandler>(
            "growth list negative page", "childID wrong:5,page:-1,pageCount:20",
            [](auto& h) { h.setupGetGrowRecordWithChildID("5", "", -1, 20); });
        accepted<SPWClassChildrenHandler>("class children", "GET", "class/getChildrenList",
                                          {{"uid", "12"}, {"classId", "3"}},
                                          [](auto& h) { h.setupGetChildren("12", "3"); });
        refused<SPWClassChildrenHandler>("class children without class", "classID wrong:,uid:12",
                                         [](auto& h) { h.setupGetChildren("12", ""); });
    }
    void setups() { verifySetupRow(); }

    // Data steps over the real transport. Data of the wrong kind is invalid data, never an
    // empty result.
    void dataSteps_data() {
        addDataStepColumns(); // result: summary() of the result, or "invalid"
        const auto classRecords = make<SPWGetClassLiveRecordHandler>(
            [](auto& h) { h.setupGetClsssRecord("3", std::nullopt, "6"); });
        const auto childRecords = make<SPWGetChildLiveRecordHandler>(
            [](auto& h) { h.setupGetLiveRecords("7", std::nullopt); });
        const auto meals =
            make<SPWGetChildLiveRecordHandler>([](auto& h) { h.setupGetTodayLiveRecords("7"); });
        const auto growth = make<SPWGetGrowRecordHandler>(
            [](auto& h) { h.setupGetGrowRecordWithChildID("7", "", 0, 20); });
        QJsonObject numericCondition = live("6", "8", "1");
        numericCondition["condition"] = 1;
        QJsonObject numericAvatar = post("小红", "跑步");
        numericAvatar["headIcon"] = 3;

        QTest::newRow("class records")
            << classRecords << QByteArray("GET") << "/api/message/getLiveRecordsOfSchool"
            << QJsonValue(QJsonArray{live("6", "7", "2"), live("6", "8", "3")})
            << "6/7/2/r7|6/8/3/r8";
        QTest::newRow("class records, one bad record fails the list")
            << classRecords << QByteArray("GET") << "/api/message/getLiveRecordsOfSchool"
            << QJsonValue(QJsonArray{live("6", "7", "2"), numericCondition}) << "invalid";
        QTest::newRow("class records given an object")
            << classRecords << QByteArray("GET") << "/api/message/getLiveRecordsOfSchool"
            << QJsonValue(live("6", "7", "2")) << "invalid";
        QTest::newRow("child records keep the server's order")
            << childRecords << QByteArray("GET") << "/api/message/getLiveRecords"
            << QJsonValue(QJsonArray{live("8", "7", "1"), live("1", "7", "0")})
            << "8/7/1/r7|1/7/0/r7";
        QTest::newRow("child records given a text")
            << childRecords << QByteArray("GET") << "/api/message/getLiveRecords"
            << QJsonValue("[]") << "invalid";
        QTest::newRow("today's meals fill their slots")
            << meals << QByteArray("GET") << "/api/parent/getTodayMealRecords"
            << QJsonValue(QJsonArray{live("6", "7", "2"), live("5", "7", "1")})
            << "4///|6/7/2/r7|8///";
        QTest::newRow("today's meals, a later record replaces an earlier")
            << meals << QByteArray("GET") << "/api/parent/getTodayMealRecords"
            << QJsonValue(
                   QJsonArray{live("8", "7", "1"), live("04", "7", "3"), live("8", "9", "2")})
            << "04/7/3/r7|6///|8/9/2/r9";
        QTest::newRow("today's meals of an empty day")
            << meals << QByteArray("GET") << "/api/parent/getTodayMealRecords"
            << QJsonValue(QJsonArray()) << "4///|6///|8///";
        QTest::newRow("today's meals given an object")
            << meals << QByteArray("GET") << "/api/parent/getTodayMealRecords"
            << QJsonValue(QJsonObject()) << "invalid";
        QTest::newRow("growth posts")
            << growth << QByteArray("GET") << "/api/message/getGrowRecords"
            << QJsonValue(QJsonArray{post("小红", "跑步"), post("小明", "画画")})
            << "小红:跑步|小明:画画";
        QTest::newRow("growth posts, a numeric avatar fails the page")
            << growth << QByteArray("GET") << "/api/message/getGrowRecords"
            << QJsonValue(QJsonArray{post("小明", "画画"), numericAvatar}) << "invalid";
        QTest::newRow("growth posts given an object")
            << growth << QByteArray("GET") << "/api/message/getGrowRecords"
            << QJsonValue(post("小明", "画画")) << "invalid";
        QTest::newRow("statistics hand data on")
            << make<SPWGetClassStatisticsHandler>(
                   [](auto& h) { h.setupGetLiveRecords("3", std::nullopt); })
            << QByteArray("GET") << "/api/message/getLiveRecordsStatisticsOfSchool"
            << QJsonValue(QJsonArray{QJsonObject{{"type", "1"}, {"recordsCount", "20"}}})
            << R"([{"recordsCount":"20","type":"1"}])";
        QTest::newRow("children hand data on")
            << make<SPWClassChildrenHandler>([](auto& h) { h.setupGetChildren("12", "3"); })
            << QByteArray("GET") << "/api/class/getChildrenList"
            << QJsonValue(QJsonArray{QJsonObject{{"childId", "7"}}}) << R"([{"childId":"7"}])";
        const auto statistics = make<SPWGetClassStatisticsHandler>(
            [](auto& h) { h.setupGetLiveRecords("3", std::nullopt); });
        const auto children =
            make<SPWClassChildrenHandler>([](auto& h) { h.setupGetChildren("12", "3"); });
        QTest::newRow("statistics given an object")
            << statistics << QByteArray("GET") << "/api/message/getLiveRecordsStatisticsOfSchool"
            << QJsonValue(QJsonObject{{"type", "1"}, {"recordsCount", "20"}}) << "invalid";
        QTest::newRow("statistics of null, no list")
            << statistics << QByteArray("GET") << "/api/message/getLiveRecordsStatisticsOfSchool"
            << QJsonValue(QJsonValue::Null) << "nothing";
        QTest::newRow("children given a text")
            << children << QByteArray("GET") << "/api/class/getChildrenList" << QJsonValue("[]")
            << "invalid";
        QTest::newRow("children left out, no list")
            << children << QByteArray("GET") << "/api/class/getChildrenList"
            << QJsonValue(QJsonValue::Undefined) << "nothing";
    }
    void dataSteps() {
        QFETCH(QString, result);
        FixtureEnvironment world;
        verifyDataStepOutcome(sendDataStepRow(world.server()), result, summary);
    }

    // Free text and the JSON inside a form field reach the server as written.
    void freeTextArrivesUnchanged_data() {
        addEncodingColumns();
        const QString text = "a+b & c=d 100% 画画 ?#";
        const QJsonArray values{QJsonObject{{"childId", "7"}, {"condition", text}}};
        QTest::newRow("growth post text")
            << make<SPWPostGrowRecordHandler>([=](auto& h) {
                   h.setContent(text);
                   h.setWeather("小雨 + 风");
                   h.setupPostWithUID("12", {"7", "8"});
               })
            << QByteArray("POST") << "/api/message/addGrowRecord"
            << QVariantMap{{"content", text}, {"weather", "小雨 + 风"}, {"childIds", "7,8"}};
        QTest::newRow("life record values")
            << make<SPWPostLiveRecordHandler>([=](auto& h) { h.setupWithUid("12", "2", values); })
            << QByteArray("POST") << "/api/message/addShitRecord"
            << QVariantMap{{"children", Json::indented(values)}};
        QTest::newRow("query") << make<SPWGetGrowRecordHandler>([=](auto& h) {
            h.setupGetGrowRecordWithChildID("7", text, 0, 20);
        }) << QByteArray("GET") << "/api/message/getGrowRecords"
                               << QVariantMap{{"date", text}};
    }
    void freeTextArrivesUnchanged() {
        FixtureEnvironment world;
        verifyEncodingRow(world.server());
    }

    // The JSON inside "children" is the writer's own: it reads back as the values given.
    void liveRecordValuesReadBack() {
        const QJsonArray values{QJsonObject{{"childId", "7"}, {"condition", "1"}},
                                QJsonObject{{"childId", "\"8\",{}"}, {"condition", "2"}}};
        SPWPostLiveRecordHandler handler;
        handler.setupWithUid("12", "2", values);
        const QString sent = handler.params().value_or(QVariantMap()).value("children").toString();
        QVERIFY(sent.contains('\n'));
        QCOMPARE(Json::parse(sent.toUtf8()), QJsonValue(values));
    }
};

QTEST_GUILESS_MAIN(RecordHandlersTest)
#include "tst_recordhandlers.moc"
