// The two invitation-code entries: their state machines as tables, and the screens drawing them.

#include "account/SPWInviteCodeViewController.h"
#include "account/SPWParentInputInviteCodeViewController.h"
#include "account/SPWParentInputInviteCodeViewModel.h"
#include "account/SPWTeacherInputInviteCodeViewController.h"
#include "account/SPWTeacherInputInviteCodeViewModel.h"
#include "app/SPWStoryboards.h"
#include "models/SPWClassInfo.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

using TeacherModel = SPWTeacherInputInviteCodeViewModel;
using ParentModel = SPWParentInputInviteCodeViewModel;
// Registering both Step enums as metatypes lets the QTest data tables below hold a Step column,
// which QFETCH then reads back in each test body.
Q_DECLARE_METATYPE(TeacherModel::Step)
Q_DECLARE_METATYPE(ParentModel::Step)

namespace {
// Builds one class entry with its id, name and grade set exactly as given. The grade is not
// normalised here, so "2026" and "2025级" both reach the model as typed.
std::shared_ptr<SPWClassInfo> classInfo(const QString& id, const QString& name,
                                        const QString& grade) {
    auto info = std::make_shared<SPWClassInfo>();
    info->setClassID(id);
    info->setName(name);
    info->setGrade(grade);
    return info;
}

// Two classes of one school. The first grade lacks the 级 suffix and the second already has it, yet
// the expected texts are "2026级 小一班" and "2025级 中一班", so the model adds the suffix only where it
// is missing. Index 1 is class "12", which the picking tests send.
const QList<std::shared_ptr<SPWClassInfo>> SunnyClasses = {classInfo("11", "小一班", "2026"),
                                                           classInfo("12", "中一班", "2025级")};
// One job id is a string and the other a number. Picking index 1 still yields subjectId "2", so
// the model turns either JSON form into the same text.
const QJsonArray Jobs = {QJsonObject{{"id", "1"}, {"job", "班主任"}},
                         QJsonObject{{"id", 2}, {"job", "配班老师"}}};

// A teacher without a school whose code was accepted and whose lists arrived.
TeacherModel joining(const QList<std::shared_ptr<SPWClassInfo>>& classes = SunnyClasses) {
    // The model is loaded with no school, class or job. It is then fed, in the order the screen
    // uses, a code check reply, the class list and the job list.
    TeacherModel model;
    model.load(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // The reply must carry a schoolId. teacherVerificationChangesTogether shows that a reply
    // holding only a school name is refused with a toast and verifies nothing.
    model.codeChecked("YG000001", QJsonObject{{"schoolId", "1"}, {"schoolName", "阳光幼儿园"}});
    // An empty list passed here gives the state in which the class checks report classesMissing().
    model.classesLoaded(classes);
    model.jobsLoaded(Jobs);
    return model;
}

// A teacher of 小一班 (class 11) as 班主任 (job 1), lists arrived.
TeacherModel member() {
    // The school "1", class "11" and job "1" match the first entry of SunnyClasses and of Jobs.
    // Once both lists arrive, classText() and jobText() resolve to that class and job. Before the
    // lists arrive, the member state draws a single empty section, as the "member loading" row
    // shows.
    TeacherModel model;
    model.load(QStringLiteral("1"), QStringLiteral("阳光幼儿园"), QStringLiteral("11"),
               QStringLiteral("1"));
    // The member gets its lists directly, with no code check, because a member is already bound to
    // a school.
    model.classesLoaded(SunnyClasses);
    model.jobsLoaded(Jobs);
    return model;
}

// Joins the row count of each section with commas, calling the callback once per section in order.
// Three sections of 1, 3 and 1 rows read "1,3,1"; zero sections give an empty string.
QString rowsOf(int sections, const std::function<int(int)>& rows) {
    QStringList counts;
    for (int s = 0; s < sections; ++s)
        counts << QString::number(rows(s));
    return counts.join(',');
}

// The lambda captures the model by reference. That is enough here because the inner rowsOf returns
// before the caller's model goes away.
QString rowsOf(const TeacherModel& model) {
    return rowsOf(model.numberOfSections(), [&](int s) { return model.numberOfRows(s); });
}

QString rowsOf(const ParentModel& model) {
    return rowsOf(model.numberOfSections(), [&](int s) { return model.numberOfRows(s); });
}

// The fields a class-code check returns. The class join sends schoolId "1" and classId "11" from
// here. parentStatesDrawAsTheyShould removes classId from a copy to show that a reply without it
// is refused.
const QJsonObject ClassReply{{"schoolId", "1"},
                             {"classId", "11"},
                             {"schoolName", "阳光"},
                             {"className", "小一班"},
                             {"name", "李晓静"}};
// The fields a family-code check returns. childId "301" is the child id that every family join in
// the model tests sends, whichever family code was typed.
const QJsonObject FamilyReply{{"childId", "301"},
                              {"headIcon", "http://127.0.0.1/child.png"},
                              {"childName", "张子轩"},
                              {"aliasName", "轩轩"}};

// Puts a user with uid "12" into the shared session, so a screen opened afterwards reads its
// school, class, job and identity from there. Identity defaults to "1", and the parent tests pass
// "2". Any other missing field is set to an empty string, except schoolId and auditStatus, which
// are set only when given.
void logIn(const QJsonObject& fields) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    // QJsonValue::toString returns its default when the value is absent or is not a string. A
    // missing identity therefore becomes "1", and a missing school name, class or job becomes "".
    user->setIdentity(fields.value("identity").toString("1"));
    if (fields.contains("schoolId"))
        user->setSchoolID(fields.value("schoolId").toString());
    user->setSchoolName(fields.value("schoolName").toString());
    user->setClassID(fields.value("classId").toString());
    user->setJobID(fields.value("jobId").toString());
    if (fields.contains("auditStatus"))
        user->setAuditStatus(fields.value("auditStatus").toString());
    // The login state is set before the user info.
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}
} // namespace

// Each test slot gets a new fixture in init and drops it in cleanup, so recorded requests, queued
// replies and held replies never carry over between tests.
class CodeEntryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // A QPointer reads null once the controller it watches is destroyed. Tests read the navigation
    // stack through it after pops.
    QPointer<NavigationController> m_navigation;

    // The screen pushed over a home, as the centres and the homes open it.
    template <class T>
    T* show(const QString& identifier, std::function<void(T*)> setup = {}) {
        // A plain ViewController sits at the bottom of the stack, so the pushed screen has a home
        // to pop back to. Tests detect a pop by viewControllers().size() returning to 1.
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        // The screen comes from the Login storyboard under its identifier and is cast to the type
        // the caller asked for.
        auto* screen = qobject_cast<T*>(Storyboard::instantiate(SPWStoryboards::Login, identifier));
        // The setup callback runs before the push, so a property such as the child to move is
        // already in place when the screen first appears.
        if (setup)
            setup(screen);
        // The push is not animated, so the screen is at the top of the stack as soon as show
        // returns.
        m_navigation->pushViewController(screen, false);
        return screen;
    }

    // A teacher without a school on the code entry, whose code "YG000001" names 阳光幼儿园 and
    // its lists.
    SPWTeacherInputInviteCodeViewController* showSchoolLessTeacher() {
        // A schoolId of "0" counts as no school, matching the "entry" state, whose model load also
        // receives "0".
        logIn({{"schoolId", "0"}});
        // A reply set this way answers every request to the path; the later checks hit
        // GetSchoolName two and three times and get the same school each time. A queued reply is
        // served before it.
        m_fixture->server().setReply(
            "GET", "/api/school/GetSchoolName",
            FixtureServer::envelope(0,
                                    QJsonObject{{"schoolId", "1"}, {"schoolName", "阳光幼儿园"}}));
        // The class and job lists must be ready before the code is checked, because a verified
        // code fetches them straight away.
        replyLists();
        return show<SPWTeacherInputInviteCodeViewController>(
            "SPWTeacherInputInviteCodeViewController");
    }

    // Builds the class list from SunnyClasses under the server's field names classId, className
    // and classGrade, so the screen shows the same classes the model tests use. The optionals are
    // dereferenced because classInfo set all three.
    void replyLists() {
        QJsonArray classes;
        for (const auto& info : SunnyClasses)
            classes.append(QJsonObject{{"classId", *info->classID()},
                                       {"className", *info->name()},
                                       {"classGrade", *info->grade()}});
        m_fixture->server().setReply("GET", "/api/school/GetClasses",
                                     FixtureServer::envelope(0, classes));
        m_fixture->server().setReply("GET", "/api/school/GetJobs",
                                     FixtureServer::envelope(0, Jobs));
    }

    // The relation kinds a family code's picker offers, fetched as the launch fetches them.
    bool loadRelationKinds() {
        // Three relation kinds with ids "1", "2" and "3". The picker later leaves out the ids
        // already taken by the child's relatives, so a taken "1" leaves 妈妈 and 爷爷.
        m_fixture->server().setReply(
            "GET", "/api/comment/getParenthoodList",
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"id", "1"}, {"title", "爸爸"}},
                                                  QJsonObject{{"id", "2"}, {"title", "妈妈"}},
                                                  QJsonObject{{"id", "3"}, {"title", "爷爷"}}}));
        // Only the shared instance is fetched here, and the wait then sees its list arrive, so the
        // instance requests the list by itself. The reply therefore has to be set before this
        // line.
        SPWParentHood* relations = SPWParentHood::sharedInstance();
        // Returns false if the list never arrived within qWaitFor's timeout. Callers wrap it in
        // QVERIFY so the test stops there.
        return QTest::qWaitFor([relations] { return relations->parentHood().has_value(); });
    }

    // Lists each recorded request under "/api/" as its method and path, with the prefix cut off by
    // mid(5). For example, "/api/school/GetSchoolName" reads "GET school/GetSchoolName"; requests
    // outside "/api/" are skipped.
    QStringList paths() const {
        QStringList list;
        for (const RecordedRequest& request : m_fixture->server().requests()) {
            if (request.path.startsWith("/api/"))
                list << QString::fromLatin1(request.method) + ' ' + request.path.mid(5);
        }
        return list;
    }

private Q_SLOTS:
    // The shared relation list is reset at both ends of each test, so a test never sees relation
    // kinds fetched by another.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        SPWParentHood::resetSharedInstance();
    }
    void cleanup() {
        // Keyboard focus is dropped before the fixture is reset, so no text field is still first
        // responder when the next test starts.
        TextField::resignFirstResponder();
        m_fixture.reset();
        SPWParentHood::resetSharedInstance();
    }

    // ---- the teacher's entry, as a state machine

    void teacherCodeIsCheckedOnThePhoneFirst_data() {
        // The teacher's code is judged by length alone at this step, with 8 to 10 characters
        // accepted. The rows probe both sides of each bound: 7 and 11 characters are refused,
        // while 8 and 10 are accepted.
        QTest::addColumn<QString>("code");
        QTest::addColumn<TeacherModel::Step>("step");
        QTest::addColumn<QString>("toast");
        // An empty code has its own text, distinct from the length text.
        QTest::newRow("empty") << "" << TeacherModel::Step::Toast << "邀请码不能为空";
        QTest::newRow("7") << "YG00000" << TeacherModel::Step::Toast
                           << "请输入正确的邀请码(8-10位)";
        QTest::newRow("8") << "YG000001" << TeacherModel::Step::VerifyCode << "";
        QTest::newRow("10") << "YG00000001" << TeacherModel::Step::VerifyCode << "";
        QTest::newRow("11") << "YG000000001" << TeacherModel::Step::Toast
                            << "请输入正确的邀请码(8-10位)";
    }
    // checkCode makes no request. It only returns the next step, and on VerifyCode it carries the
    // typed code back so the caller can send it unchanged.
    void teacherCodeIsCheckedOnThePhoneFirst() {
        QFETCH(QString, code);
        QFETCH(TeacherModel::Step, step);
        QFETCH(QString, toast);
        TeacherModel model;
        model.load(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        const TeacherModel::Next next = model.checkCode(code);
        QCOMPARE(next.step, step);
        QCOMPARE(next.text, toast);
        if (step == TeacherModel::Step::VerifyCode)
            QCOMPARE(next.code, code);
    }

    // What each state shows: sections and rows, the main button, the right button, the pickers.
    void teacherStatesDrawAsTheyShould_data() {
        // Each "rows" string comes from rowsOf. For example, "0,3,1" is three sections: an empty
        // code section, three form rows and the main button row. The right button is stored as an
        // int because the table column holds a plain int.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("pickers");
        QTest::addColumn<QString>("title");
        using R = TeacherModel::RightButton;
        // The entry state, the verified state and both list failures draw the same single code
        // section. The form sections appear only once both lists have arrived after a check.
        QTest::newRow("code entry") << "entry"
                                    << "1"
                                    << "完   成" << int(R::Skip) << true << "加入幼儿园";
        QTest::newRow("code verified, lists on their way")
            << "verified"
            << "1"
            << "完   成" << int(R::Skip) << true << "加入幼儿园";
        QTest::newRow("joining") << "joining"
                                 << "1,3,1"
                                 << "完   成" << int(R::Skip) << true << "加入幼儿园";
        // The lists had been drawn before the code was checked again, yet a list failing after
        // that check still drops the form back to the single code section.
        QTest::newRow("verified, checked again, list fails")
            << "checked again, classes fail"
            << "1"
            << "完   成" << int(R::Skip) << true << "加入幼儿园";
        // This row loads the classes again before the failure, so only the job list is missing
        // when listFailed runs.
        QTest::newRow("verified, checked again, job list fails")
            << "checked again, jobs fail"
            << "1"
            << "完   成" << int(R::Skip) << true << "加入幼儿园";
        // A member with lists still pending draws one empty section, with the member's button,
        // Edit on the right and pickers disabled.
        QTest::newRow("member, lists on their way")
            << "member loading"
            << "0"
            << "重新关联幼儿园" << int(R::Edit) << false << "班级信息";
        QTest::newRow("member") << "member"
                                << "0,3,1"
                                << "重新关联幼儿园" << int(R::Edit) << false << "班级信息";
        // While editing, the main button section has no rows and the right button becomes Save.
        // The school stays hidden and the pickers open.
        QTest::newRow("editing") << "editing"
                                 << "0,3,0"
                                 << "重新关联幼儿园" << int(R::Save) << true << "班级信息";
        // After re-association the screen returns to the code section with no right button, but
        // its title stays the member's.
        QTest::newRow("re-associated") << "reassociated"
                                       << "1"
                                       << "完   成" << int(R::None) << true << "班级信息";
    }
    void teacherStatesDrawAsTheyShould() {
        QFETCH(QString, state);
        QFETCH(QString, rows);
        QFETCH(QString, button);
        QFETCH(int, right);
        QFETCH(bool, pickers);
        QFETCH(QString, title);
        TeacherModel model;
        // The branches cover every state name in the table. The final else covers "member",
        // "editing" and "reassociated", all three of which start from member().
        if (state == "entry") {
            model.load(QStringLiteral("0"), std::nullopt, std::nullopt, std::nullopt);
        } else if (state == "verified") {
            model.load(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
            // The schoolId is a number here, not a string, and the code still verifies.
            model.codeChecked("YG000001", QJsonObject{{"schoolId", 1}, {"schoolName", "阳光"}});
        } else if (state == "joining") {
            model = joining();
        } else if (state.startsWith("checked again")) {
            model = joining();
            // The same verified code is checked again over a complete form, which forgets the
            // lists it had shown.
            model.codeChecked("YG000001", QJsonObject{{"schoolId", "1"}, {"schoolName", "阳光"}});
            if (state.endsWith("jobs fail"))
                model.classesLoaded(SunnyClasses);
            // listFailed takes the text to show for the failure.
            model.listFailed("学校不存在");
        } else if (state == "member loading") {
            model.load(QStringLiteral("1"), QStringLiteral("阳光"), QStringLiteral("11"),
                       QStringLiteral("1"));
        } else {
            // member() returns by value, so TeacherModel must be copy- or move-assignable for this
            // branch and the others that reassign the model.
            model = member();
            if (state == "editing")
                model.changeConfirmed();
            if (state == "reassociated")
                model.reassociateConfirmed();
        }
        QCOMPARE(rowsOf(model), rows);
        QCOMPARE(model.buttonLook().title, button);
        QCOMPARE(int(model.rightButton()), right);
        QCOMPARE(model.arePickersEnabled(), pickers);
        QCOMPARE(model.title(), title);
    }

    // A member's main button is grey, with colours 221 and 121, while a joining teacher's button
    // is blue 77,201,227 with white text. The two looks are told apart only by these colours and
    // the button title.
    void memberLookIsGrey() {
        const TeacherModel::ButtonLook look = member().buttonLook();
        QCOMPARE(look.background, QColor(221, 221, 221));
        QCOMPARE(look.titleColor, QColor(121, 121, 121));
        QCOMPARE(joining().buttonLook().background, QColor(77, 201, 227));
        QCOMPARE(joining().buttonLook().titleColor, QColor(Qt::white));
        // The member's fields show the class and job the user holds.
        QCOMPARE(member().classText(), QString("2026级 小一班"));
        QCOMPARE(member().jobText(), QString("班主任"));
        QCOMPARE(member().gardenName(), QString("*您所在的幼儿园是阳光幼儿园"));
    }

    // The main button checks in a fixed order: first that classes exist, then that a class is
    // picked, then that a job is picked. "both" picks index 1 of each, which is class "12" and job
    // 2, so the join detail is "1/12/2" with schoolId "1".
    void teacherMainButtonChecksInOrder_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<TeacherModel::Step>("step");
        QTest::addColumn<QString>("detail");
        QTest::newRow("no classes")
            << "empty" << TeacherModel::Step::Toast << TeacherModel::classesMissing();
        QTest::newRow("no class picked") << "none" << TeacherModel::Step::Toast << "请选择一个班级";
        QTest::newRow("no job picked") << "class" << TeacherModel::Step::Toast << "请选择职位";
        QTest::newRow("both picked") << "both" << TeacherModel::Step::Join << "1/12/2";
        // For a member, the main button does not join. It asks for the re-association alert.
        QTest::newRow("member") << "member" << TeacherModel::Step::ReassociateAlert << "";
    }
    void teacherMainButtonChecksInOrder() {
        QFETCH(QString, state);
        QFETCH(TeacherModel::Step, step);
        QFETCH(QString, detail);
        // "empty" is joining with no classes; "member" is the member; every other state starts
        // from joining with both lists.
        TeacherModel model = state == "empty"    ? joining({})
                             : state == "member" ? member()
                                                 : joining();
        if (state == "class" || state == "both")
            model.classPicked(1);
        if (state == "both")
            model.jobPicked(1);
        const TeacherModel::Next next = model.nextPressed();
        QCOMPARE(next.step, step);
        // A Join step carries the school, class and job ids to send; every other step carries only
        // text.
        if (step == TeacherModel::Step::Join)
            QCOMPARE(QStringList({next.schoolId, next.classId, next.subjectId}).join('/'), detail);
        else
            QCOMPARE(next.text, detail);
    }

    void teacherRightButtonByState_data() {
        // The right button's step depends on the state. With no school it enters the home; for a
        // member it asks before changing; while editing it saves. A save sends the picked values,
        // and whatever was not picked keeps the member's current value.
        QTest::addColumn<QString>("state");
        QTest::addColumn<TeacherModel::Step>("step");
        QTest::addColumn<QString>("join");
        QTest::newRow("no school: the home") << "entry" << TeacherModel::Step::EnterHome << "";
        QTest::newRow("member: asks first") << "member" << TeacherModel::Step::ChangeAlert << "";
        // Saving with nothing picked reloads the member view instead of sending, and the rows
        // return to "0,3,1".
        QTest::newRow("editing, nothing picked: back to member")
            << "editing" << TeacherModel::Step::Reload << "";
        // Job index 1 is job 2, while the class stays the member's "11". The class row works the
        // same way the other round: class index 1 is "12" and the job stays "1".
        QTest::newRow("editing, job picked: current class, new job")
            << "job" << TeacherModel::Step::Join << "1/11/2";
        QTest::newRow("editing, class picked: new class, current job")
            << "class" << TeacherModel::Step::Join << "1/12/1";
        QTest::newRow("after re-association: no button")
            << "gone" << TeacherModel::Step::None << "";
    }
    void teacherRightButtonByState() {
        QFETCH(QString, state);
        QFETCH(TeacherModel::Step, step);
        QFETCH(QString, join);
        TeacherModel model;
        // The entry state here loads with nullopt rather than "0", and it still skips to the home.
        if (state == "entry") {
            model.load(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        } else {
            model = member();
            // Every state other than "member" confirms the change first, including "gone", so
            // re-association in this test always follows editing.
            if (state != "member")
                model.changeConfirmed();
            if (state == "job")
                model.jobPicked(1);
            if (state == "class")
                model.classPicked(1);
            if (state == "gone")
                model.reassociateConfirmed();
        }
        // skipPressed is the right button's handler in every state, whatever the button's title.
        const TeacherModel::Next next = model.skipPressed();
        QCOMPARE(next.step, step);
        if (step == TeacherModel::Step::Join)
            QCOMPARE(QStringList({next.schoolId, next.classId, next.subjectId}).join('/'), join);
        // Only the editing state checks the rows, because Reload is the one step that puts the
        // member's rows back.
        if (state == "editing")
            QCOMPARE(rowsOf(model), QString("0,3,1"));
    }

    // Only a school the server named counts; a failed check leaves everything as it was, and a
    // new school forgets the class and job picked for another.
    void teacherVerificationChangesTogether() {
        // Refusals are split by the server's code. 1001 means a wrong code; any other code,
        // negative or positive, gets the network text, as -1001 here and 1013 in the screen test
        // show.
        TeacherModel model;
        model.load(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        QCOMPARE(model.codeFailed(1001).text, QString("请检查您的邀请码"));
        QCOMPARE(model.codeFailed(-1001).text, QString("请求失败，请检查您的网络"));
        // A refused code leaves the field editable and no school remembered.
        QVERIFY(model.isCodeEditable());
        QCOMPARE(model.schoolId(), QString());
        // A reply without a school verifies nothing.
        QCOMPARE(model.codeChecked("YG000001", QJsonObject{{"schoolName", "阳光"}}).step,
                 TeacherModel::Step::Toast);
        QVERIFY(model.isCodeEditable());
        QCOMPARE(model.verifiedCode(), QString());

        // A member who edits, picks class index 1 and then re-associates loses that pick. The
        // class picked for the old school is never carried into the new one.
        model = member();
        model.changeConfirmed();
        model.classPicked(1);
        model.reassociateConfirmed();
        QVERIFY(!model.selectClassId());
        // A school from the server moves the model on to LoadClasses for that school's id, and the
        // code field locks.
        const TeacherModel::Next load =
            model.codeChecked("YG000002", QJsonObject{{"schoolId", "2"}, {"schoolName", "彩虹"}});
        QCOMPARE(load.step, TeacherModel::Step::LoadClasses);
        QCOMPARE(load.schoolId, QString("2"));
        QVERIFY(!model.isCodeEditable());
        // The locked code may be checked again.
        QCOMPARE(model.checkCode("YG000002").step, TeacherModel::Step::VerifyCode);
        // The lists are fetched one after the other: classes loaded hand back LoadJobs, not a
        // finished form.
        QCOMPARE(model.classesLoaded({classInfo("21", "彩虹班", "2024")}).step,
                 TeacherModel::Step::LoadJobs);
        model.jobsLoaded(Jobs);
        // The new school's grade "2024" gets the 级 suffix in the class name list.
        QCOMPARE(model.classNameList(), QStringList{"2024级 彩虹班"});
        QVERIFY(!model.selectClassId());
        // With no class picked for the new school, the main button stops at the class check.
        QCOMPARE(model.nextPressed().text, QString("请选择一个班级"));
        // The join names the verified school.
        model.classPicked(0);
        model.jobPicked(0);
        QCOMPARE(model.nextPressed().schoolId, QString("2"));
        // The bool passed to joined chooses between entering the home and popping back.
        QCOMPARE(model.joined(true).step, TeacherModel::Step::EnterHome);
        QCOMPARE(model.joined(false).step, TeacherModel::Step::Pop);
    }

    void pickersNeverIndexAnEmptyList() {
        // With an empty class list, tapping the class field gives the classesMissing() text
        // instead of a picker with nothing to show.
        TeacherModel model = joining({});
        QCOMPARE(model.classFieldTapped().text, TeacherModel::classesMissing());
        model.jobsLoaded({});
        QCOMPARE(model.jobFieldTapped().step, TeacherModel::Step::Toast);
        // Picking an index outside an empty or short list does nothing and returns None. Index 3
        // is past both classes, and index 0 is past no jobs.
        QCOMPARE(model.jobPicked(0).step, TeacherModel::Step::None);
        QCOMPARE(model.classPicked(3).step, TeacherModel::Step::None);
        // With both lists loaded, the class field's picker rows use the same text as
        // classNameList.
        QCOMPARE(joining().classFieldTapped().rows,
                 QStringList({"2026级 小一班", "2025级 中一班"}));
        // A member who is not editing gets no picker from the class field.
        QCOMPARE(member().classFieldTapped().step, TeacherModel::Step::None);
    }

    // ---- the parent's entry, as a state machine

    void parentCodeKindIsItsThirdCharacter_data() {
        // The parent's code is judged first by length and then by its third character. A '1' there
        // means a class code and a '2' means a family code; '0', another digit or a letter is
        // refused.
        QTest::addColumn<QString>("code");
        QTest::addColumn<ParentModel::Step>("step");
        QTest::addColumn<QString>("detail");
        QTest::newRow("empty") << "" << ParentModel::Step::Toast << "邀请码不能为空";
        // "YG10001" has a valid third character but only 7 characters, and it gets the length
        // text. The parent's length text differs from the teacher's.
        QTest::newRow("7") << "YG10001" << ParentModel::Step::Toast << "请检查您的邀请码(8-10位)";
        QTest::newRow("11") << "YG100000011" << ParentModel::Step::Toast
                            << "请检查您的邀请码(8-10位)";
        QTest::newRow("class") << "YG100011" << ParentModel::Step::VerifyCode << "class";
        QTest::newRow("family, 10") << "YG20000301" << ParentModel::Step::VerifyCode << "family";
        // A teacher's code, with '0' third, passes the length check and then fails the kind check.
        QTest::newRow("a teacher's code")
            << "YG000001" << ParentModel::Step::Toast << "请检查您的邀请码";
        QTest::newRow("another digit")
            << "YG300001" << ParentModel::Step::Toast << "请检查您的邀请码";
        QTest::newRow("a letter") << "YGX00001" << ParentModel::Step::Toast << "请检查您的邀请码";
    }
    void parentCodeKindIsItsThirdCharacter() {
        QFETCH(QString, code);
        QFETCH(ParentModel::Step, step);
        QFETCH(QString, detail);
        // A default-constructed model has no child to move. checkCode makes no request and only
        // names the kind found.
        const ParentModel::Next next = ParentModel().checkCode(code);
        QCOMPARE(next.step, step);
        if (step == ParentModel::Step::Toast) {
            QCOMPARE(next.text, detail);
        } else {
            QCOMPARE(next.kind == ParentModel::Kind::Class ? "class" : "family", detail);
            QCOMPARE(next.code, code);
        }
    }

    void parentStatesDrawAsTheyShould_data() {
        // In the parent's four sections, section 0 is the code, section 1 holds the class rows and
        // section 2 holds the family rows; the last section holds the button. "1,5,0,1" is a class
        // code and "1,0,5,1" is a family code.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("garden");
        QTest::addColumn<QString>("button");
        QTest::newRow("code entry") << ""
                                    << "1"
                                    << ""
                                    << "";
        // Only a class code fills the garden text, with its own prefix and no button title. Only a
        // family code sets a button title, and it fills no garden text.
        QTest::newRow("class code") << "class"
                                    << "1,5,0,1"
                                    << "★ 您孩子所在的幼儿园是阳光幼儿园"
                                    << "";
        QTest::newRow("family code") << "family"
                                     << "1,0,5,1"
                                     << ""
                                     << "确认孩子信息";
        // A class reply without classId is refused, and nothing is drawn beyond the code section.
        QTest::newRow("class reply without class") << "bad class"
                                                   << "1"
                                                   << ""
                                                   << "";
        // A family reply with an empty childId is also not drawn; the step for it is not compared
        // here.
        QTest::newRow("family reply without child") << "bad family"
                                                    << "1"
                                                    << ""
                                                    << "";
    }
    void parentStatesDrawAsTheyShould() {
        QFETCH(QString, reply);
        QFETCH(QString, rows);
        QFETCH(QString, garden);
        QFETCH(QString, button);
        ParentModel model;
        // A class reply that is accepted returns Reload, meaning the table is redrawn with the
        // class rows.
        if (reply == "class")
            QCOMPARE(model.codeChecked(ParentModel::Kind::Class, "YG100011", ClassReply).step,
                     ParentModel::Step::Reload);
        if (reply == "family")
            model.codeChecked(ParentModel::Kind::Family, "YG200301", FamilyReply);
        if (reply == "bad class") {
            QJsonObject partial = ClassReply;
            partial.remove("classId");
            QCOMPARE(model.codeChecked(ParentModel::Kind::Class, "YG100011", partial).step,
                     ParentModel::Step::Toast);
        }
        if (reply == "bad family")
            model.codeChecked(ParentModel::Kind::Family, "YG200301", QJsonObject{{"childId", ""}});
        QCOMPARE(rowsOf(model), rows);
        QCOMPARE(model.gardenName(), garden);
        // buttonTitle is optional. No title reads as an empty string, to compare with the table.
        QCOMPARE(model.buttonTitle().value_or(QString()), button);
        // The field stays open; the accepted code checked again asks nothing.
        QVERIFY(model.isCodeEditable());
        if (model.authInviteCode())
            QCOMPARE(model.checkCode(model.verifiedCode()).step, ParentModel::Step::None);
    }

    // A second code after an accepted one: editing the field forgets the accepted code, its
    // rows and the relation picked for its child; only a code the server accepted, with the ids
    // of its own reply, is ever sent.
    void parentSecondCodeReplacesTheFirst_data() {
        // Each event is a word and an optional code. "edit X" changes the field text; "relation"
        // picks 奶奶 with id "6"; "refused" delivers a 1001 refusal; "class X" or "family X"
        // delivers that kind's reply for the code X.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("confirm");
        // Deleting one character from the accepted class code forgets it. One section remains and
        // confirm sends nothing.
        QTest::newRow("edited: nothing accepted") << "class" << QStringList{"edit YG10001"} << "1"
                                                  << "none";
        // An edit that leaves the text unchanged keeps the code accepted with its rows.
        QTest::newRow("edited to the same text: still accepted")
            << "class" << QStringList{"edit YG100011"} << "1,5,0,1"
            << "class 1/11";
        // The relation picked after the family reply is the one sent: code, relation 6 and the
        // reply's child 301.
        QTest::newRow("family after class")
            << "class" << QStringList{"edit YG200301", "family YG200301", "relation"} << "1,0,5,1"
            << "family YG200301/6/301";
        QTest::newRow("class after family")
            << "family" << QStringList{"edit YG100011", "class YG100011"} << "1,5,0,1"
            << "class 1/11";
        // The relation 妈妈, picked for the first family code's child, is dropped with that code.
        // Confirm then asks for a relation.
        QTest::newRow("the relation goes with its child")
            << "family" << QStringList{"edit YG200302", "family YG200302"} << "1,0,5,1"
            << "toast 请填写您和孩子的关系";
        // The field moved on from YG200301 to YG200302 before the reply for YG200301 arrived. That
        // reply is dropped because it no longer matches the text typed.
        QTest::newRow("a reply for a code no longer typed")
            << "class" << QStringList{"edit YG200301", "edit YG200302", "family YG200301"} << "1"
            << "none";
        QTest::newRow("a refused second code accepts nothing")
            << "class" << QStringList{"edit YG200301", "refused"} << "1"
            << "none";
        // A relation picked while no code is accepted does not survive the later acceptance.
        QTest::newRow("a relation picked while no code is accepted")
            << "family" << QStringList{"edit YG200302", "relation", "family YG200302"} << "1,0,5,1"
            << "toast 请填写您和孩子的关系";
    }
    void parentSecondCodeReplacesTheFirst() {
        QFETCH(QString, first);
        QFETCH(QStringList, events);
        QFETCH(QString, rows);
        QFETCH(QString, confirm);
        ParentModel model;
        // The reply depends only on the kind, not on the code. Every family reply carries child
        // "301", and every class reply carries school "1" and class "11".
        const auto accept = [&](const QString& kind, const QString& code) {
            QJsonObject reply = kind == "class" ? ClassReply : FamilyReply;
            return model.codeChecked(kind == "class" ? ParentModel::Kind::Class
                                                     : ParentModel::Kind::Family,
                                     code, reply);
        };
        // The first code goes through codeEdited before its reply, as typing does on the screen.
        // That is how the model knows which code a reply belongs to.
        model.codeEdited(first == "class" ? "YG100011" : "YG200301");
        accept(first, first == "class" ? "YG100011" : "YG200301");
        // A first family code gets the relation 妈妈, id "2", so later rows can show whether that
        // relation survives.
        if (first == "family")
            model.relationPicked("妈妈", "2");
        for (const QString& event : events) {
            // section splits the event at the first space. For "relation" and "refused" the code
            // part is empty and unused.
            const QString word = event.section(' ', 0, 0);
            const QString code = event.section(' ', 1);
            if (word == "edit")
                model.codeEdited(code);
            else if (word == "relation")
                model.relationPicked("奶奶", "6");
            else if (word == "refused")
                QCOMPARE(model.codeFailed(1001).step, ParentModel::Step::Toast);
            else
                accept(word, code);
        }
        QCOMPARE(rowsOf(model), rows);
        // Whatever confirm yields is folded into one string: "class school/class", "family
        // code/relation/child", "toast text" or "none".
        const ParentModel::Next next = model.confirmPressed();
        QString sent = "none";
        if (next.step == ParentModel::Step::JoinClass)
            sent = "class " + next.schoolId + '/' + next.classId;
        else if (next.step == ParentModel::Step::JoinFamily)
            sent = "family " + QStringList{next.code, next.relationId, next.childId}.join('/');
        else if (next.step == ParentModel::Step::Toast)
            sent = "toast " + next.text;
        QCOMPARE(sent, confirm);
        // Whenever no code is accepted, the class garden text is gone too.
        if (!model.authInviteCode())
            QCOMPARE(model.gardenName(), QString());
    }

    void parentRelationPickerLeavesOutTakenParents_data() {
        // Only relatives with relation "1" or "2" mark the father or mother as taken. The id may
        // be a string or a number, and other ids such as "5" change nothing.
        QTest::addColumn<QJsonArray>("relations");
        QTest::addColumn<bool>("father");
        QTest::addColumn<bool>("mother");
        QTest::newRow("nobody yet") << QJsonArray() << false << false;
        QTest::newRow("a father") << QJsonArray{QJsonObject{{"relation", "1"}}} << true << false;
        QTest::newRow("a mother, as a number")
            << QJsonArray{QJsonObject{{"relation", 2}}, QJsonObject{{"relation", "5"}}} << false
            << true;
        QTest::newRow("both") << QJsonArray{QJsonObject{{"relation", "2"}},
                                            QJsonObject{{"relation", "1"}}}
                              << true << true;
    }
    void parentRelationPickerLeavesOutTakenParents() {
        QFETCH(QJsonArray, relations);
        QFETCH(bool, father);
        QFETCH(bool, mother);
        // relationsLoaded asks for the picker in every row, even when nobody is taken yet.
        const ParentModel::Next next = ParentModel().relationsLoaded(relations);
        QCOMPARE(next.step, ParentModel::Step::ShowRelationPicker);
        QCOMPARE(next.father, father);
        QCOMPARE(next.mother, mother);
    }

    void parentConfirmSendsWhatWasVerified_data() {
        // The child id given to the constructor is the child being moved. A class join sends it
        // after the school and class, or sends nothing when there is none. A family join always
        // sends the reply's child.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("childId");
        QTest::addColumn<bool>("relation");
        QTest::addColumn<ParentModel::Step>("step");
        QTest::addColumn<QString>("sent");
        QTest::newRow("class, new child") << "class"
                                          << "" << false << ParentModel::Step::JoinClass << "1/11/";
        QTest::newRow("class, moving a child")
            << "class"
            << "301" << false << ParentModel::Step::JoinClass << "1/11/301";
        QTest::newRow("family without relation")
            << "family"
            << "" << false << ParentModel::Step::Toast << "请填写您和孩子的关系";
        // The relation is given as the number 6 and sent as "6".
        QTest::newRow("family") << "family"
                                << "" << true << ParentModel::Step::JoinFamily << "YG200301/6/301";
    }
    void parentConfirmSendsWhatWasVerified() {
        QFETCH(QString, kind);
        QFETCH(QString, childId);
        QFETCH(bool, relation);
        QFETCH(ParentModel::Step, step);
        QFETCH(QString, sent);
        // An empty childId in the table means no child to move, passed as an empty optional.
        ParentModel model(childId.isEmpty() ? OptionalString() : OptionalString(childId));
        if (kind == "class")
            model.codeChecked(ParentModel::Kind::Class, "YG100011", ClassReply);
        else
            model.codeChecked(ParentModel::Kind::Family, "YG200301", FamilyReply);
        if (relation)
            model.relationPicked("姥姥", QJsonValue(6));
        const ParentModel::Next next = model.confirmPressed();
        QCOMPARE(next.step, step);
        if (step == ParentModel::Step::JoinClass)
            QCOMPARE(QStringList({next.schoolId, next.classId, next.childId}).join('/'), sent);
        else if (step == ParentModel::Step::JoinFamily)
            QCOMPARE(QStringList({next.code, next.relationId, next.childId}).join('/'), sent);
        else
            QCOMPARE(next.text, sent);
    }

    void parentLandsWhereItsCodeLeads_data() {
        // Where a join lands depends on the code kind, on whether a child is being moved, and on
        // the bool given to joined. The skip button's steps are checked in every row.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("moving");
        QTest::addColumn<bool>("inChain");
        QTest::addColumn<ParentModel::Step>("step");
        // Moving a child with a class code pops to the root, whatever the bool says.
        QTest::newRow("moving a child") << "class" << true << true << ParentModel::Step::PopToRoot;
        QTest::newRow("class code: the child form")
            << "class" << false << true << ParentModel::Step::AddChild;
        // A family code goes to the home when the bool is true and pops to the root when it is
        // false.
        QTest::newRow("family code in the chain")
            << "family" << false << true << ParentModel::Step::EnterHome;
        QTest::newRow("family code from a home")
            << "family" << false << false << ParentModel::Step::PopToRoot;
    }
    void parentLandsWhereItsCodeLeads() {
        QFETCH(QString, kind);
        QFETCH(bool, moving);
        QFETCH(bool, inChain);
        QFETCH(ParentModel::Step, step);
        ParentModel model(moving ? OptionalString("301") : OptionalString());
        if (kind == "class")
            model.codeChecked(ParentModel::Kind::Class, "YG100011", ClassReply);
        else
            model.codeChecked(ParentModel::Kind::Family, "YG200301", FamilyReply);
        QCOMPARE(model.joined(inChain).step, step);
        // skipPressed(true) pops to the child list and skipPressed(false) enters the home, after
        // either code kind.
        QCOMPARE(model.skipPressed(true).step, ParentModel::Step::PopToChildList);
        QCOMPARE(model.skipPressed(false).step, ParentModel::Step::EnterHome);
    }

    // ---- the screens drawing them

    // A member sees the school, class and job; changing only the job sends the current class.
    void teacherMemberChangesTheJob() {
        // A logged-in member of class 11 with job 1. The join reply is set in advance because Save
        // sends it.
        logIn({{"schoolId", "1"}, {"schoolName", "阳光幼儿园"}, {"classId", "11"}, {"jobId", "1"}});
        replyLists();
        m_fixture->server().setReply("GET", "/api/school/ReceiveInvitation",
                                     FixtureServer::envelope(0));
        auto* screen = show<SPWTeacherInputInviteCodeViewController>(
            "SPWTeacherInputInviteCodeViewController");
        // The table reaches three sections once both lists have arrived; until then the member
        // draws one empty section.
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 3);
        QCOMPARE(screen->title(), QString("班级信息"));
        // Section 0 has no rows: a member does not see the code entry.
        QCOMPARE(screen->tableView()->numberOfRows(0), 0);
        QCOMPARE(screen->gardenNameLabel()->text(), QString("*您所在的幼儿园是阳光幼儿园"));
        QCOMPARE(screen->classTextField()->text(), QString("2026级 小一班"));
        QCOMPARE(screen->jobTitleTextField()->text(), QString("班主任"));
        QCOMPARE(screen->nextButton()->title(), QString("重新关联幼儿园"));
        QCOMPARE(ViewGeometry::backgroundColor(screen->nextButton()), QColor(221, 221, 221));
        QCOMPARE(screen->rightBarButton()->title(), QString("编辑"));
        QVERIFY(!screen->ChangeIdentifyView()->isVisible());
        QVERIFY(ScreenCheck::capture("codeentry-teacher-member"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
        // A member's fields show, and a finger on their row opens no picker.
        QVERIFY(Finger::tap(screen->jobTitleTextField()->parentWidget()));
        QVERIFY(StringPickerSheet::visibleSheets().isEmpty());

        // Edit asks first. Once confirmed, the right button reads Save and the main button section
        // has no rows.
        QVERIFY(Finger::tapBarButton(screen->rightBarButton()));
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QCOMPARE(screen->rightBarButton()->title(), QString("保存"));
        QCOMPARE(screen->tableView()->numberOfRows(2), 0);
        // While editing, the job field opens its picker. Row 1 is job 2.
        QVERIFY(Finger::tap(screen->jobTitleTextField()));
        QCOMPARE(StringPickerSheet::visibleSheets().last()->title(), QString("选择职位"));
        QVERIFY(StringPickerSheet::pickRow(1));
        QCOMPARE(screen->jobTitleTextField()->text(), QString("配班老师"));
        // Save with only a job picked sends the current class "11" and the new subject "2", then
        // pops back to the home.
        QVERIFY(Finger::tapBarButton(screen->rightBarButton()));
        QTRY_COMPARE(m_navigation->viewControllers().size(), 1);
        const RecordedRequest join = m_fixture->server().requests().last();
        QCOMPARE(join.path, QString("/api/school/ReceiveInvitation"));
        QCOMPARE(join.query.value("classId"), QString("11"));
        QCOMPARE(join.query.value("subjectId"), QString("2"));
        // After the save, the session user holds the job and class names, and the audit status is
        // reset to "0".
        auto user = SPWSession::sharedInstance()->loggedInUser();
        QCOMPARE(user->job(), OptionalString("配班老师"));
        QCOMPARE(user->className(), OptionalString("2026级 小一班"));
        QCOMPARE(user->auditStatus(), OptionalString("0"));
    }

    // The class's code for its parents is offered to an approved member only, and opens with
    // its close button; a teacher awaiting approval or without a class is never offered it.
    void teacherMemberInvitesParents_data() {
        // The button to invite parents shows only for audit status "1" together with a class other
        // than "0".
        QTest::addColumn<QString>("auditStatus");
        QTest::addColumn<QString>("classId");
        QTest::addColumn<bool>("offered");
        QTest::newRow("approved") << "1"
                                  << "11" << true;
        QTest::newRow("awaiting approval") << "0"
                                           << "11" << false;
        QTest::newRow("approved, no class") << "1"
                                            << "0" << false;
    }
    void teacherMemberInvitesParents() {
        QFETCH(QString, auditStatus);
        QFETCH(QString, classId);
        QFETCH(bool, offered);
        logIn({{"schoolId", "1"},
               {"schoolName", "阳光幼儿园"},
               {"classId", classId},
               {"jobId", "1"},
               {"auditStatus", auditStatus}});
        replyLists();
        // The class's parent code that the invite screen shows.
        m_fixture->server().setReply(
            "GET", "/api/School/GetInviteCode",
            FixtureServer::envelope(
                0, QJsonObject{{"inviteCode", "YG100011"}, {"schoolName", "阳光幼儿园"}}));
        auto* screen = show<SPWTeacherInputInviteCodeViewController>(
            "SPWTeacherInputInviteCodeViewController");
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 3);
        // The test waits until no progress overlay shows, so the button is read after the screen's
        // loading has finished.
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        QCOMPARE(!screen->inviteParentsButton()->isHidden(), offered);
        if (!offered)
            return;
        // Changing the class or job hides it until the change is done.
        QVERIFY(Finger::tapBarButton(screen->rightBarButton()));
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QVERIFY(screen->inviteParentsButton()->isHidden());
        QVERIFY(Finger::tapBarButton(screen->rightBarButton()));
        QVERIFY(!screen->inviteParentsButton()->isHidden());

        // The invite screen is pushed on top with its close button on. Its label fills once its
        // code request returns, hence the QTRY.
        QVERIFY(Finger::tap(screen->inviteParentsButton()));
        auto* invite =
            qobject_cast<SPWInviteCodeViewController*>(m_navigation->topViewController());
        QVERIFY(invite);
        QVERIFY(invite->showCloseButton());
        QTRY_COMPARE(invite->inviteCodeLabel()->text(), QString("YG100011"));
        QCOMPARE(invite->title(), QString("邀请家长"));
        QVERIFY(invite->weChatButton()->isEnabled());
        // The close button is the invite screen's right bar item.
        BarButtonItem* close = invite->navigationItem()->rightBarButtonItem();
        QVERIFY(close);
        QCOMPARE(close->title(), QString("关闭"));
    }

    // Leaving the school: the code entry alone, without a way to skip; the next school's lists.
    void teacherMemberReassociates() {
        // The member state as in teacherMemberChangesTheJob; the lists are set so the member view
        // fills.
        logIn({{"schoolId", "1"}, {"schoolName", "阳光幼儿园"}, {"classId", "11"}, {"jobId", "1"}});
        replyLists();
        auto* screen = show<SPWTeacherInputInviteCodeViewController>(
            "SPWTeacherInputInviteCodeViewController");
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 3);
        // The main button shows exactly one alert, with the re-association message.
        QVERIFY(Finger::tap(screen->nextButton()));
        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().message,
                 QString("重新关联幼儿园之后,您将无法进入现在的班级,您确定这样做吗?"));
        // Once confirmed, the screen shows only the code section with its one row and no right
        // button, and the field opens for a new code.
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QCOMPARE(screen->tableView()->numberOfSections(), 1);
        QCOMPARE(screen->tableView()->numberOfRows(0), 1);
        QVERIFY(!screen->rightBarButton());
        QVERIFY(screen->inviteCodeTextField()->isEnabled());

        // New replies replace the earlier school and class replies. The job reply set by
        // replyLists stays.
        m_fixture->server().setReply(
            "GET", "/api/school/GetSchoolName",
            FixtureServer::envelope(0,
                                    QJsonObject{{"schoolId", "2"}, {"schoolName", "彩虹幼儿园"}}));
        m_fixture->server().setReply(
            "GET", "/api/school/GetClasses",
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"classId", "21"},
                                                              {"className", "彩虹班"},
                                                              {"classGrade", "2024"}}}));
        QVERIFY(Finger::tap(screen->inviteCodeTextField()));
        QVERIFY(Finger::type("YG000002"));
        QVERIFY(Finger::tap(screen->authButton()));
        // The form returns with three sections only after both lists of the new school have
        // arrived. The job list is fetched last.
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 3);
        QCOMPARE(m_fixture->server().requests().last().path, QString("/api/school/GetJobs"));
        QVERIFY(!screen->inviteCodeTextField()->isEnabled());
        QCOMPARE(screen->gardenNameLabel()->text(), QString("*您所在的幼儿园是彩虹幼儿园"));
        QVERIFY(Finger::tap(screen->classTextField()));
        // The class picker holds only the new school's class, with the suffix added to its grade.
        QCOMPARE(StringPickerSheet::visibleSheets().last()->rows(), QStringList{"2024级 彩虹班"});
        QVERIFY(StringPickerSheet::cancelNewest());
    }

    // The server's refusal of a code: its text, and the field stays open for another try.
    void teacherRefusedCodeKeepsTheField_data() {
        // Two server codes, and the text each gets: 1001 is a wrong code, and any other code such
        // as 1013 gets the network text.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("toast");
        QTest::newRow("wrong code") << 1001 << "请检查您的邀请码";
        QTest::newRow("anything else") << 1013 << "请求失败，请检查您的网络";
    }
    void teacherRefusedCodeKeepsTheField() {
        QFETCH(int, code);
        QFETCH(QString, toast);
        logIn({{"schoolId", "0"}});
        m_fixture->server().setReply("GET", "/api/school/GetSchoolName",
                                     FixtureServer::envelope(code));
        auto* screen = show<SPWTeacherInputInviteCodeViewController>(
            "SPWTeacherInputInviteCodeViewController");
        // A teacher without a school sees the join title and a skip button.
        QCOMPARE(screen->title(), QString("加入幼儿园"));
        QCOMPARE(screen->rightBarButton()->title(), QString("跳过"));
        QVERIFY(Finger::tap(screen->inviteCodeTextField()));
        QVERIFY(Finger::type("YG000009"));
        QVERIFY(Finger::tap(screen->authButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QVERIFY(screen->inviteCodeTextField()->isEnabled());
        QCOMPARE(screen->tableView()->numberOfSections(), 1);
        // After a refusal only the code check was requested. Neither list is fetched.
        QCOMPARE(paths(), QStringList{"GET school/GetSchoolName"});
        // A refused code does not leave the screen.
        QCOMPARE(m_navigation->topViewController(), screen);
    }

    // A class or job list that fails once the code is verified: its message, the verified code
    // stays locked in its field, and its button checks it again, which asks for the lists anew.
    // The button stays with the form too, a check like any other.
    void teacherFailedListLetsTheCodeBeCheckedAgain_data() {
        // Each row names the list whose request fails once.
        QTest::addColumn<QString>("failing");
        QTest::newRow("classes") << "/api/school/GetClasses";
        QTest::newRow("jobs") << "/api/school/GetJobs";
    }
    void teacherFailedListLetsTheCodeBeCheckedAgain() {
        QFETCH(QString, failing);
        auto* screen = showSchoolLessTeacher();
        // The queued failure answers the next request to that path once. Later requests fall back
        // to the reply set by showSchoolLessTeacher.
        m_fixture->server().queueReplies("GET", failing, {FixtureServer::envelope(1010)});
        QVERIFY(Finger::tap(screen->inviteCodeTextField()));
        QVERIFY(Finger::type("YG000001"));
        QVERIFY(Finger::tap(screen->authButton()));
        // The toast text comes from the failing list's reply, not from the code check.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"学校不存在"});
        // The test waits for the screen's pending work to finish before reading the layout.
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(screen->tableView()->numberOfSections(), 1);
        QVERIFY(!screen->inviteCodeTextField()->isEnabled());
        QCOMPARE(screen->inviteCodeTextField()->text(), QString("YG000001"));
        // The code field stays locked with its text, but the verify button stays enabled so the
        // same code can be checked again.
        QVERIFY(screen->authButton()->isEnabled());
        // The toast has gone by.
        ProgressOverlay::hideNow(nullptr);

        // Checking again sends GetSchoolName a second time with the same code. The lists then
        // arrive from the fallback replies and the form returns.
        QVERIFY(Finger::tap(screen->authButton()));
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 3);
        QCOMPARE(m_fixture->server().hits("GET", "/api/school/GetSchoolName"), 2);
        QCOMPARE(m_fixture->server()
                     .requestsTo("/api/school/GetSchoolName")
                     .last()
                     .query.value("inviteCode"),
                 QString("YG000001"));
        QVERIFY(!screen->inviteCodeTextField()->isEnabled());
        QVERIFY(screen->authButton()->isEnabled());
        QVERIFY(Finger::tap(screen->classTextField()));
        QCOMPARE(StringPickerSheet::visibleSheets().last()->rows(),
                 QStringList({"2026级 小一班", "2025级 中一班"}));
        QVERIFY(StringPickerSheet::cancelNewest());
    }

    // The verified code checked again, and a list of its school then fails: the form goes with
    // the lists it showed, never shown as a school without classes or jobs, and comes back whole
    // with the next check.
    void teacherCodeCheckedAgainWhoseListFails_data() {
        // The same two failing lists as the previous test.
        teacherFailedListLetsTheCodeBeCheckedAgain_data();
    }
    // First a full form, then a second check whose list fails, then a third check: three code
    // checks in all.
    void teacherCodeCheckedAgainWhoseListFails() {
        QFETCH(QString, failing);
        auto* screen = showSchoolLessTeacher();
        QVERIFY(Finger::tap(screen->inviteCodeTextField()));
        QVERIFY(Finger::type("YG000001"));
        QVERIFY(Finger::tap(screen->authButton()));
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 3);
        QVERIFY(ScreenTestFixture::settled());

        // The failure is queued only after the first form is complete, so it hits the second
        // check's list request.
        m_fixture->server().queueReplies("GET", failing, {FixtureServer::envelope(1010)});
        QVERIFY(Finger::tap(screen->authButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"学校不存在"});
        QVERIFY(ScreenTestFixture::settled());
        // The form drawn before is gone: one section, and the class field is not visible.
        QCOMPARE(screen->tableView()->numberOfSections(), 1);
        QVERIFY(!screen->classTextField()->isVisible());
        QVERIFY(!screen->inviteCodeTextField()->isEnabled());
        QCOMPARE(screen->inviteCodeTextField()->text(), QString("YG000001"));
        ProgressOverlay::hideNow(nullptr);

        // The third check gets complete lists, and the class picker shows both classes again.
        QVERIFY(Finger::tap(screen->authButton()));
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 3);
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(m_fixture->server().hits("GET", "/api/school/GetSchoolName"), 3);
        QVERIFY(Finger::tap(screen->classTextField()));
        QCOMPARE(StringPickerSheet::visibleSheets().last()->rows(),
                 QStringList({"2026级 小一班", "2025级 中一班"}));
        QVERIFY(StringPickerSheet::cancelNewest());
        // The successful third check adds no toast, so only the failure's toast was ever shown.
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList{"学校不存在"});
    }

    // A family code: the child, then the relation picker without the parents already taken.
    void parentFamilyCodeOffersTheFreeRelations() {
        // A parent, with identity "2". The relation kinds are loaded before the screen opens.
        logIn({{"identity", "2"}});
        QVERIFY(loadRelationKinds());
        m_fixture->server().setReply("GET", "/api/parent/receiveParentInvite",
                                     FixtureServer::envelope(0, FamilyReply));
        // The child already has a father, relation "1", so the picker leaves that kind out.
        m_fixture->server().setReply(
            "GET", "/api/Parent/getRelation",
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"relation", "1"}}}));
        auto* screen =
            show<SPWParentInputInviteCodeViewController>("SPWParentInputInviteCodeViewController");
        // Outside the chain there is no skip.
        QVERIFY(!screen->rightBarButton());
        QVERIFY(Finger::tap(screen->inviteCodeTextField()));
        QVERIFY(Finger::type("YG200301"));
        QVERIFY(Finger::tap(screen->authButton()));
        // Four sections, with the class rows empty and the five family rows filled from the reply.
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 4);
        QCOMPARE(screen->tableView()->numberOfRows(1), 0);
        QCOMPARE(screen->tableView()->numberOfRows(2), 5);
        QCOMPARE(screen->childNameTextField()->text(), QString("张子轩"));
        QCOMPARE(screen->nickNameTextField()->text(), QString("轩轩"));
        QCOMPARE(screen->nextButton()->title(), QString("确认孩子信息"));
        // The field stays open for another code.
        QVERIFY(screen->inviteCodeTextField()->isEnabled());
        // Confirm without a relation shows the relation toast and sends no join.
        QVERIFY(Finger::tap(screen->nextButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请填写您和孩子的关系"});
        // The toast has gone by.
        ProgressOverlay::hideNow(nullptr);

        // Tapping the relation field requests the child's relatives with the reply's childId
        // before the picker opens.
        QVERIFY(Finger::tap(screen->relationTextField()));
        QTRY_COMPARE(StringPickerSheet::visibleSheets().size(), 1);
        // Of the three kinds, 爸爸 is taken, so the picker offers 妈妈 and 爷爷; row 1 is 爷爷.
        QCOMPARE(StringPickerSheet::visibleSheets().first()->rows(), QStringList({"妈妈", "爷爷"}));
        QCOMPARE(m_fixture->server().requests().last().query.value("childId"), QString("301"));
        QVERIFY(StringPickerSheet::pickRow(1));
        QCOMPARE(screen->relationTextField()->text(), QString("爷爷"));
        QVERIFY(ScreenCheck::capture("codeentry-parent-family"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }

    // A parent who typed a class code types a family code over it: the class rows go with the
    // first keystroke, the child's come with the server's answer, and the join sends the family
    // code with its own child.
    void parentFamilyCodeAfterAClassCode() {
        // Replies are set for both code kinds, for the relatives, for the family join and for the
        // relation kinds. The relatives list is empty, so no kind is left out of the picker.
        logIn({{"identity", "2"}});
        m_fixture->server().setReply("GET", "/api/school/GetClassTeacher",
                                     FixtureServer::envelope(0, ClassReply));
        m_fixture->server().setReply("GET", "/api/parent/receiveParentInvite",
                                     FixtureServer::envelope(0, FamilyReply));
        m_fixture->server().setReply("GET", "/api/Parent/getRelation",
                                     FixtureServer::envelope(0, QJsonArray()));
        m_fixture->server().setReply("POST", "/api/parent/ComfirmChildRelation",
                                     FixtureServer::envelope(0));
        m_fixture->server().setReply(
            "GET", "/api/comment/getParenthoodList",
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"id", "1"}, {"title", "爸爸"}},
                                                  QJsonObject{{"id", "2"}, {"title", "妈妈"}}}));
        SPWParentHood* relations = SPWParentHood::sharedInstance();
        // QTRY waits for the relation kinds, which the shared instance fetches once created.
        QTRY_VERIFY(relations->parentHood().has_value());
        auto* screen =
            show<SPWParentInputInviteCodeViewController>("SPWParentInputInviteCodeViewController");
        QVERIFY(Finger::tap(screen->inviteCodeTextField()));
        QVERIFY(Finger::type("YG100011"));
        QVERIFY(Finger::tap(screen->authButton()));
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 4);
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        QCOMPARE(screen->tableView()->numberOfRows(1), 5);

        // End, then one Backspace, deletes the last character of the class code. The model forgets
        // the accepted code at once: one section and no garden text.
        QVERIFY(Finger::tap(screen->inviteCodeTextField()));
        QVERIFY(Finger::press(Qt::Key_End));
        QVERIFY(Finger::press(Qt::Key_Backspace));
        QCOMPARE(screen->tableView()->numberOfSections(), 1);
        QCOMPARE(screen->gardenNameLabel()->text(), QString());
        // Nothing accepted: the confirm button is gone with its section, nothing is sent.
        const int before = int(m_fixture->server().requests().size());
        // Seven more Backspaces clear the remaining seven characters of the 8-character class code
        // before the family code is typed.
        for (int i = 0; i < 7; ++i)
            QVERIFY(Finger::press(Qt::Key_Backspace));
        QVERIFY(Finger::type("YG200301"));
        QVERIFY(Finger::tap(screen->authButton()));
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 4);
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        QCOMPARE(screen->tableView()->numberOfRows(1), 0);
        QCOMPARE(screen->tableView()->numberOfRows(2), 5);
        QCOMPARE(screen->childNameTextField()->text(), QString("张子轩"));
        QCOMPARE(screen->nextButton()->title(), QString("确认孩子信息"));
        // The relatives list is empty, so the picker offers both kinds, and row 1 is 妈妈 with id
        // "2".
        QVERIFY(Finger::tap(screen->relationTextField()));
        QTRY_COMPARE(StringPickerSheet::visibleSheets().size(), 1);
        QVERIFY(StringPickerSheet::pickRow(1));
        QCOMPARE(screen->relationTextField()->text(), QString("妈妈"));
        QVERIFY(Finger::tap(screen->nextButton()));
        QTRY_COMPARE(m_fixture->server().hits("POST", "/api/parent/ComfirmChildRelation"), 1);
        // After the edits, the first request sent is the family code check, so no keystroke caused
        // a request.
        const QList<RecordedRequest> sent = m_fixture->server().requests().mid(before);
        QCOMPARE(sent.first().path, QString("/api/parent/receiveParentInvite"));
        const RecordedRequest join = sent.last();
        // The join posts the family code, its reply's child and the picked relation as form
        // fields.
        QCOMPARE(join.form.value("inviteCode"), QString("YG200301"));
        QCOMPARE(join.form.value("childId"), QString("301"));
        QCOMPARE(join.form.value("relationId"), QString("2"));
        // The class join was never sent.
        QCOMPARE(m_fixture->server().hits("POST", "/api/parent/ReceiveInvite"), 0);
    }

    // The relatives of the first child arrive only after the parent typed another family code
    // and the server accepted it: they open no picker, and the relation goes with the second
    // child, chosen among its own free relations.
    void parentLateRelativesOfAnotherChildAreDropped() {
        // A second reply copies FamilyReply but names child "302".
        logIn({{"identity", "2"}});
        QVERIFY(loadRelationKinds());
        QJsonObject secondChild = FamilyReply;
        secondChild["childId"] = "302";
        secondChild["childName"] = "王一诺";
        m_fixture->server().queueReplies(
            "GET", "/api/parent/receiveParentInvite",
            {FixtureServer::envelope(0, FamilyReply), FixtureServer::envelope(0, secondChild)});
        // The first child's relatives reply has hold set, so the server keeps it back until
        // releaseHeld. The second relatives reply marks both father and mother as taken.
        FixtureReply firstChildsRelatives = FixtureServer::envelope(0, QJsonArray());
        firstChildsRelatives.hold = true;
        m_fixture->server().queueReplies(
            "GET", "/api/Parent/getRelation",
            {firstChildsRelatives,
             FixtureServer::envelope(
                 0, QJsonArray{QJsonObject{{"relation", "1"}}, QJsonObject{{"relation", "2"}}})});
        m_fixture->server().setReply("POST", "/api/parent/ComfirmChildRelation",
                                     FixtureServer::envelope(0));
        auto* screen =
            show<SPWParentInputInviteCodeViewController>("SPWParentInputInviteCodeViewController");
        QVERIFY(Finger::tap(screen->inviteCodeTextField()));
        QVERIFY(Finger::type("YG200301"));
        QVERIFY(Finger::tap(screen->authButton()));
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 4);
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        // The relation tap asks for the first child's relatives. heldCount reaching 1 shows that
        // the request is pending on the server.
        QVERIFY(Finger::tap(screen->relationTextField()));
        QTRY_COMPARE(m_fixture->server().heldCount(), 1);

        // Replacing the last character turns YG200301 into YG200302, and the second reply then
        // fills in the second child.
        QVERIFY(Finger::tap(screen->inviteCodeTextField()));
        QVERIFY(Finger::press(Qt::Key_End));
        QVERIFY(Finger::press(Qt::Key_Backspace));
        QVERIFY(Finger::type("2"));
        QVERIFY(Finger::tap(screen->authButton()));
        QTRY_COMPARE(screen->childNameTextField()->text(), QString("王一诺"));
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        QCOMPARE(screen->tableView()->numberOfRows(2), 5);
        // The first child's relatives are released only after the second code was accepted. Once
        // settled, no picker is open and the relation field is still empty.
        m_fixture->server().releaseHeld();
        QVERIFY(ScreenTestFixture::settled());
        QVERIFY(StringPickerSheet::visibleSheets().isEmpty());
        QCOMPARE(screen->relationTextField()->text(), QString());

        // A new tap asks for the relatives with childId "302". With 1 and 2 taken, only 爷爷
        // remains, with id "3".
        QVERIFY(Finger::tap(screen->relationTextField()));
        QTRY_COMPARE(StringPickerSheet::visibleSheets().size(), 1);
        QCOMPARE(StringPickerSheet::visibleSheets().first()->rows(), QStringList{"爷爷"});
        QCOMPARE(m_fixture->server().requests().last().query.value("childId"), QString("302"));
        QVERIFY(StringPickerSheet::pickRow(0));
        QVERIFY(Finger::tap(screen->nextButton()));
        QTRY_COMPARE(m_fixture->server().hits("POST", "/api/parent/ComfirmChildRelation"), 1);
        const RecordedRequest join = m_fixture->server().requests().last();
        // The join sends the second code, its own child and the relation picked for that child.
        QCOMPARE(join.form.value("inviteCode"), QString("YG200302"));
        QCOMPARE(join.form.value("childId"), QString("302"));
        QCOMPARE(join.form.value("relationId"), QString("3"));
    }

    // A class code with a child to move: "School/RebindClass" and back to the root.
    void parentMovesAChildToTheCodesClass() {
        logIn({{"identity", "2"}});
        // The class reply and the rebind reply; the setup passes child "301" to the screen before
        // it is pushed.
        m_fixture->server().setReply("GET", "/api/school/GetClassTeacher",
                                     FixtureServer::envelope(0, ClassReply));
        m_fixture->server().setReply("POST", "/api/School/RebindClass", FixtureServer::envelope(0));
        auto* screen = show<SPWParentInputInviteCodeViewController>(
            "SPWParentInputInviteCodeViewController",
            [](auto* s) { s->setPropChildId(QStringLiteral("301")); });
        QVERIFY(Finger::tap(screen->inviteCodeTextField()));
        QVERIFY(Finger::type("YG100011"));
        QVERIFY(Finger::tap(screen->authButton()));
        QTRY_COMPARE(screen->tableView()->numberOfSections(), 4);
        // A class code fills the garden text, with its prefix, and the teacher's name from the
        // reply.
        QCOMPARE(screen->gardenNameLabel()->text(), QString("★ 您孩子所在的幼儿园是阳光幼儿园"));
        QCOMPARE(screen->teachNameTextField()->text(), QString("李晓静"));
        // With a child to move, confirm posts RebindClass with that child and the reply's class,
        // then pops to the root.
        QVERIFY(Finger::tap(screen->nextButton()));
        QTRY_COMPARE(m_navigation->viewControllers().size(), 1);
        const RecordedRequest rebind = m_fixture->server().requests().last();
        QCOMPARE(rebind.path, QString("/api/School/RebindClass"));
        QCOMPARE(rebind.form.value("childId"), QString("301"));
        QCOMPARE(rebind.form.value("classId"), QString("11"));
        // After the rebind, the session user holds the new class id.
        QCOMPARE(SPWSession::sharedInstance()->loggedInUser()->classID(), OptionalString("11"));
    }
};

// QTEST_MAIN builds the application and runs each private slot, with init and cleanup around it.
// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(CodeEntryTest)
#include "tst_codeentry.moc"
