/*
 * Checks the school and class administration handlers. setups_data lists each setup call with the
 * method, path and parameters it must produce, or the refusal text for rejected input. schoolInfo
 * sends SPWGetSchoolInfoHandler's step through the fixture server with replies of varied shape,
 * and reduces each mapped SPWSchoolInfo to "name:count". classListIsWrittenJson calls
 * SPWCreateClassHandler::classListText directly. freeTextArrivesUnchanged checks that text
 * containing form-significant characters reaches the server as typed. The namespace helpers build
 * the JSON replies and SPWClassInfo inputs that these tests share.
 */
#include "models/SPWClassInfo.h"
#include "models/SPWSchoolInfo.h"
#include "models/handlers/SPWBusScheduleHandler.h"
#include "models/handlers/SPWChangeSchoolImgHandler.h"
#include "models/handlers/SPWClassInfoHandler.h"
#include "models/handlers/SPWCreateClassHandler.h"
#include "models/handlers/SPWDeleteTeacherHandler.h"
#include "models/handlers/SPWEditClassHandler.h"
#include "models/handlers/SPWEditClassInfoHandler.h"
#include "models/handlers/SPWGetClassScheduleHandler.h"
#include "models/handlers/SPWGetPushMessageHandler.h"
#include "models/handlers/SPWGetSchoolInfoHandler.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureEnvironment.h"
#include "support/HandlerTables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace HandlerTables;

namespace {
// Stands for a missing value. Some setups refuse it, while the school picture and create-classes
// setups leave the parameter out instead.
const OptionalString none;

// childCount is a parameter so that a row can pass it as a number instead of a string. All other
// fields keep the types used in the accepted "two classes" row.
QJsonObject classBrief(const QString& id, const QJsonValue& childCount) {
    return QJsonObject{{"classId", id},        {"schoolId", "9"},          {"className", "大一班"},
                       {"classGrade", "2024"}, {"childCount", childCount}, {"boyCount", "9"},
                       {"attendanceRate", 95}, {"auditStatus", 1}};
}

// Places the classes under the "class" key. The name 阳光幼儿园 is what a successful mapping must
// report.
QJsonObject school(const QJsonArray& classes) {
    return QJsonObject{{"schoolName", "阳光幼儿园"},
                       {"PhoneNum", "010-1"},
                       {"isOpen", "1"},
                       {"sickLeaveCount", 2},
                       {"teacherCount", "6"},
                       {"create_at", "86400"},
                       {"class", classes}};
}

// An id of none marks a class not yet created, which classListText writes without a classId key.
std::shared_ptr<SPWClassInfo> classInfo(const OptionalString& id, const QString& name,
                                        const QString& grade) {
    auto info = std::make_shared<SPWClassInfo>();
    info->setClassID(id);
    info->setName(name);
    info->setGrade(grade);
    return info;
}
} // namespace

class AdminHandlersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each setup call maps to its method, path and parameters, or to its refusal text.
    void setups_data() {
        addSetupColumns();

        // sortBy is sent as its decimal text.
        accepted<SPWGetSchoolInfoHandler>("school info", "GET", "school/GetSchoolInfo",
                                          {{"uid", "12"}, {"sortBy", "3"}},
                                          [](auto& h) { h.setupGetSchoolInfoWithuid("12", 3); });
        refused<SPWGetSchoolInfoHandler>("school info without uid", "uid wrong:", [](auto& h) {
            h.setupGetSchoolInfoWithuid(none, 0);
        });
        accepted<SPWChangeSchoolImgHandler>(
            "school picture", "GET", "school/changeSchoolImg",
            {{"schoolImg", "https://img.example/a.png"}},
            [](auto& h) { h.setUpChangeSchoolImg("https://img.example/a.png"); });
        // A missing picture is not refused; the parameter is left out, leaving the expected map
        // empty.
        accepted<SPWChangeSchoolImgHandler>("school picture missing is left out", "GET",
                                            "school/changeSchoolImg", {},
                                            [](auto& h) { h.setUpChangeSchoolImg(none); });
        // A negative page becomes index 0, and a negative size becomes pageCount 20.
        accepted<SPWGetPushMessageHandler>("messages negative page and size", "GET",
                                           "common/GetPushMessageList",
                                           {{"index", "0"}, {"pageCount", "20"}},
                                           [](auto& h) { h.setupGetMessageWithPage(-1, -5); });
        // A size of 0 is not replaced by 20, and page 2 is sent as it is.
        accepted<SPWGetPushMessageHandler>(
            "messages size 0 stays", "GET", "common/GetPushMessageList",
            {{"index", "2"}, {"pageCount", "0"}}, [](auto& h) { h.setupGetMessageWithPage(2, 0); });
        accepted<SPWClassInfoHandler>("class info", "GET", "class/getClassInfo", {{"classId", "7"}},
                                      [](auto& h) { h.setupGetClassInfo("7"); });
        refused<SPWClassInfoHandler>("class info empty id",
                                     "classid wrong:", [](auto& h) { h.setupGetClassInfo(""); });
        // Every 级 in the grade is dropped, so "2024级级" becomes "2024"; the class name is
        // untouched.
        accepted<SPWCreateClassHandler>(
            "create class drops every 级", "POST", "school/CreateClass",
            {{"uid", "12"}, {"className", "大一班"}, {"classGrade", "2024"}},
            [](auto& h) { h.setupCreateClassWithuid("12", "大一班", "2024级级"); });
        // A grade that is only 级 becomes "" and is still accepted and sent.
        accepted<SPWCreateClassHandler>(
            "create class grade only 级", "POST", "school/CreateClass",
            {{"uid", "12"}, {"className", "大一班"}, {"classGrade", ""}},
            [](auto& h) { h.setupCreateClassWithuid("12", "大一班", "级"); });
        refused<SPWCreateClassHandler>("create class without grade",
                                       "param wrong:uid:12,name:大一班,grade:", [](auto& h) {
                                           h.setupCreateClassWithuid("12", "大一班", none);
                                       });
        // The refusal text shows the grade before stripping, as "2024级".
        refused<SPWCreateClassHandler>(
            "create class empty name", "param wrong:uid:12,name:,grade:2024级",
            [](auto& h) { h.setupCreateClassWithuid("12", "", "2024级"); });
        // The array comes first and the uid second, and each lands in its own parameter. The array
        // text is sent as given.
        accepted<SPWCreateClassHandler>(
            "create classes keeps its arguments apart", "POST", "school/CreateClasses",
            {{"uid", "12"}, {"classes", "[\n]"}},
            [](auto& h) { h.SetupCreateClassesWithArray("[\n]", "12"); });
        // Neither an empty array nor a missing uid is refused; the uid parameter is simply
        // omitted.
        accepted<SPWCreateClassHandler>("create classes checks nothing", "POST",
                                        "school/CreateClasses", {{"classes", ""}},
                                        [](auto& h) { h.SetupCreateClassesWithArray("", none); });
        // Delete and graduate share one handler type but use different paths. Each refuses a
        // missing or empty class ID.
        accepted<SPWEditClassHandler>("delete class", "POST", "class/deleteClass",
                                      {{"classId", "7"}},
                                      [](auto& h) { h.setupWithDeleteClass("7"); });
        refused<SPWEditClassHandler>(
            "delete class nil", "classID wrong:", [](auto& h) { h.setupWithDeleteClass(none); });
        accepted<SPWEditClassHandler>("graduate class", "POST", "school/graduation",
                                      {{"classId", "7"}},
                                      [](auto& h) { h.setUpGraduateClass("7"); });
        refused<SPWEditClassHandler>("graduate class empty",
                                     "classID wrong:", [](auto& h) { h.setUpGraduateClass(""); });
        accepted<SPWGetClassScheduleHandler>("timetable", "GET", "School/getClassSchedule",
                                             {{"uid", "12"}, {"classId", "7"}},
                                             [](auto& h) { h.setupGetClassSchedule("12", "7"); });
        refused<SPWGetClassScheduleHandler>(
            "timetable without class",
            "param wrong:uid:12,classID:", [](auto& h) { h.setupGetClassSchedule("12", none); });
        accepted<SPWBusScheduleHandler>("bus", "GET", "school/GetSchoolBusSchedule",
                                        {{"schoolId", "9"}},
                                        [](auto& h) { h.setupGetBusSchedule("9"); });
        refused<SPWBusScheduleHandler>(
            "bus empty school", "schoolID wrong:", [](auto& h) { h.setupGetBusSchedule(""); });
        // Editing keeps 级 in the grade, unlike creating.
        accepted<SPWEditClassInfoHandler>(
            "edit class keeps 级", "POST", "school/EditClassInfo",
            {{"uid", "12"}, {"classId", "7"}, {"className", "大二班"}, {"classGrade", "2023级"}},
            [](auto& h) { h.setupEditClassInfoWithUID("12", "7", "大二班", "2023级"); });
        // Here the refusal text joins uid and class ID with a space rather than a comma.
        refused<SPWEditClassInfoHandler>(
            "edit class empty name", "param wrong:uid:12 cid:7,name:,grade:2023级",
            [](auto& h) { h.setupEditClassInfoWithUID("12", "7", "", "2023级"); });
        // The delete setup posts to agreeClassTeacher, with the teacher under teacherID.
        accepted<SPWDeleteTeacherHandler>("delete teacher", "POST", "school/agreeClassTeacher",
                                          {{"uid", "12"}, {"teacherID", "30"}},
                                          [](auto& h) { h.setupDeleteTeacher("12", "30"); });
        refused<SPWDeleteTeacherHandler>(
            "delete teacher without teacher",
            "param wrong:uid:12,teacherID:", [](auto& h) { h.setupDeleteTeacher("12", none); });
    }
    void setups() { verifySetupRow(); }

    // The school reply is the one data step of this group that maps; every class must map too.
    void schoolInfo_data() {
        addDataStepColumns(); // result: "<school name>:<number of classes>", or "invalid"
        // Every row uses the same setup, so only the reply's data differs from row to row.
        auto build =
            make<SPWGetSchoolInfoHandler>([](auto& h) { h.setupGetSchoolInfoWithuid("12", 0); });
        const QByteArray get("GET");
        const QString route("/api/school/GetSchoolInfo");
        QTest::newRow("two classes")
            << build << get << route
            << QJsonValue(school({classBrief("7", "20"), classBrief("8", "18")})) << "阳光幼儿园:2";
        QTest::newRow("no classes")
            << build << get << route << QJsonValue(school({})) << "阳光幼儿园:0";
        // One numeric childCount makes the whole reply invalid, not just that class.
        QTest::newRow("one class with a numeric child count")
            << build << get << route
            << QJsonValue(school({classBrief("7", "20"), classBrief("8", 18)})) << "invalid";
        // The data must be an object; a list, a string or an undefined value each give "invalid".
        QTest::newRow("school as a list")
            << build << get << route << QJsonValue(QJsonArray{school({})}) << "invalid";
        QTest::newRow("school as a text")
            << build << get << route << QJsonValue("阳光幼儿园") << "invalid";
        QTest::newRow("no data") << build << get << route << QJsonValue(QJsonValue::Undefined)
                                 << "invalid";
    }
    void schoolInfo() {
        QFETCH(QString, result);
        FixtureEnvironment world;
        // Reduces the result to "name:count". It uses "?" for a missing name, -1 for a missing
        // class list, and "no school" for a null pointer, so each broken shape differs from any
        // real count.
        verifyDataStepOutcome(sendDataStepRow(world.server()), result, [](const QVariant& r) {
            const auto info = r.value<std::shared_ptr<SPWSchoolInfo>>();
            return info ? QString("%1:%2")
                              .arg(info->name().value_or("?"))
                              .arg(info->classList() ? info->classList()->size() : -1)
                        : QString("no school");
        });
    }

    // The class list is written by the JSON writer, new classes first, whatever the names hold.
    void classListIsWrittenJson() {
        // Holds quotes, an ampersand, plus, equals and a backslash, each of which needs escaping
        // in JSON or in form text.
        const QString tricky = "大\"一\"班 & a+b=c\\";
        // The first argument holds the new classes and the second the existing ones.
        const QString text = SPWCreateClassHandler::classListText(
            {classInfo(none, tricky, "2025级")}, {classInfo("7", "中一班", "2024级")});
        QVERIFY(text.contains('\n')); // indented
        // The new class has no classId key, while the existing class keeps "7".
        const QJsonArray expected{
            QJsonObject{{"className", tricky}, {"classGrade", "2025级"}},
            QJsonObject{{"className", "中一班"}, {"classGrade", "2024级"}, {"classId", "7"}}};
        // Comparing parsed arrays ignores key order and whitespace, while still proving that the
        // text is valid JSON.
        QCOMPARE(QJsonDocument::fromJson(text.toUtf8()).array(), expected);
    }

    // Free text reaches the server as typed, whatever characters a form gives meaning.
    void freeTextArrivesUnchanged_data() {
        // Expects the handler factory, the method, the route, and the fields the server must
        // decode.
        addEncodingColumns();
        // Contains +, &, =, %, ? and #, each of which has meaning in URL-encoded forms.
        const QString text = "大一班 a+b & c=d 100% ?#";
        const QString list = SPWCreateClassHandler::classListText(
            {classInfo(none, text, "2025级")}, {classInfo("7", "中\"一\"班", "2024级")});
        // The class name arrives unchanged, while the grade still loses its 级.
        QTest::newRow("class name") << make<SPWCreateClassHandler>([=](auto& h) {
            h.setupCreateClassWithuid("12", text, "2025级");
        }) << QByteArray("POST") << "/api/school/CreateClass"
                                    << QVariantMap{{"className", text}, {"classGrade", "2025"}};
        // The list is itself JSON with escaped quotes, and it must arrive as the same text.
        QTest::newRow("class list") << make<SPWCreateClassHandler>([=](auto& h) {
            h.SetupCreateClassesWithArray(list, "12");
        }) << QByteArray("POST") << "/api/school/CreateClasses"
                                    << QVariantMap{{"classes", list}, {"uid", "12"}};
        QTest::newRow("single class edit")
            << make<SPWEditClassInfoHandler>(
                   [=](auto& h) { h.setupEditClassInfoWithUID("12", "7", text, "2023级"); })
            << QByteArray("POST") << "/api/school/EditClassInfo"
            << QVariantMap{
                   {"uid", "12"}, {"classId", "7"}, {"className", text}, {"classGrade", "2023级"}};
        // This row has only plain IDs, checking that its fields arrive as set.
        QTest::newRow("teacher answer")
            << make<SPWDeleteTeacherHandler>([](auto& h) { h.setupDeleteTeacher("12", "30"); })
            << QByteArray("POST") << "/api/school/agreeClassTeacher"
            << QVariantMap{{"uid", "12"}, {"teacherID", "30"}};
    }
    void freeTextArrivesUnchanged() {
        FixtureEnvironment world;
        // Sends the row's handler to the fixture server and compares the decoded fields with the
        // expected map.
        verifyEncodingRow(world.server());
    }
};

QTEST_GUILESS_MAIN(AdminHandlersTest)
#include "tst_adminhandlers.moc"
