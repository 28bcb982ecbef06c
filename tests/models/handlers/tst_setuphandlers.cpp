/*
 * Runs the school-setup and onboarding request handlers through Qt Test data-driven slots. The
 * setups rows check, without any network, that each handler's setup call produces the expected
 * method, path and parameters, or a refusal text. The userSteps, classList and lists rows build a
 * handler, send it to a FixtureEnvironment server that holds one canned reply, and check what the
 * completion receives. userSteps also checks the SPWSession user, both in memory and in its cached
 * file. freeText checks that typed text reaches the server's form or query unchanged.
 */
#include "models/SPWClassInfo.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWBusScheduleHandler.h"
#include "models/handlers/SPWConfirmInvitationHandler.h"
#include "models/handlers/SPWConnectChildHandler.h"
#include "models/handlers/SPWCreateSchoolHandler.h"
#include "models/handlers/SPWEditSchoolHandler.h"
#include "models/handlers/SPWGetChildParentRelationHandler.h"
#include "models/handlers/SPWGetCityHandler.h"
#include "models/handlers/SPWGetClassListHandler.h"
#include "models/handlers/SPWGetClassScheduleHandler.h"
#include "models/handlers/SPWGetInviteCodeHandler.h"
#include "models/handlers/SPWGetPushMessageHandler.h"
#include "models/handlers/SPWGetTeacherInfoHandler.h"
#include "models/handlers/SPWJobListHandler.h"
#include "models/handlers/SPWSchoolContactsHandler.h"
#include "models/handlers/SPWSchoolIntroHandler.h"
#include "models/handlers/SPWUpdateTeacherStateHandler.h"
#include "models/handlers/SPWVerifyParentCodeHandler.h"
#include "models/handlers/SPWVerifyTeacherCodeHandler.h"
#include "platform/foundation/Json.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureEnvironment.h"
#include "support/HandlerTables.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace HandlerTables;

namespace {
// An absent argument, as opposed to an empty string. Several rows pass `none` and `""` side by
// side because the handlers treat the two differently, for example the join-family rows.
const OptionalString none;

// The class list as "id name grade school" per class, to compare whole lists in one line.
QString describeClasses(const QVariant& result) {
    // If the variant does not hold a list of SPWClassInfo pointers, value<>() yields an empty
    // list, so the description is the empty string, the same as a real empty list.
    QStringList rows;
    // Each missing optional field prints as "-". A class with id 32, name 小二班 and grade 2021 but
    // no school gives "32 小二班 2021 -".
    for (const auto& c : result.value<QList<std::shared_ptr<SPWClassInfo>>>())
        rows << QStringList{c->classID().value_or("-"), c->name().value_or("-"),
                            c->grade().value_or("-"), c->schoolID().value_or("-")}
                    .join(' ');
    // Classes are separated by ';' in list order, so two classes give "a;b" and a one-class list
    // has no separator.
    return rows.join(';');
}

// A director in the middle of the onboarding chain: no school yet, her own contact number.
QVariantMap director() {
    // The uid "12" matches the login that userSteps performs. Rows state the expected user as this
    // map with only the changed keys overlaid by with().
    return QVariantMap{{"uid", "12"},
                       {"identity", "0"},
                       {"name", "李园长"},
                       {"cellNumber", "13900000000"},
                       {"schoolID", "0"}};
}

// A parent user, identity "2", whose current child is `child`. The rows use "0" and "(null)" as
// the child values that a family code may replace.
QVariantMap parentWithChild(const QString& child) {
    return QVariantMap{{"uid", "12"}, {"identity", "2"}, {"nowChildID", child}};
}

// The map is taken by value, so the caller's map stays unchanged. Each key in changes is added or
// overwritten. A QVariant() value makes userSteps expect an invalid variant for that key in the
// archived user.
QVariantMap with(QVariantMap user, const QVariantMap& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        user.insert(it.key(), it.value());
    return user;
}
} // namespace

// A QObject so that QTest finds the private slots. For each `x_data` slot, QTest builds a table
// and then runs the matching `x` slot once per row.
class SetupHandlersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each setup call maps to its method, path and parameters, or to its refusal text.
    void setups_data() {
        // Declares the columns that the accepted<> and refused<> rows below fill in.
        addSetupColumns();

        // Even an empty name is sent as schoolName, and isOpen defaults to "0". The other fields,
        // never set, are left out of the request.
        accepted<SPWCreateSchoolHandler>("create school sends only what is set", "POST",
                                         "school/CreateSchoolInfo",
                                         {{"isOpen", "0"}, {"schoolName", ""}}, [](auto& h) {
                                             h.setSchoolName("");
                                             h.setupCreateSchool();
                                         });
        // Parameter keys do not always echo the setter names: setBusName goes out as
        // schoolBusManagerName, setCityID as cityId, setPhoneNum as PhoneNum, and setIsOpen(true)
        // as "1".
        accepted<SPWCreateSchoolHandler>("create school with every field", "POST",
                                         "school/CreateSchoolInfo",
                                         {{"isOpen", "1"},
                                          {"schoolName", "阳光幼儿园"},
                                          {"phoneAreaCode", "010"},
                                          {"PhoneNum", "88886666"},
                                          {"directorName", "李园长"},
                                          {"directorPhone", "13900000000"},
                                          {"financialName", "王会计"},
                                          {"financialPhone", "13900000001"},
                                          {"doctorName", "赵医生"},
                                          {"doctorPhone", "13900000002"},
                                          {"address", "花园路 1 号"},
                                          {"provinceId", "11"},
                                          {"cityId", "1101"},
                                          {"areaId", "110105"},
                                          {"schoolBusManagerName", "张师傅"},
                                          {"schoolBusManagerPhone", "13900000003"}},
                                         [](auto& h) {
                                             h.setSchoolName("阳光幼儿园");
                                             h.setPhoneAreaCode("010");
                                             h.setPhoneNum("88886666");
                                             h.setDirectorName("李园长");
                                             h.setDirectorPhone("13900000000");
                                             h.setFinancialName("王会计");
                                             h.setFinancialPhone("13900000001");
                                             h.setDoctorName("赵医生");
                                             h.setDoctorPhone("13900000002");
                                             h.setAddress("花园路 1 号");
                                             h.setProvinceId("11");
                                             h.setCityID("1101");
                                             h.setAreaId("110105");
                                             h.setBusName("张师傅");
                                             h.setBusPhone("13900000003");
                                             h.setIsOpen(true);
                                             h.setupCreateSchool();
                                         });
        // uid and schoolId come from the arguments of setupEditSchoolWithuid, not from setters.
        // The name goes out as "Name" and the city as "city". The empty address is still sent.
        accepted<SPWEditSchoolHandler>("edit school keys", "POST", "school/EditSchoolInfo",
                                       {{"uid", "12"},
                                        {"schoolId", "9"},
                                        {"Name", "阳光幼儿园"},
                                        {"address", ""},
                                        {"provinceId", "11"},
                                        {"city", "1101"},
                                        {"phoneAreaCode", "010"},
                                        {"PhoneNum", "88886666"},
                                        {"financialName", "王会计"},
                                        {"financialPhone", "1"},
                                        {"doctorName", "赵医生"},
                                        {"doctorPhone", "2"}},
                                       [](auto& h) {
                                           h.setSchoolName("阳光幼儿园");
                                           h.setAddress("");
                                           h.setProvinceID("11");
                                           h.setCityID("1101");
                                           h.setPhoneAreaCode("010");
                                           h.setPhoneNumber("88886666");
                                           h.setFinancialName("王会计");
                                           h.setFinancialPhone("1");
                                           h.setDoctorName("赵医生");
                                           h.setDoctorPhone("2");
                                           h.setupEditSchoolWithuid("12", "9");
                                       });
        // With no school, the refusal text reports the uid and leaves the schoolID slot empty.
        refused<SPWEditSchoolHandler>("edit school without school", "param wrong:uid:12,schoolID:",
                                      [](auto& h) { h.setupEditSchoolWithuid("12", none); });

        // Both of these requests carry no parameters.
        accepted<SPWSchoolIntroHandler>("school intro", "GET", "school/GetSchoolIntro", {},
                                        [](auto& h) { h.setupGetSchoolIntro(); });
        accepted<SPWGetCityHandler>("region list", "GET", "school/getCity", {},
                                    [](auto& h) { h.setupGetCityList(); });

        // The path begins with a capital "School". With no child set, no childId is sent.
        accepted<SPWGetInviteCodeHandler>("own invite code", "GET", "School/GetInviteCode", {},
                                          [](auto& h) { h.setupGetInviteCode(); });
        // An empty child id is treated like an unset one and is left out of the query.
        accepted<SPWGetInviteCodeHandler>("invite code empty child is none", "GET",
                                          "School/GetInviteCode", {}, [](auto& h) {
                                              h.setChildID("");
                                              h.setupGetInviteCode();
                                          });
        accepted<SPWGetInviteCodeHandler>("invite code for a child's relatives", "GET",
                                          "School/GetInviteCode", {{"childId", "5"}}, [](auto& h) {
                                              h.setChildID("5");
                                              h.setupGetInviteCode();
                                          });

        // On the parent handler, the class-code call goes to the class-teacher lookup, while the
        // family-code call goes to a separate parent route.
        accepted<SPWVerifyParentCodeHandler>("parent types class code", "GET",
                                             "school/GetClassTeacher", {{"inviteCode", "K123"}},
                                             [](auto& h) { h.setupVerifyTeacherCode("K123"); });
        accepted<SPWVerifyParentCodeHandler>("parent types family code", "GET",
                                             "parent/receiveParentInvite", {{"inviteCode", "F456"}},
                                             [](auto& h) { h.setupVerifyParentCode("F456"); });
        // An empty family code is refused before any request is built, and nothing follows "code
        // wrong:".
        refused<SPWVerifyParentCodeHandler>("parent family code empty", "code wrong:", [](auto& h) {
            h.setupVerifyParentCode("");
        });
        accepted<SPWVerifyTeacherCodeHandler>("teacher types director code", "GET",
                                              "school/GetSchoolName", {{"inviteCode", "S789"}},
                                              [](auto& h) { h.setupVerifyTeacherCode("S789"); });
        // An absent code is refused with the same text as an empty one.
        refused<SPWVerifyTeacherCodeHandler>(
            "teacher code nil", "code wrong:", [](auto& h) { h.setupVerifyTeacherCode(none); });

        // With no child, or an empty one, joining a class sends only the school and the class to
        // parent/ReceiveInvite.
        accepted<SPWConnectChildHandler>("join class without child", "POST", "parent/ReceiveInvite",
                                         {{"schoolId", "9"}, {"classId", "31"}}, [](auto& h) {
                                             h.setupConnectChildToSchool("9", "31", none);
                                         });
        accepted<SPWConnectChildHandler>("join class empty child", "POST", "parent/ReceiveInvite",
                                         {{"schoolId", "9"}, {"classId", "31"}}, [](auto& h) {
                                             h.setupConnectChildToSchool("9", "31", "");
                                         });
        // Once a child id is given, the same call switches to School/RebindClass and adds childId.
        accepted<SPWConnectChildHandler>(
            "move child to class", "POST", "School/RebindClass",
            {{"schoolId", "9"}, {"classId", "31"}, {"childId", "5"}},
            [](auto& h) { h.setupConnectChildToSchool("9", "31", "5"); });
        // A missing school is refused even though a class and a child are given. The text shows
        // the empty schoolID next to the class.
        refused<SPWConnectChildHandler>(
            "join class without school", "param wrong:schoolID:,classID:31",
            [](auto& h) { h.setupConnectChildToSchool(none, "31", "5"); });
        accepted<SPWConnectChildHandler>(
            "join family", "POST", "parent/ComfirmChildRelation",
            {{"inviteCode", "F456"}, {"relationId", "1"}, {"childId", "5"}},
            [](auto& h) { h.setupConnectChild("F456", "1", "5"); });
        // Unlike joining a class, an empty child here is sent as an empty childId. Only an absent
        // child is left out, as the next row shows.
        accepted<SPWConnectChildHandler>(
            "join family child unchecked", "POST", "parent/ComfirmChildRelation",
            {{"inviteCode", "F456"}, {"relationId", "1"}, {"childId", ""}},
            [](auto& h) { h.setupConnectChild("F456", "1", ""); });
        accepted<SPWConnectChildHandler>("join family nil child left out", "POST",
                                         "parent/ComfirmChildRelation",
                                         {{"inviteCode", "F456"}, {"relationId", "1"}},
                                         [](auto& h) { h.setupConnectChild("F456", "1", none); });
        // The refusal text reports both the empty invite code and the absent relation.
        refused<SPWConnectChildHandler>(
            "join family without relation",
            "param inviteCode:,relationId:", [](auto& h) { h.setupConnectChild("", none, "5"); });

        accepted<SPWGetChildParentRelationHandler>("bound relations", "GET", "Parent/getRelation",
                                                   {{"childId", "5"}},
                                                   [](auto& h) { h.setupChildId("5"); });
        // An absent child id is refused. The child id is otherwise sent unchanged.
        refused<SPWGetChildParentRelationHandler>(
            "bound relations nil", "childId wrong:", [](auto& h) { h.setupChildId(none); });

        accepted<SPWGetClassListHandler>("class list", "GET", "school/GetClasses",
                                         {{"schoolId", "9"}},
                                         [](auto& h) { h.setupGetClassList("9"); });
        // An empty school is refused here, not only an absent one.
        refused<SPWGetClassListHandler>(
            "class list empty school", "schoolID wrong:", [](auto& h) { h.setupGetClassList(""); });
        // The school id is checked but not sent: the request goes out with no parameters.
        accepted<SPWJobListHandler>("job list sends no school", "GET", "school/GetJobs", {},
                                    [](auto& h) { h.setupGetJobList("9"); });
        refused<SPWJobListHandler>("job list nil school",
                                   "schoolID wrong:", [](auto& h) { h.setupGetJobList(none); });

        // The teacher's confirmation is a GET. Its four setup arguments become uid, schoolId,
        // classId and subjectId in that order.
        accepted<SPWConfirmInvitationHandler>(
            "teacher joins", "GET", "school/ReceiveInvitation",
            {{"uid", "12"}, {"schoolId", "9"}, {"classId", "31"}, {"subjectId", "2"}},
            [](auto& h) { h.setupWithUID("12", "9", "31", "2"); });
        // The refusal text lists every argument, so the absent school and the empty subject both
        // show as blanks.
        refused<SPWConfirmInvitationHandler>("teacher joins without job",
                                             "uid wrong:12,sid:,cid:31,subject:", [](auto& h) {
                                                 h.setupWithUID("12", none, "31", "");
                                             });

        accepted<SPWGetTeacherInfoHandler>(
            "teacher detail", "GET", "school/GetClassTeacherInfo", {{"teacherId", "77"}},
            [](auto& h) { h.setupGetTeacherInfoWithTeacherID("77"); });
        refused<SPWGetTeacherInfoHandler>("teacher detail nil", "teacherID:", [](auto& h) {
            h.setupGetTeacherInfoWithTeacherID(none);
        });

        // States 1 and 2 pass through as reviewState.
        accepted<SPWUpdateTeacherStateHandler>(
            "approve teacher", "POST", "master/updateTeacherReviewState",
            {{"uid", "12"}, {"teacherId", "77"}, {"reviewState", "1"}},
            [](auto& h) { h.setupAgreeTeacher("12", "77", 1); });
        accepted<SPWUpdateTeacherStateHandler>(
            "refuse teacher", "POST", "master/updateTeacherReviewState",
            {{"uid", "12"}, {"teacherId", "77"}, {"reviewState", "2"}},
            [](auto& h) { h.setupAgreeTeacher("12", "77", 2); });
        // State 3 is sent as delete "1" with reviewState "2", on the same route used to refuse a
        // teacher.
        accepted<SPWUpdateTeacherStateHandler>(
            "remove teacher", "POST", "master/updateTeacherReviewState",
            {{"uid", "12"}, {"teacherId", "77"}, {"delete", "1"}, {"reviewState", "2"}},
            [](auto& h) { h.setupAgreeTeacher("12", "77", 3); });
        // An absent uid and an empty teacher id are both reported in the refusal.
        refused<SPWUpdateTeacherStateHandler>(
            "teacher state without teacher",
            "param wrong:uid:,teacherID:", [](auto& h) { h.setupAgreeTeacher(none, "", 1); });

        accepted<SPWSchoolContactsHandler>(
            "school contacts", "GET", "parent/getSchoolAddressList", {{"childId", "5"}},
            [](auto& h) { h.setupGetSchoolContactsWithChildId("5"); });
        refused<SPWSchoolContactsHandler>("school contacts empty child", "childId wrong:",
                                          [](auto& h) { h.setupGetSchoolContactsWithChildId(""); });
    }
    // verifySetupRow reads the current row's columns, so it runs once per row that setups_data
    // added.
    void setups() { verifySetupRow(); }

    // Data steps that write into the session user: what the user holds afterwards, in memory
    // and in the user file, and what the completion receives. An empty `before` is a session
    // without a user, an empty `after` one that still has none.
    void userSteps_data() {
        addDataStepColumns(); // result: compact JSON of the result, or "invalid"
        // The state code placed in the reply envelope. Rows expecting "error" must receive a
        // completion error with exactly this code.
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<QVariantMap>("before");
        QTest::addColumn<QVariantMap>("after");

        // The school name and telephone are set first, then the row's own fields, and
        // setupCreateSchool runs last so that every field is set before the request is built.
        const auto createSchool = [](std::function<void(SPWCreateSchoolHandler&)> form) {
            return make<SPWCreateSchoolHandler>([form](auto& h) {
                h.setSchoolName("阳光幼儿园");
                h.setPhoneNum("010-88886666"); // the school's telephone, never the user's
                form(h);
                h.setupCreateSchool();
            });
        };
        // Data-step routes carry the "/api/" prefix that the setup rows leave out.
        const QByteArray post("POST");
        const QString createRoute = "/api/school/CreateSchoolInfo";

        // The director's name and phone replace the user's name and cellNumber, and the bus
        // manager is stored on the user too. The numeric schoolId 31 is handed on as the text
        // "31".
        QTest::newRow("new school writes the director")
            << createSchool([](auto& h) {
                   h.setDirectorName("王园长");
                   h.setDirectorPhone("13800000000");
                   h.setBusName("张师傅");
                   h.setBusPhone("13700000000");
               })
            << post << createRoute << QJsonValue(QJsonObject{{"schoolId", 31}}) << "\"31\"" << 0
            << director()
            << with(director(), {{"schoolID", "31"},
                                 {"name", "王园长"},
                                 {"cellNumber", "13800000000"},
                                 {"schoolBusManagerName", "张师傅"},
                                 {"schoolBusManagerPhone", "13700000000"}});
        // Empty director fields leave the user's own name and number. The empty bus phone must
        // leave schoolBusManagerPhone unset. A textual schoolId "31" works like the number.
        QTest::newRow("empty contacts leave the user's own")
            << createSchool([](auto& h) {
                   h.setDirectorName("");
                   h.setDirectorPhone("");
                   h.setBusPhone("");
               })
            << post << createRoute << QJsonValue(QJsonObject{{"schoolId", "31"}}) << "\"31\"" << 0
            << director()
            << with(director(), {{"schoolID", "31"}, {"schoolBusManagerPhone", QVariant()}});
        // Without a schoolId, the completion gets an invalid result and the user stays as it was.
        QTest::newRow("school reply without id")
            << createSchool([](auto& h) { h.setDirectorName("王园长"); }) << post << createRoute
            << QJsonValue(QJsonObject{}) << "invalid" << 0 << director() << director();
        // The text "(null)" counts as no id at all.
        QTest::newRow("school id (null)")
            << createSchool([](auto& h) { h.setDirectorName("王园长"); }) << post << createRoute
            << QJsonValue(QJsonObject{{"schoolId", "(null)"}}) << "invalid" << 0 << director()
            << director();
        // An object in place of the id is rejected rather than being converted.
        QTest::newRow("school id of another kind")
            << createSchool([](auto&) {}) << post << createRoute
            << QJsonValue(QJsonObject{{"schoolId", QJsonObject{{"id", 31}}}}) << "invalid" << 0
            << director() << director();
        // A non-zero state code 1009 reaches the completion as an error with that code, and the
        // user is not touched.
        QTest::newRow("school refused by the server")
            << createSchool([](auto& h) { h.setDirectorName("王园长"); }) << post << createRoute
            << QJsonValue(QJsonObject{{"schoolId", "31"}}) << "error" << 1009 << director()
            << director();
        // With no user in the session, the id is still handed on, and no user is created.
        QTest::newRow("school without a user") << createSchool([](auto&) {}) << post << createRoute
                                               << QJsonValue(QJsonObject{{"schoolId", "31"}})
                                               << "\"31\"" << 0 << QVariantMap() << QVariantMap();

        // Reply data reused by the rows below. The completion receives it back as the compact text
        // {"ok":1}.
        const QJsonValue ok(QJsonObject{{"ok", 1}});
        const QVariantMap parent = parentWithChild("0");
        // Joining a class writes the school and class ids into the parent user.
        QTest::newRow("parent joins class") << make<SPWConnectChildHandler>([](auto& h) {
            h.setupConnectChildToSchool("9", "31", none);
        }) << post << "/api/parent/ReceiveInvite"
                                            << ok << "{\"ok\":1}" << 0 << parent
                                            << with(parent, {{"schoolID", "9"}, {"classID", "31"}});
        // Moving a child between classes writes the same two fields as joining.
        QTest::newRow("child moves class")
            << make<SPWConnectChildHandler>(
                   [](auto& h) { h.setupConnectChildToSchool("9", "31", "5"); })
            << post << "/api/School/RebindClass" << ok << "{\"ok\":1}" << 0 << parentWithChild("5")
            << with(parentWithChild("5"), {{"schoolID", "9"}, {"classID", "31"}});
        // A current child of "0" is replaced by the confirmed child 5.
        QTest::newRow("family code gives a current child")
            << make<SPWConnectChildHandler>([](auto& h) { h.setupConnectChild("F456", "1", "5"); })
            << post << "/api/parent/ComfirmChildRelation" << ok << "{\"ok\":1}" << 0 << parent
            << parentWithChild("5");
        // A current child of "(null)" is also replaced.
        QTest::newRow("family code after (null) child")
            << make<SPWConnectChildHandler>([](auto& h) { h.setupConnectChild("F456", "1", "5"); })
            << post << "/api/parent/ComfirmChildRelation" << ok << "{\"ok\":1}" << 0
            << parentWithChild("(null)") << parentWithChild("5");
        // A real current child, here "4", is kept even though the code confirms child 5.
        QTest::newRow("family code keeps the current child")
            << make<SPWConnectChildHandler>([](auto& h) { h.setupConnectChild("F456", "1", "5"); })
            << post << "/api/parent/ComfirmChildRelation" << ok << "{\"ok\":1}" << 0
            << parentWithChild("4") << parentWithChild("4");
        // With no child id confirmed, the user is unchanged.
        QTest::newRow("family code without a child id")
            << make<SPWConnectChildHandler>([](auto& h) { h.setupConnectChild("F456", "1", none); })
            << post << "/api/parent/ComfirmChildRelation" << ok << "{\"ok\":1}" << 0 << parent
            << parent;
        QTest::newRow("family code without a user")
            << make<SPWConnectChildHandler>([](auto& h) { h.setupConnectChild("F456", "1", "5"); })
            << post << "/api/parent/ComfirmChildRelation" << ok << "{\"ok\":1}" << 0
            << QVariantMap() << QVariantMap();

        // A teacher without a school, with uid 12 to match the login.
        const QVariantMap teacher{{"uid", "12"}, {"identity", "1"}, {"schoolID", "0"}};
        const auto join = make<SPWConfirmInvitationHandler>(
            [](auto& h) { h.setupWithUID("12", "9", "31", "2"); });
        // The subject argument "2" is stored on the user as jobID, along with the school and
        // class.
        QTest::newRow("teacher joins class")
            << join << QByteArray("GET") << "/api/school/ReceiveInvitation" << ok << "{\"ok\":1}"
            << 0 << teacher
            << with(teacher, {{"schoolID", "9"}, {"classID", "31"}, {"jobID", "2"}});
        // State code 1013 produces an error, and the teacher stays without a school.
        QTest::newRow("teacher refused")
            << join << QByteArray("GET") << "/api/school/ReceiveInvitation" << ok << "error" << 1013
            << teacher << teacher;
        QTest::newRow("teacher joins without a user")
            << join << QByteArray("GET") << "/api/school/ReceiveInvitation" << ok << "{\"ok\":1}"
            << 0 << QVariantMap() << QVariantMap();
    }
    // Logs in, optionally installs `before` as the user, serves the row's reply, then checks the
    // completion and finally the stored user.
    void userSteps() {
        QFETCH(Build, build);
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        QFETCH(QJsonValue, data);
        QFETCH(QString, result);
        QFETCH(int, stateCode);
        QFETCH(QVariantMap, before);
        QFETCH(QVariantMap, after);
        FixtureEnvironment world;
        SPWSession* session = SPWSession::sharedInstance();
        // The login is made even for rows with an empty `before`, so those rows test a logged-in
        // session that has no user info.
        session->updateLoginState(QStringLiteral("12"), QStringLiteral("t"));
        // An empty `before` leaves the session without a user, which the "without a user" rows
        // rely on.
        if (!before.isEmpty())
            session->updateUserInfo(JsonModel::unarchive<SPWUserInfo>(before));

        // The reply must be registered before sending. envelope wraps the row's data with its
        // state code.
        world.server().setReply(method, route, FixtureServer::envelope(stateCode, data));
        // build() creates a fresh handler for this row, and send starts its request.
        CompletionRecorder recorder = CompletionRecorder::send(build());
        QVERIFY(recorder.wait());
        // value_or(Error()) turns a missing error into a failed comparison instead of
        // dereferencing an empty optional.
        if (result == "error")
            QCOMPARE(recorder.error().value_or(Error()).code(), stateCode);
        else
            verifyJsonResult(recorder, result);
        // A failing QCOMPARE inside verifyJsonResult returns only from that helper, so this check
        // stops the row before the user checks.
        if (QTest::currentTestFailed())
            return;

        // An empty `after` requires that neither the in-memory user nor the cached file holds a
        // user.
        if (after.isEmpty()) {
            QVERIFY(!session->loggedInUser());
            QVERIFY(!session->getCachedUserInfo());
            return;
        }
        // Both copies are archived to maps. Only keys listed in `after` are compared, so any other
        // field may differ.
        const auto inMemory = JsonModel::archive(*session->loggedInUser());
        const auto stored = session->getCachedUserInfo();
        QVERIFY(stored);
        const auto inFile = JsonModel::archive(*stored);
        // Each key is checked in both places, so the in-memory user and the cached file must
        // agree.
        for (auto it = after.begin(); it != after.end(); ++it) {
            QCOMPARE(inMemory.value(it.key()), it.value());
            QCOMPARE(inFile.value(it.key()), it.value());
        }
    }

    // The class list maps each class; anything but a list of well-formed classes is invalid.
    void classList_data() {
        addDataStepColumns(); // result: describeClasses() of the list, or "invalid"
        // One handler builder, asking for school 9, is shared by every row.
        const auto build = make<SPWGetClassListHandler>([](auto& h) { h.setupGetClassList("9"); });
        const QByteArray get("GET");
        const QString route = "/api/school/GetClasses";
        // A class with all four fields, so its description has no "-".
        const QJsonObject big{{"classId", "31"},
                              {"className", "大一班"},
                              {"classGrade", "2019级"},
                              {"schoolId", "9"}};
        // It lacks schoolId, so its description ends in "-".
        const QJsonObject small{{"classId", "32"}, {"className", "小二班"}, {"classGrade", "2021"}};
        // Classes must come out in the order the server sent them.
        QTest::newRow("classes in order")
            << build << get << route << QJsonValue(QJsonArray{big, small})
            << "31 大一班 2019级 9;32 小二班 2021 -";
        // An empty array is a valid list and describes as the empty string.
        QTest::newRow("no classes") << build << get << route << QJsonValue(QJsonArray{}) << "";
        // One malformed class, with a numeric id, invalidates the whole list rather than being
        // skipped.
        QTest::newRow("class id as number")
            << build << get << route << QJsonValue(QJsonArray{big, QJsonObject{{"classId", 32}}})
            << "invalid";
        // A single class object is not accepted as a one-item list.
        QTest::newRow("one class instead of a list")
            << build << get << route << QJsonValue(big) << "invalid";
        QTest::newRow("text instead of a list")
            << build << get << route << QJsonValue("31") << "invalid";
    }
    // "invalid" rows are checked by verifyJsonResult. Other rows require no error and compare the
    // describeClasses text.
    void classList() {
        QFETCH(QString, result);
        FixtureEnvironment world;
        CompletionRecorder recorder = sendDataStepRow(world.server());
        QVERIFY(recorder.wait());
        if (result == "invalid") {
            verifyJsonResult(recorder, result);
        } else {
            QVERIFY(!recorder.error());
            QCOMPARE(describeClasses(recorder.result()), result);
        }
    }

    // The lists that screens show as they come: a list is handed on, a null or missing one is
    // nothing (the servers' empty list), and any other kind is invalid, never an empty list.
    void lists_data() {
        addDataStepColumns(); // result: compact JSON of the list, "nothing" or "invalid"
        const QByteArray get("GET");
        // The contact rows all ask for child 5's school and differ only in the reply data.
        const auto contacts = make<SPWSchoolContactsHandler>(
            [](auto& h) { h.setupGetSchoolContactsWithChildId("5"); });
        const QString contactsRoute = "/api/parent/getSchoolAddressList";
        const QJsonObject person{{"name", "王园长"}, {"mobile", "13800000001"}};
        // The expected text lists mobile before name, matching the key order of the compacted
        // object, not the order in which the row built it.
        QTest::newRow("contacts") << contacts << get << contactsRoute
                                  << QJsonValue(QJsonArray{person})
                                  << R"([{"mobile":"13800000001","name":"王园长"}])";
        QTest::newRow("contacts null")
            << contacts << get << contactsRoute << QJsonValue(QJsonValue::Null) << "nothing";
        // An Undefined value stands for data left out of the envelope, and it gives the same
        // "nothing" as null.
        QTest::newRow("contacts left out")
            << contacts << get << contactsRoute << QJsonValue(QJsonValue::Undefined) << "nothing";
        // A single object, a text, a number and true must each give invalid, not an empty list.
        QTest::newRow("contacts given one person")
            << contacts << get << contactsRoute << QJsonValue(person) << "invalid";
        QTest::newRow("contacts given a text")
            << contacts << get << contactsRoute << QJsonValue("王园长") << "invalid";
        QTest::newRow("contacts given a number")
            << contacts << get << contactsRoute << QJsonValue(0) << "invalid";
        QTest::newRow("contacts given true")
            << contacts << get << contactsRoute << QJsonValue(true) << "invalid";

        const auto relations =
            make<SPWGetChildParentRelationHandler>([](auto& h) { h.setupChildId("5"); });
        QTest::newRow("relations")
            << relations << get << "/api/Parent/getRelation"
            << QJsonValue(QJsonArray{QJsonObject{{"relation", "1"}}}) << R"([{"relation":"1"}])";
        // Relations follow the same rule: one entry without an array is invalid.
        QTest::newRow("relations given one entry")
            << relations << get << "/api/Parent/getRelation"
            << QJsonValue(QJsonObject{{"relation", "1"}}) << "invalid";

        // Only the route and the handling of the reply are checked here, not the paging arguments.
        const auto messages =
            make<SPWGetPushMessageHandler>([](auto& h) { h.setupGetMessageWithPage(0, 20); });
        const QString messagesRoute = "/api/common/GetPushMessageList";
        QTest::newRow("broadcasts")
            << messages << get << messagesRoute
            << QJsonValue(QJsonArray{QJsonObject{{"is_read", "0"}}}) << R"([{"is_read":"0"}])";
        // A null message list is handed on as nothing, as with contacts.
        QTest::newRow("broadcasts null")
            << messages << get << messagesRoute << QJsonValue(QJsonValue::Null) << "nothing";
        QTest::newRow("broadcasts given one message")
            << messages << get << messagesRoute << QJsonValue(QJsonObject{{"is_read", "0"}})
            << "invalid";

        const auto timetable =
            make<SPWGetClassScheduleHandler>([](auto& h) { h.setupGetClassSchedule("12", "31"); });
        // An object where the timetable list is expected is invalid.
        QTest::newRow("timetable given a day")
            << timetable << get << "/api/School/getClassSchedule"
            << QJsonValue(QJsonObject{{"week", "1"}}) << "invalid";
        const auto bus = make<SPWBusScheduleHandler>([](auto& h) { h.setupGetBusSchedule("9"); });
        // A text where the bus route list is expected is invalid.
        QTest::newRow("bus routes given a text")
            << bus << get << "/api/school/GetSchoolBusSchedule" << QJsonValue("1路") << "invalid";
    }
    // verifyDataStepOutcome formats the value handed on with this lambda and compares it to the
    // row's expected result.
    void lists() {
        QFETCH(QString, result);
        FixtureEnvironment world;
        CompletionRecorder recorder = sendDataStepRow(world.server());
        QVERIFY(recorder.wait());
        verifyDataStepOutcome(recorder, result, [](const QVariant& handedOn) {
            // An invalid variant, meaning nothing was handed on, becomes "nothing". Anything else
            // is compacted to JSON text.
            if (!handedOn.isValid())
                return QStringLiteral("nothing");
            return QString::fromUtf8(Json::compact(handedOn.value<QJsonValue>()));
        });
    }

    // Free text typed into the forms and code fields reaches the server as typed.
    void freeText_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // The text holds a space, a plus, an ampersand, an equals sign, a percent escape and a
        // trailing space. Each of these would change if the form or query encoding were applied
        // wrongly.
        const QString text = "阳光 幼儿园+1&a=b%20 ";
        // The text as a posted form field.
        QTest::newRow("school name, posted") << make<SPWCreateSchoolHandler>([=](auto& h) {
            h.setSchoolName(text);
            h.setupCreateSchool();
        }) << QByteArray("POST") << "/api/school/CreateSchoolInfo"
                                             << "schoolName" << text;
        // The text as a posted field of the edit form.
        QTest::newRow("school address, posted") << make<SPWEditSchoolHandler>([=](auto& h) {
            h.setAddress(text);
            h.setupEditSchoolWithuid("12", "9");
        }) << QByteArray("POST") << "/api/school/EditSchoolInfo"
                                                << "address" << text;
        // The text as a query parameter of a GET request.
        QTest::newRow("typed code, in the query")
            << make<SPWVerifyTeacherCodeHandler>([=](auto& h) { h.setupVerifyTeacherCode(text); })
            << QByteArray("GET") << "/api/school/GetSchoolName"
            << "inviteCode" << text;
    }
    // Sends the request and then looks for the typed text among the requests the server recorded.
    void freeText() {
        QFETCH(Build, build);
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        QFETCH(QString, key);
        QFETCH(QString, text);
        FixtureEnvironment world;
        // A bare success reply is needed so that the completion arrives and wait() returns true.
        world.server().setReply(method, route, FixtureServer::envelope(0));
        QVERIFY(CompletionRecorder::send(build()).wait());
        const auto requests = world.server().requests();
        // The first recorded request whose path equals the route is the one checked.
        const auto sent = std::find_if(requests.begin(), requests.end(),
                                       [&](const RecordedRequest& r) { return r.path == route; });
        QVERIFY(sent != requests.end());
        // POST rows read the form body and GET rows read the query, each decoded back to the typed
        // text.
        QCOMPARE(method == "POST" ? sent->form.value(key) : sent->query.value(key), text);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(SetupHandlersTest)
#include "tst_setuphandlers.moc"
