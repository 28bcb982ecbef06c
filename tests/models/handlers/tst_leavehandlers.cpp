/*
 * Exercises the leave and review request handlers. The setups table checks each setup call's
 * method, path and parameters, or its refusal text. It covers how times become whole epoch
 * seconds, and which page and page-size values each handler refuses. The data-step table sends
 * prepared handlers to a fixture server and reduces what they hand on to a one-line summary. That
 * way parsed leaves and reviews, values of the wrong JSON kind, and pages holding one malformed
 * entry can all be compared as text. The last table checks that free text with form-significant
 * characters reaches the server unchanged in POST bodies and GET queries.
 */
#include "models/SPWLeaveInfo.h"
#include "models/SPWReview.h"
#include "models/handlers/SPWAskLeaveHandler.h"
#include "models/handlers/SPWEvaluationBySchoolHandler.h"
#include "models/handlers/SPWGetLastMonthReviewHandler.h"
#include "models/handlers/SPWGetLeaveInfoHandler.h"
#include "models/handlers/SPWGetLeaveRecordSortHandler.h"
#include "models/handlers/SPWGetTodayLeaveRequestHandler.h"
#include "models/handlers/SPWLeaveRecordHandler.h"
#include "models/handlers/SPWPostReviewHandler.h"
#include "models/handlers/SPWReadLeaveHandler.h"
#include "models/handlers/SPWReplyReviewHandler.h"
#include "models/handlers/SPWReviewListHandler.h"
#include "models/handlers/SPWReviewsOfParentHandler.h"
#include "platform/foundation/Json.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureEnvironment.h"
#include "support/HandlerTables.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace HandlerTables;

namespace {
// An empty OptionalString, used where a setup argument is absent.
const OptionalString none;
using Leaves = QList<std::shared_ptr<SPWLeaveInfo>>;
using Reviews = QList<std::shared_ptr<SPWReview>>;

// Builds a UTC instant. The optional milliseconds let rows show how fractions of a second are
// dropped.
QDateTime utc(int year, int month, int day, int hour, int minute, int second, int msec = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}

// createTime is a text of seconds, while sid is a number. The badSid row below turns sid into a
// text to show that its kind matters.
QJsonObject leave(const char* id, const char* type) {
    return QJsonObject{
        {"id", id}, {"type", type}, {"childName", "小明"}, {"createTime", "86400"}, {"sid", 3}};
}

// mealRating is a text here. The numericRating row turns it into a number, which makes the whole
// page invalid.
QJsonObject review(const char* eid) {
    return QJsonObject{{"eid", eid}, {"mealRating", "4.5"}, {"creat_at", "86400"}};
}

// What a data step handed on, in a form a table can hold.
QString summary(const QVariant& result) {
    // The result is matched by exact meta type: a single leave, a list of leaves, or a list of
    // reviews. Anything else is printed as compact JSON.
    QStringList parts;
    if (result.metaType() == QMetaType::fromType<std::shared_ptr<SPWLeaveInfo>>()) {
        const auto info = result.value<std::shared_ptr<SPWLeaveInfo>>();
        // An absent leave id prints as empty, so the summary still has its three parts.
        return QStringLiteral("leave %1 %2").arg(info->leaveID().value_or(""), info->type());
    }
    if (result.metaType() == QMetaType::fromType<Leaves>()) {
        for (const auto& info : result.value<Leaves>())
            parts << info->leaveID().value_or("");
        // An empty list yields "leaves " with a trailing space, which the empty-page row expects.
        return QStringLiteral("leaves ") + parts.join(',');
    }
    if (result.metaType() == QMetaType::fromType<Reviews>()) {
        for (const auto& r : result.value<Reviews>())
            parts << r->reviewID().value_or("");
        return QStringLiteral("reviews ") + parts.join(',');
    }
    // The fallback expects a QJsonValue. Handlers that hand on raw data, like the last-month
    // statistics, land here.
    return QString::fromUtf8(Json::compact(result.value<QJsonValue>()));
}
} // namespace

class LeaveHandlersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each setup call maps to its method, path and parameters, or to its refusal text.
    void setups_data() {
        addSetupColumns();
        // The 750 ms fraction does not show in the sent startTime, which carries whole seconds
        // only.
        const auto start = utc(2016, 3, 1, 8, 0, 0, 750);
        const auto end = utc(2016, 3, 3, 0, 0, 0);

        accepted<SPWAskLeaveHandler>("ask sick leave with fever", "POST", "School/askForLeave",
                                     {{"uid", "12"},
                                      {"childId", "7"},
                                      {"startTime", "1456819200"},
                                      {"endTime", "1456963200"},
                                      {"reason", "发烧"},
                                      {"type", "1"},
                                      {"isFever", "0"}},
                                     [=](auto& h) {
                                         // Type 1 is sent as "1", and a false fever flag as "0".
                                         h.setType(1);
                                         h.setIsFever(false);
                                         h.setupAskLeave("12", "7", start, end, "发烧");
                                     });
        // With no setType the type goes out as "0", and setIsFever(true) sends "1".
        accepted<SPWAskLeaveHandler>("ask personal leave without fever", "POST",
                                     "School/askForLeave",
                                     {{"uid", "12"},
                                      {"childId", "7"},
                                      {"startTime", "1456819200"},
                                      {"endTime", "1456963200"},
                                      {"reason", "事"},
                                      {"type", "0"},
                                      {"isFever", "1"}},
                                     [=](auto& h) {
                                         h.setIsFever(true);
                                         h.setupAskLeave("12", "7", start, end, "事");
                                     });
        // Half a second before 1970: the fraction is cut off toward zero.
        accepted<SPWAskLeaveHandler>(
            "ask leave cuts the fraction toward zero", "POST", "School/askForLeave",
            {{"uid", "12"},
             {"childId", "7"},
             {"startTime", "0"},
             {"endTime", "1456963200"},
             {"reason", "事"},
             {"type", "0"},
             {"isFever", "0"}},
            [=](auto& h) {
                // 500 ms before the epoch is sent as "0": cut toward zero, not floored to -1.
                h.setupAskLeave("12", "7", utc(1969, 12, 31, 23, 59, 59, 500), end, "事");
            });
        // A missing end refuses the request. The text lists every argument, with end left empty.
        refused<SPWAskLeaveHandler>(
            "ask leave without end",
            "param wrong:uid:12,childID:7,reason:发烧,start:2016-03-01 08:00:00 "
            "+0000,end:",
            [=](auto& h) { h.setupAskLeave("12", "7", start, std::nullopt, "发烧"); });
        // An empty reason and a nil child both appear as empty fields in one refusal text.
        refused<SPWAskLeaveHandler>(
            "ask leave empty reason",
            "param wrong:uid:12,childID:,reason:,start:2016-03-01 08:00:00 +0000,"
            "end:2016-03-03 00:00:00 +0000",
            [=](auto& h) { h.setupAskLeave("12", none, start, end, ""); });

        accepted<SPWGetLeaveInfoHandler>("leave info", "GET", "comment/getLeaveInfo",
                                         {{"id", "31"}},
                                         [](auto& h) { h.setupGetLeaveInfo("31"); });
        refused<SPWGetLeaveInfoHandler>(
            "leave info nil", "leaveID wrong:", [](auto& h) { h.setupGetLeaveInfo(none); });
        accepted<SPWReadLeaveHandler>("read leave", "POST", "school/ReadLeaveRecord",
                                      {{"uid", "12"}, {"recordId", "31"}},
                                      [](auto& h) { h.setupReadLeave("12", "31"); });
        // This refusal text separates its fields with a space rather than a comma.
        refused<SPWReadLeaveHandler>("read leave without uid", "param wrong:uid: recordID:31",
                                     [](auto& h) { h.setupReadLeave("", "31"); });

        // Any page number is accepted here, even -5. Only the page size is checked, as the next
        // row shows.
        accepted<SPWLeaveRecordHandler>(
            "class leaves any page", "GET", "School/GetLeaveRecords",
            {{"classId", "3"}, {"page", "-5"}, {"pageCount", "20"}},
            [](auto& h) { h.setupGetLeaveRecordsWithClassID("3", -5, 20); });
        // A page size of 0 is refused, while the page 1 that came with it was acceptable.
        refused<SPWLeaveRecordHandler>(
            "class leaves page of no rows", "cid wrong:3,page:1,pageCount:0",
            [](auto& h) { h.setupGetLeaveRecordsWithClassID("3", 1, 0); });
        refused<SPWLeaveRecordHandler>(
            "class leaves empty class", "cid wrong:,page:1,pageCount:20",
            [](auto& h) { h.setupGetLeaveRecordsWithClassID("", 1, 20); });
        // Page 0 is accepted for a child's leave list.
        accepted<SPWLeaveRecordHandler>(
            "child leaves", "GET", "child/getLeaveList",
            {{"childId", "7"}, {"page", "0"}, {"pageCount", "20"}},
            [](auto& h) { h.setupGetLeaveListWithChildID("7", 0, 20); });
        refused<SPWLeaveRecordHandler>(
            "child leaves nil child", "childID wrong:,page:1,pageCount:20",
            [](auto& h) { h.setupGetLeaveListWithChildID(none, 1, 20); });
        // The leave-record handler also serves today's leaves on a school path. A separate handler
        // serves the class path further down.
        accepted<SPWLeaveRecordHandler>("school path of today's leaves", "GET",
                                        "school/getTodaySubmitLeaveRecords", {{"classId", "3"}},
                                        [](auto& h) { h.setupGetTodaySubmitLeaveRecord("3"); });
        refused<SPWLeaveRecordHandler>("school path of today's leaves empty", "cid wrong:",
                                       [](auto& h) { h.setupGetTodaySubmitLeaveRecord(""); });

        const QVariantMap zeros{
            {"schoolId", "0"}, {"sortBy", "0"}, {"date", "0"}, {"page", "0"}, {"pageCount", "0"}};
        // All zeros are accepted: school 0, sort 0, date 0, page 0 and page size 0.
        accepted<SPWGetLeaveRecordSortHandler>("school leaves zeros", "GET",
                                               "School/GetLeaveRecordsBySchoolId", zeros,
                                               [](auto& h) { h.setupSchoolId(0, 0, 0, 0, 0); });
        accepted<SPWGetLeaveRecordSortHandler>(
            "school leaves", "GET", "School/GetLeaveRecordsBySchoolId",
            {{"schoolId", "9"},
             {"sortBy", "3"},
             {"date", "1765641600"},
             {"page", "2"},
             {"pageCount", "20"}},
            [](auto& h) { h.setupSchoolId(9, 3, 1765641600, 2, 20); });
        // A page of -1 is refused. The refusal text shows school id, page and page size, but not
        // sort or date.
        refused<SPWGetLeaveRecordSortHandler>("school leaves negative page",
                                              "schoolId wrong:9,page:-1,pageCount:20",
                                              [](auto& h) { h.setupSchoolId(9, 1, 0, -1, 20); });
        accepted<SPWGetTodayLeaveRequestHandler>(
            "today's leaves", "GET", "class/getTodaySubmitLeaveRecords", {{"classId", "3"}},
            [](auto& h) { h.setupGetTodayLeavesRequest("3"); });
        refused<SPWGetTodayLeaveRequestHandler>(
            "today's leaves nil",
            "classID wrong:", [](auto& h) { h.setupGetTodayLeavesRequest(none); });

        // Without setSugestion the suggestion key is left out. A rating of -1 is still sent as it
        // is.
        accepted<SPWPostReviewHandler>("review without suggestion", "POST", "School/sendEvaluation",
                                       {{"uid", "12"},
                                        {"childId", "7"},
                                        {"teacherRating", "5"},
                                        {"mealRating", "4"},
                                        {"schoolBusRating", "-1"}},
                                       [](auto& h) { h.setupWithPostReview("12", "7", 5, 4, -1); });
        // An empty suggestion that was set explicitly is sent as an empty field.
        accepted<SPWPostReviewHandler>("review empty suggestion is sent", "POST",
                                       "School/sendEvaluation",
                                       {{"uid", "12"},
                                        {"childId", "7"},
                                        {"teacherRating", "5"},
                                        {"mealRating", "4"},
                                        {"schoolBusRating", "3"},
                                        {"suggestion", ""}},
                                       [](auto& h) {
                                           h.setSugestion("");
                                           h.setupWithPostReview("12", "7", 5, 4, 3);
                                       });
        // The refusal lists only uid and child, not the ratings.
        refused<SPWPostReviewHandler>("review without child", "param wrong:uid:12,childID:",
                                      [](auto& h) { h.setupWithPostReview("12", none, 5, 4, 3); });

        accepted<SPWReviewListHandler>("class reviews", "GET", "school/GetEvaluationByClassId",
                                       {{"classId", "3"}, {"page", "0"}, {"pageCount", "20"}},
                                       [](auto& h) { h.setupGetReviewsWithClassID("3", 0, 20); });
        // Unlike the class leave records, class reviews refuse a negative page.
        refused<SPWReviewListHandler>("class reviews negative page",
                                      "cid wrong:3,page:-1,pageCount:20",
                                      [](auto& h) { h.setupGetReviewsWithClassID("3", -1, 20); });
        // A page size of 0 is refused too.
        refused<SPWReviewListHandler>("class reviews page of no rows",
                                      "cid wrong:3,page:0,pageCount:0",
                                      [](auto& h) { h.setupGetReviewsWithClassID("3", 0, 0); });
        accepted<SPWReviewsOfParentHandler>(
            "parent's reviews", "GET", "School/GetEvaluationListByParentId",
            {{"targetUid", "12"}, {"page", "1"}, {"pageCount", "20"}},
            [](auto& h) { h.setupReviewsOfParent("12", 1, 20); });
        // This refusal calls the page "index", and it is refused here for the empty parent, not
        // for page 0.
        refused<SPWReviewsOfParentHandler>("parent's reviews without parent",
                                           "parentID wrong:,index:0,pageCount:20",
                                           [](auto& h) { h.setupReviewsOfParent("", 0, 20); });
        accepted<SPWEvaluationBySchoolHandler>("school reviews zeros", "GET",
                                               "school/GetEvaluationBySchoolId", zeros,
                                               [](auto& h) { h.setupSchoolId(0, 0, 0, 0, 0); });
        // A negative page size is refused for school reviews, even though school 0 with all zeros
        // was accepted.
        refused<SPWEvaluationBySchoolHandler>(
            "school reviews negative page count", "schoolId wrong:9,page:0,pageCount:-1",
            [](auto& h) { h.setupSchoolId(9, 2, 1764518400, 0, -1); });

        accepted<SPWReplyReviewHandler>(
            "reply", "POST", "master/ReplyParentEvaluation",
            {{"eid", "55"}, {"content", "谢谢"}, {"uid", "1"}},
            [](auto& h) { h.setupGetReplyWithReviewID("55", "谢谢", "1"); });
        // An empty review id is refused. The text puts uid and content first.
        refused<SPWReplyReviewHandler>("reply without review",
                                       "uid wrong:1,content:谢谢,reviewID:", [](auto& h) {
                                           h.setupGetReplyWithReviewID("", "谢谢", "1");
                                       });
        accepted<SPWGetLastMonthReviewHandler>("last month", "GET", "class/getCommentStatistics",
                                               {{"classId", "3"}},
                                               [](auto& h) { h.setupGetLastMonthReviews("3"); });
        refused<SPWGetLastMonthReviewHandler>(
            "last month nil", "classID wrong:", [](auto& h) { h.setupGetLastMonthReviews(none); });
    }
    void setups() { verifySetupRow(); }

    // Data steps over the real transport. Data of the wrong kind is invalid data, never an
    // empty result.
    void dataSteps_data() {
        // "invalid" rows expect a result of the wrong data kind to be reported as invalid, never
        // as an empty result.
        addDataStepColumns(); // result: summary() of the result, or "invalid"
        const auto info = make<SPWGetLeaveInfoHandler>([](auto& h) { h.setupGetLeaveInfo("31"); });
        const auto classLeaves = make<SPWLeaveRecordHandler>(
            [](auto& h) { h.setupGetLeaveRecordsWithClassID("3", 1, 20); });
        const auto childLeaves = make<SPWLeaveRecordHandler>(
            [](auto& h) { h.setupGetLeaveListWithChildID("7", 1, 20); });
        const auto schoolLeaves =
            make<SPWGetLeaveRecordSortHandler>([](auto& h) { h.setupSchoolId(9, 1, 0, 1, 20); });
        const auto todayLeaves = make<SPWGetTodayLeaveRequestHandler>(
            [](auto& h) { h.setupGetTodayLeavesRequest("3"); });
        const auto classReviews =
            make<SPWReviewListHandler>([](auto& h) { h.setupGetReviewsWithClassID("3", 0, 20); });
        const auto parentReviews =
            make<SPWReviewsOfParentHandler>([](auto& h) { h.setupReviewsOfParent("12", 0, 20); });
        const auto schoolReviews =
            make<SPWEvaluationBySchoolHandler>([](auto& h) { h.setupSchoolId(9, 1, 0, 0, 20); });
        // Two leaves in descending id order. The list rows expect "31,30", the server's order
        // kept.
        const QJsonArray twoLeaves{leave("31", "0"), leave("30", "1")};
        QJsonObject badSid = leave("29", "0");
        // sid becomes the text "3" instead of the number 3.
        badSid["sid"] = "3";
        QJsonObject numericRating = review("54");
        // mealRating becomes the number 4.5 instead of the text "4.5".
        numericRating["mealRating"] = 4.5;

        // A single leave object is parsed. The summary shows its id and type() text rather than
        // the raw type code "0".
        QTest::newRow("leave detail") << info << QByteArray("GET") << "/api/comment/getLeaveInfo"
                                      << QJsonValue(leave("31", "0")) << "leave 31 事假";
        // A list given where one leave is expected is invalid, even though it holds a valid leave.
        QTest::newRow("leave detail given a list")
            << info << QByteArray("GET") << "/api/comment/getLeaveInfo"
            << QJsonValue(QJsonArray{leave("31", "0")}) << "invalid";
        QTest::newRow("leave detail given a text")
            << info << QByteArray("GET") << "/api/comment/getLeaveInfo" << QJsonValue("31")
            << "invalid";
        QTest::newRow("class leaves keep the server's order")
            << classLeaves << QByteArray("GET") << "/api/School/GetLeaveRecords"
            << QJsonValue(twoLeaves) << "leaves 31,30";
        // An empty array is a valid empty page, summarized as "leaves " with nothing after it.
        QTest::newRow("class leaves empty page")
            << classLeaves << QByteArray("GET") << "/api/School/GetLeaveRecords"
            << QJsonValue(QJsonArray()) << "leaves ";
        QTest::newRow("class leaves given an object")
            << classLeaves << QByteArray("GET") << "/api/School/GetLeaveRecords"
            << QJsonValue(leave("31", "0")) << "invalid";
        // The text "[]" is a JSON string, not an array, so the page is invalid.
        QTest::newRow("child leaves given a text")
            << childLeaves << QByteArray("GET") << "/api/child/getLeaveList" << QJsonValue("[]")
            << "invalid";
        QTest::newRow("child leaves")
            << childLeaves << QByteArray("GET") << "/api/child/getLeaveList"
            << QJsonValue(twoLeaves) << "leaves 31,30";
        // One leave whose sid has the wrong kind makes the whole page invalid, not just that
        // entry.
        QTest::newRow("school leaves, one bad leave fails the page")
            << schoolLeaves << QByteArray("GET") << "/api/School/GetLeaveRecordsBySchoolId"
            << QJsonValue(QJsonArray{leave("31", "0"), badSid}) << "invalid";
        QTest::newRow("school leaves")
            << schoolLeaves << QByteArray("GET") << "/api/School/GetLeaveRecordsBySchoolId"
            << QJsonValue(twoLeaves) << "leaves 31,30";
        QTest::newRow("today's leaves")
            << todayLeaves << QByteArray("GET") << "/api/class/getTodaySubmitLeaveRecords"
            << QJsonValue(twoLeaves) << "leaves 31,30";
        // The school path through the leave-record handler parses the same list as the class path.
        QTest::newRow("today's leaves by the school path")
            << make<SPWLeaveRecordHandler>([](auto& h) { h.setupGetTodaySubmitLeaveRecord("3"); })
            << QByteArray("GET") << "/api/school/getTodaySubmitLeaveRecords"
            << QJsonValue(twoLeaves) << "leaves 31,30";
        // An empty object where a list is expected is invalid, not an empty page.
        QTest::newRow("today's leaves given an object")
            << todayLeaves << QByteArray("GET") << "/api/class/getTodaySubmitLeaveRecords"
            << QJsonValue(QJsonObject()) << "invalid";
        QTest::newRow("class reviews")
            << classReviews << QByteArray("GET") << "/api/school/GetEvaluationByClassId"
            << QJsonValue(QJsonArray{review("55"), review("54")}) << "reviews 55,54";
        // One numeric mealRating makes the whole review page invalid.
        QTest::newRow("class reviews, a numeric rating fails the page")
            << classReviews << QByteArray("GET") << "/api/school/GetEvaluationByClassId"
            << QJsonValue(QJsonArray{review("55"), numericRating}) << "invalid";
        QTest::newRow("parent's reviews")
            << parentReviews << QByteArray("GET") << "/api/School/GetEvaluationListByParentId"
            << QJsonValue(QJsonArray{review("55")}) << "reviews 55";
        QTest::newRow("parent's reviews given an object")
            << parentReviews << QByteArray("GET") << "/api/School/GetEvaluationListByParentId"
            << QJsonValue(review("55")) << "invalid";
        QTest::newRow("school reviews")
            << schoolReviews << QByteArray("GET") << "/api/school/GetEvaluationBySchoolId"
            << QJsonValue(QJsonArray{review("55")}) << "reviews 55";
        QTest::newRow("school reviews given a text")
            << schoolReviews << QByteArray("GET") << "/api/school/GetEvaluationBySchoolId"
            << QJsonValue("none") << "invalid";
        QTest::newRow("last month hands data on")
            << make<SPWGetLastMonthReviewHandler>([](auto& h) { h.setupGetLastMonthReviews("3"); })
            << QByteArray("GET") << "/api/class/getCommentStatistics"
            << QJsonValue(QJsonObject{{"month", "11"}, {"count", "18"}})
            << R"({"count":"18","month":"11"})";
    }
    void dataSteps() {
        QFETCH(QString, result);
        FixtureEnvironment world;
        // summary turns the handed-on QVariant into the row's expected text.
        verifyDataStepOutcome(sendDataStepRow(world.server()), result, summary);
    }

    // Free text reaches the server as typed, whatever characters a form or query gives meaning.
    void freeTextArrivesUnchanged_data() {
        addEncodingColumns();
        // Plus, ampersand, equals, percent, question mark and hash all carry meaning in form or
        // query encoding.
        const QString text = "a+b & c=d 100% 发烧 ?#";
        QTest::newRow("leave reason") << make<SPWAskLeaveHandler>([=](auto& h) {
            // Only reason and childId are listed for this row. The two times just need to be valid
            // for the request to be built.
            h.setupAskLeave("12", "7", utc(2016, 3, 1, 8, 0, 0), utc(2016, 3, 2, 8, 0, 0), text);
        }) << QByteArray("POST") << "/api/School/askForLeave"
                                      << QVariantMap{{"reason", text}, {"childId", "7"}};
        QTest::newRow("review suggestion") << make<SPWPostReviewHandler>([=](auto& h) {
            h.setSugestion(text);
            h.setupWithPostReview("12", "7", 5, 5, 5);
        }) << QByteArray("POST") << "/api/School/sendEvaluation"
                                           << QVariantMap{{"suggestion", text}};
        QTest::newRow("director's reply") << make<SPWReplyReviewHandler>([=](auto& h) {
            // The review id "5+5" checks that a plus in an id field is kept, not decoded as a
            // space.
            h.setupGetReplyWithReviewID("5+5", text, "1");
        }) << QByteArray("POST") << "/api/master/ReplyParentEvaluation"
                                          << QVariantMap{{"content", text}, {"eid", "5+5"}};
        QTest::newRow("query") << make<SPWGetLastMonthReviewHandler>([=](auto& h) {
            // The free text goes in as a class id, so it travels in a GET query rather than a form
            // body.
            h.setupGetLastMonthReviews(text);
        }) << QByteArray("GET") << "/api/class/getCommentStatistics"
                               << QVariantMap{{"classId", text}};
    }
    void freeTextArrivesUnchanged() {
        FixtureEnvironment world;
        // One fixture environment per row. The row's expected fields are compared against what the
        // server received.
        verifyEncodingRow(world.server());
    }
};

QTEST_GUILESS_MAIN(LeaveHandlersTest)
#include "tst_leavehandlers.moc"
