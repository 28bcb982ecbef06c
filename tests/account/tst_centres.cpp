/*
 * Drives the teacher, parent and director account centres and the teacher detail screen through
 * simulated taps against a fixture server, then checks which screen, toast or popup each entry
 * produces. Each case logs a user into the shared session with logIn, builds a centre, and pushes
 * it with show onto a new navigation controller. checkTap then taps a row and checks the top
 * screen, an alert or a toast. Data-driven cases pair a _data slot that fills named columns with a
 * slot that reads them back with QFETCH. init gives every case a fresh fixture and clears the
 * "ParentRedDot" default, and cleanup drops that fixture again.
 */
#include "account/SPWEditInfoViewController.h"
#include "account/SPWEditSchoolViewController.h"
#include "account/SPWLeaderCenterViewController.h"
#include "account/SPWParentCenterViewController.h"
#include "account/SPWTeacherCenterViewController.h"
#include "account/SPWTeacherInfoViewController.h"
#include "family/SPWChildListViewController.h"
#include "models/SPWParentHood.h"
#include "models/SPWSchoolInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "school/SPWBusScheduleViewController.h"
#include "school/SPWClassScheduleViewController.h"
#include "school/SPWDirectorViewModel.h"
#include "school/SPWEditClassViewController.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWHeadButton.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {
// The audit status values are stored as text on the user record; the rows use these names so that
// each table reads by meaning.
const QString Approved = QStringLiteral("1");
const QString Waiting = QStringLiteral("0");

// The logged-in user of a case: identity, school, class and approval.
struct Who {
    // With the defaults, Who{} is an approved teacher (identity "1") at school "7" in class "31".
    // Brace-initialised rows override the fields in declaration order, so Who{"1", "0", "0",
    // Waiting} replaces identity, schoolID, classID and auditStatus.
    QString identity = QStringLiteral("1");
    QString schoolID = QStringLiteral("7");
    QString classID = QStringLiteral("31");
    // This is an OptionalString, so a row can also carry an empty QString, as oddStatus does, to
    // see how an empty approval is treated.
    OptionalString auditStatus = Approved;
    // "0" is the value the parent rows use for "no current child"; the parent cases overwrite it
    // with "301" when a child is set.
    QString nowChildID = QStringLiteral("0");
};

// Builds a new user record on every call and hands it to the shared session. Tests call it again
// in the middle of a case to change school, class or approval while a centre is covered, and the
// centre sees the change when it reappears.
void logIn(const Who& who) {
    auto user = std::make_shared<SPWUserInfo>();
    // The uid "12" matches the uid given to updateLoginState and the default parentId of child(),
    // which makes the default child's first parent the logged-in user; directorDecides expects the
    // same "12" in the posted form.
    user->setUid(QStringLiteral("12"));
    user->setIdentity(who.identity);
    // School name, class name and job are fixed; together they form the header line "阳光幼儿园 | 小一班 |
    // 班主任" checked in teacherHeader.
    user->setName(QStringLiteral("李晓静"));
    user->setSchoolID(who.schoolID);
    user->setSchoolName(QStringLiteral("阳光幼儿园"));
    user->setClassID(who.classID);
    user->setClassName(QStringLiteral("小一班"));
    user->setJob(QStringLiteral("班主任"));
    user->setAuditStatus(who.auditStatus);
    user->setNowChildID(who.nowChildID);
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// A child info dictionary as the parent's home hands it over.
QJsonObject child(const QString& parentId = QStringLiteral("12"), int relation = 2,
                  int relationStatus = 1, int status = 1,
                  const QString& className = QStringLiteral("小一班")) {
    // relation is stored as a string and the two statuses as JSON numbers. For example,
    // child("40", 3, 0) gives a child whose first parent is uid "40" rather than the user, with
    // relation "3" and relationStatus 0; the rows treat this as a relative awaiting the first
    // parent's approval.
    return {{"childId", "301"},
            {"childName", "朵朵"},
            {"parentId", parentId},
            {"relation", QString::number(relation)},
            {"relationStatus", relationStatus},
            {"status", status},
            {"className", className}};
}

// What an entry does: opens a screen of this class, or says this (a toast or the alert).
struct Outcome {
    // Only one of the three fields is set per row. checkTap tests screen first, then alert, and
    // otherwise falls through to toast. Alerts have no helper, so graduatedAlert is built by hand.
    QString screen;
    QString toast;
    QString alert;
};
// Expects the top controller's meta-object class name to equal screen after the tap.
Outcome opens(const QString& screen) {
    return {screen, {}, {}};
}
// Expects the tap to leave the same screen on top and record exactly this one toast.
Outcome says(const QString& toast) {
    return {{}, toast, {}};
}
// Route for loading a teacher's detail record, answered per case via setReply with teacherRecord.
const QString TeacherRoute = QStringLiteral("/api/school/GetClassTeacherInfo");
// Route the director's approve, reject and remove choices post to; directorDecides checks its form
// fields.
const QString StateRoute = QStringLiteral("/api/master/updateTeacherReviewState");

// The teacher record as the server sends it.
QJsonObject teacherRecord(const QString& auditStatus,
                          const QString& headIcon = QStringLiteral("(null)")) {
    // lifeRecordCount arrives as a string and growRecordCount as a number; teacherDetailControls
    // expects both to show as plain text, "18" and "6". The class is a nested object, and its
    // className fills the class label.
    return {{"headIcon", headIcon},
            {"name", "陈思"},
            {"telephone", "13700000021"},
            {"class", QJsonObject{{"classId", "31"}, {"className", "小一班"}}},
            {"job", "配班老师"},
            {"lifeRecordCount", "18"},
            {"growRecordCount", 6},
            {"auditStatus", auditStatus}};
}
// Route the director centre queries on appearance and, in mySchoolWaitsForTheSchoolRecord, again
// when "我的幼儿园" is tapped.
const QString SchoolRoute = QStringLiteral("/api/school/GetSchoolInfo");

// The director's school as the server sends it, with this many classes.
FixtureReply schoolReply(int classes, const QString& name = QStringLiteral("阳光幼儿园")) {
    // Class ids count up from 31. For classes = 2 the list holds {"31", "小1班"} and {"32", "小2班"};
    // countOfClass on the view model is expected to equal the count given here. Code 0 in the
    // envelope is the success case throughout these tests.
    QJsonArray list;
    for (int i = 0; i < classes; ++i)
        list.append(QJsonObject{{"classId", QString::number(31 + i)},
                                {"className", QStringLiteral("小%1班").arg(i + 1)}});
    return FixtureServer::envelope(0, QJsonObject{{"schoolName", name}, {"class", list}});
}
} // namespace

using Form = QMap<QString, QString>;

// Registering the types lets QTest::addColumn and QFETCH carry Who and Outcome through QVariant.
Q_DECLARE_METATYPE(Who)
Q_DECLARE_METATYPE(Outcome)

class CentresTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // A QPointer becomes null if the controller it points to is deleted. show replaces it on every
    // call.
    QPointer<NavigationController> m_navigation;

    // The screen on top of a stand-in for the home that opened it.
    template <class T>
    T* show(T* screen) {
        // A plain ViewController sits at the root, so the centre is pushed above something:
        // popping it, as backButton does in teacherHeader, leaves one controller on the stack.
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        // The push is not animated, so the centre is on top as soon as show returns and the checks
        // can run at once.
        m_navigation->pushViewController(screen, false);
        Application::shared()->makeKeyAndVisible();
        return screen;
    }

    // Destination screens are named by their class-name string, so every expected screen must
    // carry Q_OBJECT for the comparison to match.
    QString topClass() const {
        return QString::fromLatin1(m_navigation->topViewController()->metaObject()->className());
    }

    // Taps the row with a finger and compares what follows with the expected outcome.
    void checkTap(TableViewController* screen, const IndexPath& row, const Outcome& expected) {
        // QVERIFY and QCOMPARE return from checkTap itself on failure. The calling test carries on
        // afterwards, but the case is still reported as failed.
        QWidget* cell = screen->tableView()->cellForRow(row);
        QVERIFY(cell);
        QVERIFY(Finger::tap(cell));
        // When a screen is expected, nothing else is checked: the pushed screen covers any toast
        // or popup.
        if (!expected.screen.isEmpty()) {
            QCOMPARE(topClass(), expected.screen);
            return;
        }
        // Every outcome other than a screen must leave the tapped centre on top.
        QCOMPARE(m_navigation->topViewController(), screen);
        if (!expected.alert.isEmpty()) {
            // An alert must be the only popup, with the title "提示" and a single "知道了" button.
            const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
            QCOMPARE(popups.size(), 1);
            QCOMPARE(popups.first().title, QString("提示"));
            QCOMPARE(popups.first().message, expected.alert);
            QCOMPARE(popups.first().buttonTitles, QStringList{"知道了"});
            return;
        }
        // The toast is recorded after the tap is handled, so the check retries; the list must
        // contain exactly this one toast.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{expected.toast});
    }

private Q_SLOTS:
    void init() {
        // A new fixture per case means a server reply set in one case never answers requests in
        // the next.
        m_fixture = ScreenTestFixture::withDelegate();
        // UserDefaults outlives a case, and parentHeaderAndRedDot writes this key, so it is
        // cleared before every case.
        UserDefaults::standard().remove(QStringLiteral("ParentRedDot"));
    }
    void cleanup() { m_fixture.reset(); }

    // Every entry of the teacher's centre for each kind of teacher: the graduation alert comes
    // before any other check, then school, class and approval.
    void teacherEntries_data() {
        QTest::addColumn<Who>("who");
        QTest::addColumn<bool>("graduated");
        QTest::addColumn<IndexPath>("row");
        QTest::addColumn<Outcome>("outcome");
        const Who approved;
        // schoolID and classID "0" stand for no school and no class; every entry in section 1 then
        // toasts notJoined.
        const Who noSchool{"1", "0", "0", Waiting};
        const Who noClass{"1", "7", "0", Approved};
        const Who waiting{"1", "7", "31", Waiting};
        const Who oddStatus{"1", "7", "31", QString()};
        const QString notJoined = "您还未关联幼儿园";
        // The alert is built by hand because it uses the alert field; checkTap checks its title
        // and button.
        const Outcome graduatedAlert{{}, {}, "您所在的班级已毕业"};
        QTest::newRow("graduated: invite") << approved << true << IndexPath{1, 0} << graduatedAlert;
        QTest::newRow("graduated: bus") << approved << true << IndexPath{1, 1} << graduatedAlert;
        // noSchool is used here so that the graduation alert is seen to win even where the school
        // check would otherwise toast notJoined.
        QTest::newRow("graduated: timetable")
            << noSchool << true << IndexPath{1, 2} << graduatedAlert;
        // Settings in section 2 ignores graduation and every other check.
        QTest::newRow("graduated: settings still open")
            << approved << true << IndexPath{2, 0} << opens("SPWSettingsViewController");
        QTest::newRow("approved: invite")
            << approved << false << IndexPath{1, 0} << opens("SPWInviteCodeViewController");
        QTest::newRow("approved: bus")
            << approved << false << IndexPath{1, 1} << opens("SPWBusScheduleViewController");
        QTest::newRow("approved: timetable")
            << approved << false << IndexPath{1, 2} << opens("SPWClassScheduleViewController");
        QTest::newRow("no school: invite")
            << noSchool << false << IndexPath{1, 0} << says(notJoined);
        QTest::newRow("no school: bus") << noSchool << false << IndexPath{1, 1} << says(notJoined);
        QTest::newRow("no school: timetable")
            << noSchool << false << IndexPath{1, 2} << says(notJoined);
        QTest::newRow("no class: invite") << noClass << false << IndexPath{1, 0} << says(notJoined);
        // Without a class, only the invitation is refused; bus and timetable still open.
        QTest::newRow("no class: bus")
            << noClass << false << IndexPath{1, 1} << opens("SPWBusScheduleViewController");
        QTest::newRow("no class: timetable")
            << noClass << false << IndexPath{1, 2} << opens("SPWClassScheduleViewController");
        QTest::newRow("waiting: invite") << waiting << false << IndexPath{1, 0}
                                         << says("园长正在审核您的信息，暂时还不能邀请家长");
        QTest::newRow("waiting: bus") << waiting << false << IndexPath{1, 1}
                                      << says("园长正在审核您的信息，暂时无法查看班车信息。");
        QTest::newRow("waiting: timetable") << waiting << false << IndexPath{1, 2}
                                            << says("园长正在审核您的信息，暂时无法查看课程信息。");
        // An empty auditStatus is handled like Waiting for this entry.
        QTest::newRow("empty approval counts as waiting for the bus")
            << oddStatus << false << IndexPath{1, 1}
            << says("园长正在审核您的信息，暂时无法查看班车信息。");
        QTest::newRow("settings") << noSchool << false << IndexPath{2, 0}
                                  << opens("SPWSettingsViewController");
    }
    void teacherEntries() {
        QFETCH(Who, who);
        QFETCH(bool, graduated);
        QFETCH(IndexPath, row);
        QFETCH(Outcome, outcome);
        logIn(who);
        auto* center = new SPWTeacherCenterViewController;
        // The graduation flag must be set before show, since the entry's check runs when the row
        // is tapped on the shown centre.
        center->setPropClassIsGraduation(graduated);
        show(center);
        checkTap(center, row, outcome);
        // Bus and timetable screens opened from here must carry the logged-in user's school and
        // class. For noClass this means the timetable gets class "0".
        if (auto* bus =
                qobject_cast<SPWBusScheduleViewController*>(m_navigation->topViewController()))
            QCOMPARE(bus->schoolID(), OptionalString(who.schoolID));
        if (auto* timetable =
                qobject_cast<SPWClassScheduleViewController*>(m_navigation->topViewController()))
            QCOMPARE(timetable->classId(), OptionalString(who.classID));
    }

    // The header: the join button without a school, else the line, with the badge while the
    // director has not approved; the badge is made once however often the centre reappears.
    void teacherHeader() {
        // A teacher with no school: the header shows only the join button, and no badge has been
        // made yet.
        logIn(Who{"1", "0", "0", Waiting});
        auto* center = show(new SPWTeacherCenterViewController);
        // The centre hides the navigation bar while it is on top; the pushed screen shows it
        // again, and returning hides it once more.
        QVERIFY(m_navigation->isNavigationBarHidden());
        QCOMPARE(center->nameLabel()->text(), QString("李晓静"));
        QVERIFY(center->bindSchoolButton()->isVisible());
        QVERIFY(!center->schoolNameLabel()->isVisible());
        QVERIFY(!center->auditBadge());
        // The join button opens the invite-code input screen.
        QVERIFY(Finger::tap(center->bindSchoolButton()));
        QCOMPARE(topClass(), QString("SPWTeacherInputInviteCodeViewController"));
        QVERIFY(!m_navigation->isNavigationBarHidden());

        // Joined meanwhile, awaiting approval: back on the centre.
        logIn(Who{"1", "7", "31", Waiting});
        m_navigation->popViewController(false);
        QVERIFY(m_navigation->isNavigationBarHidden());
        QVERIFY(!center->bindSchoolButton()->isVisible());
        // While approval is pending, the header line ends in two blanks, next to the badge; once
        // approved, the line has none.
        QCOMPARE(center->schoolNameLabel()->text(), QString("阳光幼儿园 | 小一班 | 班主任  "));
        QVERIFY(center->auditBadge() && center->auditBadge()->isVisible());
        QCOMPARE(center->auditBadge()->text(), QString("审核中"));
        // The badge has a fixed 50 by 14 size.
        QCOMPARE(center->auditBadge()->size(), QSize(50, 14));
        // Saves a screenshot and checks that no text in the window is unreadable.
        QVERIFY(ScreenCheck::capture("teacher-center-waiting"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());

        QVERIFY(Finger::tap(center->editButton()));
        QCOMPARE(topClass(), QString("SPWEditInfoViewController"));
        m_navigation->popViewController(false);
        // After a second appearance there is still exactly one label named "auditBadge", so
        // reappearing reuses the badge rather than adding another.
        const QList<Label*> badges = center->view()->findChildren<Label*>("auditBadge");
        QCOMPARE(badges.size(), 1);

        // Approved while the centre stays alive: the line loses its blanks and the badge goes.
        logIn(Who{});
        QVERIFY(Finger::tap(center->editButton()));
        m_navigation->popViewController(false);
        QCOMPARE(center->schoolNameLabel()->text(), QString("阳光幼儿园 | 小一班 | 班主任"));
        QVERIFY(!center->auditBadge()->isVisible());

        // The back button pops the centre to the root controller, which shows the navigation bar
        // again.
        QVERIFY(Finger::tap(center->backButton()));
        QCOMPARE(m_navigation->viewControllers().size(), 1);
        QVERIFY(!m_navigation->isNavigationBarHidden());
    }

    // Every entry of the parent's centre: child set, the first parent's approval of this
    // parent, the teacher's approval of the child, then the child's class.
    void parentEntries_data() {
        // childInfo goes to setChildInfo and audited to setChildAuditState, the teacher's approval
        // of the child; nowChildID is the user's current child.
        QTest::addColumn<QString>("nowChildID");
        QTest::addColumn<QJsonObject>("childInfo");
        QTest::addColumn<bool>("audited");
        QTest::addColumn<IndexPath>("row");
        QTest::addColumn<Outcome>("outcome");
        const QString noChild = "您还没有设置孩子";
        const QString parentWaits = "第一家长正在审核您的信息，请耐心等待";
        const QString teacherWaits = "老师正在审核孩子的信息，请耐心等待";
        const QString leftClass = "孩子已经不属于本班,不能查阅/无法提交";
        // The default child is approved at every level; only the missing current child ("0") stops
        // the entry.
        QTest::newRow("first parent without a current child: family")
            << "0" << child() << true << IndexPath{1, 1} << says(noChild);
        QTest::newRow("first parent without a current child: contacts")
            << "0" << child() << true << IndexPath{1, 2} << says(noChild);
        // An empty child dictionary gets the same answer as a missing current child.
        QTest::newRow("no child info at all: introduction")
            << "0" << QJsonObject() << false << IndexPath{1, 3} << says(noChild);
        // parentId "40" is not the logged-in "12", and relationStatus 0 means this parent still
        // awaits the first parent.
        QTest::newRow("relative awaiting the first parent: family")
            << "0" << child("40", 3, 0) << true << IndexPath{1, 1} << says(parentWaits);
        // A current child does not get past the first parent's check.
        QTest::newRow("relative awaiting the first parent, with a current child: contacts")
            << "301" << child("40", 3, 0) << true << IndexPath{1, 2} << says(parentWaits);
        // Family opens even while the teacher has not approved the child; contacts and
        // introduction do not.
        QTest::newRow("child awaiting the teacher: family opens")
            << "301" << child() << false << IndexPath{1, 1}
            << opens("SPWRelationListViewController");
        QTest::newRow("child awaiting the teacher: contacts")
            << "301" << child() << false << IndexPath{1, 2} << says(teacherWaits);
        QTest::newRow("child awaiting the teacher: introduction")
            << "301" << child() << false << IndexPath{1, 3} << says(teacherWaits);
        // status 3 marks a child no longer in its class: family still opens, while contacts is
        // refused with leftClass.
        QTest::newRow("child removed from its class: family opens")
            << "301" << child("12", 2, 1, 3) << true << IndexPath{1, 1}
            << opens("SPWRelationListViewController");
        QTest::newRow("child removed from its class: contacts")
            << "301" << child("12", 2, 1, 3) << true << IndexPath{1, 2} << says(leftClass);
        // An empty class name is refused in the same way as status 3.
        QTest::newRow("child without a class name: introduction")
            << "301" << child("12", 2, 1, 1, "") << true << IndexPath{1, 3} << says(leftClass);
        QTest::newRow("contacts") << "301" << child() << true << IndexPath{1, 2}
                                  << opens("SPWContactsViewController");
        QTest::newRow("introduction")
            << "301" << child() << true << IndexPath{1, 3} << opens("SPWSchoolIntroViewController");
        // The children list in row {1, 0} opens with no child, no approval and no child info.
        QTest::newRow("children list without any check")
            << "0" << QJsonObject() << false << IndexPath{1, 0}
            << opens("SPWChildListViewController");
        QTest::newRow("settings") << "0" << QJsonObject() << false << IndexPath{2, 0}
                                  << opens("SPWSettingsViewController");
    }
    void parentEntries() {
        QFETCH(QString, nowChildID);
        QFETCH(QJsonObject, childInfo);
        QFETCH(bool, audited);
        QFETCH(IndexPath, row);
        QFETCH(Outcome, outcome);
        // Identity "2" is the parent; the rest of Who keeps its defaults apart from the current
        // child.
        Who who{"2"};
        who.nowChildID = nowChildID;
        logIn(who);
        auto* center = new SPWParentCenterViewController;
        center->setChildInfo(childInfo);
        center->setChildAuditState(audited);
        show(center);
        checkTap(center, row, outcome);
    }

    // The children list may be changed by the first parent, a father or a mother only.
    void childrenListRights_data() {
        QTest::addColumn<QJsonObject>("childInfo");
        QTest::addColumn<bool>("mayEdit");
        // Relation 4 alone would not allow editing, but parentId "12" is the logged-in user, which
        // makes her the first parent.
        QTest::newRow("first parent, a grandmother") << child("12", 4) << true;
        QTest::newRow("father") << child("40", 1) << true;
        QTest::newRow("mother") << child("40", 2) << true;
        QTest::newRow("grandfather") << child("40", 3) << false;
        // child("", 5) is rebuilt with parentId as the JSON number 12, to check that a numeric id
        // still matches the user's "12".
        QJsonObject numeric = child("", 5);
        numeric.insert("parentId", 12);
        QTest::newRow("first parent's id as a number") << numeric << true;
    }
    void childrenListRights() {
        QFETCH(QJsonObject, childInfo);
        QFETCH(bool, mayEdit);
        logIn(Who{"2"});
        auto* center = new SPWParentCenterViewController;
        center->setChildInfo(childInfo);
        show(center);
        // Row {1, 0} opens the children list whatever the child's state, so no approval is set
        // here.
        QVERIFY(Finger::tap(center->tableView()->cellForRow({1, 0})));
        auto* list = qobject_cast<SPWChildListViewController*>(m_navigation->topViewController());
        QVERIFY(list);
        QCOMPARE(list->haveEditLimit(), mayEdit);
        // The list gets parentId as text: the number 12 becomes "12" through
        // toVariant().toString().
        QCOMPARE(list->propParentId(),
                 OptionalString(childInfo.value("parentId").toVariant().toString()));
    }

    // The header names the child and the relation; the red dot follows "ParentRedDot" at each
    // appearance until the family list is opened from here, then it is gone for good.
    void parentHeaderAndRedDot() {
        // The relation names load into a shared object; after a reset, the case waits until
        // relation "2" has a name before the header can show it.
        SPWParentHood::resetSharedInstance();
        m_fixture->server().setReply(
            "GET", "/api/comment/getParenthoodList",
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"id", "2"}, {"title", "妈妈"}}}));
        QTRY_VERIFY(!SPWParentHood::sharedInstance()->nameForRelationId("2").isEmpty());
        Who who{"2"};
        who.nowChildID = "301";
        logIn(who);
        // The dot's state is read from this default when the centre appears.
        UserDefaults::standard().setString("ParentRedDot", QStringLiteral("1"));
        auto* center = new SPWParentCenterViewController;
        center->setChildInfo(child());
        center->setChildAuditState(true);
        show(center);
        QVERIFY(m_navigation->isNavigationBarHidden());
        // The header is the child's name plus the relation title from the loaded list, here 朵朵 and
        // 妈妈.
        QCOMPARE(center->schoolNameLabel()->text(), QString("朵朵的妈妈"));
        QCOMPARE(center->nameLabel()->text(), QString("李晓静"));
        QVERIFY(center->redCircle()->isVisible());
        QVERIFY(ScreenCheck::capture("parent-center-red-dot"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());

        // Set while the centre is covered: seen when it comes back. Cleared likewise.
        QVERIFY(Finger::tap(center->editButton()));
        QCOMPARE(topClass(), QString("SPWInputParentInfoViewController"));
        // The default changes while the edit screen covers the centre; the dot follows it when the
        // centre reappears, first off and then, after settings, on again.
        UserDefaults::standard().setString("ParentRedDot", QStringLiteral("0"));
        m_navigation->popViewController(false);
        QVERIFY(!center->redCircle()->isVisible());
        UserDefaults::standard().setString("ParentRedDot", QStringLiteral("1"));
        QVERIFY(Finger::tap(center->tableView()->cellForRow({2, 0})));
        m_navigation->popViewController(false);
        QVERIFY(center->redCircle()->isVisible());

        // Opening the family list from this centre writes "0" to the default itself.
        QVERIFY(Finger::tap(center->tableView()->cellForRow({1, 1})));
        QCOMPARE(topClass(), QString("SPWRelationListViewController"));
        QCOMPARE(UserDefaults::standard().string("ParentRedDot"), OptionalString("0"));
        // Setting "1" again no longer matters: redCircle() returns null afterwards, so the dot no
        // longer exists rather than just being hidden.
        UserDefaults::standard().setString("ParentRedDot", QStringLiteral("1"));
        m_navigation->popViewController(false);
        QVERIFY(!center->redCircle());
    }
    // What each viewer gets to decide: only a director, before the record (from the class
    // page's word) and after it (from the record's own approval state).
    void teacherDetailControls_data() {
        // identity "0" is the director; propIsAudio is the class page's word, and auditStatus is
        // the record's own.
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("propIsAudio");
        QTest::addColumn<QString>("auditStatus");
        QTest::addColumn<bool>("buttonBefore");
        QTest::addColumn<bool>("buttonAfter");
        QTest::addColumn<bool>("removalItem");
        // Before the record loads, only propIsAudio decides the button; afterwards the record's
        // auditStatus "0" keeps it.
        QTest::newRow("director, teacher waiting") << "0" << true << "0" << true << true << false;
        // An approved record removes the button and adds the removal bar item.
        QTest::newRow("director, teacher approved")
            << "0" << false << "1" << false << false << true;
        // No button at first, but the loaded record saying "0" brings it up.
        QTest::newRow("director, the record says waiting")
            << "0" << false << "0" << false << true << false;
        // Non-directors never get the button or the removal item, whatever either source says.
        QTest::newRow("teacher looking at a waiting colleague")
            << "1" << true << "0" << false << false << false;
        QTest::newRow("parent") << "2" << true << "0" << false << false << false;
    }
    void teacherDetailControls() {
        QFETCH(QString, identity);
        QFETCH(bool, propIsAudio);
        QFETCH(QString, auditStatus);
        QFETCH(bool, buttonBefore);
        QFETCH(bool, buttonAfter);
        QFETCH(bool, removalItem);
        logIn(Who{identity});
        m_fixture->server().setReply("GET", TeacherRoute,
                                     FixtureServer::envelope(0, teacherRecord(auditStatus)));
        auto* info = new SPWTeacherInfoViewController;
        info->setTeacherId(QStringLiteral("1002"));
        info->setPropIsAudio(propIsAudio);
        show(info);
        // Until the reply arrives, the table has no rows and the removal item is absent.
        QCOMPARE(info->auditButton()->isVisible(), buttonBefore);
        QCOMPARE(info->tableView()->numberOfRows(0), 0);
        QVERIFY(!info->navigationItem()->rightBarButtonItem());

        // A loaded record fills five rows in section 0.
        QTRY_COMPARE(info->tableView()->numberOfRows(0), 5);
        // The request must carry the id set through setTeacherId as its teacherId query parameter.
        QCOMPARE(m_fixture->server().requests().last().query.value("teacherId"), QString("1002"));
        QCOMPARE(info->nameLabel()->text(), QString("陈思"));
        QCOMPARE(info->phoneLabel()->text(), QString("13700000021"));
        QCOMPARE(info->classLabel()->text(), QString("小一班"));
        QCOMPARE(info->jobTitleLabel()->text(), QString("配班老师"));
        QCOMPARE(info->lifeRecordCountLabel()->text(), QString("18"));
        QCOMPARE(info->growRecordCountLabel()->text(), QString("6"));
        QCOMPARE(info->auditButton()->isVisible(), buttonAfter);
        QCOMPARE(info->navigationItem()->rightBarButtonItem() != nullptr, removalItem);
        if (buttonAfter)
            QCOMPARE(info->auditButton()->title(), QString("审核"));
        // The screenshot name joins identity and status, for example "teacher-detail-00" for a
        // director viewing a waiting teacher.
        QVERIFY(ScreenCheck::capture("teacher-detail-" + identity + auditStatus));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());

        // The phone row offers a call, for everybody.
        QVERIFY(Finger::tap(info->tableView()->cellForRow({0, 1})));
        QCOMPARE(UiTestHooks::visiblePopups().size(), 1);
        QCOMPARE(UiTestHooks::visiblePopups().first().message,
                 QString("是否拨打电话：13700000021"));
    }

    // A director approves (and stays, now able to remove), rejects or removes (and leaves);
    // a refusal by the server changes nothing.
    void directorDecides_data() {
        QTest::addColumn<QString>("auditStatus");
        // choice is the popup button tapped; sent lists the form fields the post must carry.
        QTest::addColumn<QString>("choice");
        // stateCode 0 is success; any other code is a refusal.
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<Form>("sent");
        QTest::addColumn<bool>("pops");
        QTest::newRow("approve") << "0"
                                 << "通过" << 0 << Form{{"reviewState", "1"}} << false;
        QTest::newRow("reject") << "0"
                                << "不通过" << 0 << Form{{"reviewState", "2"}} << true;
        // Only the removal sends "delete", and it posts reviewState "2" like a rejection.
        QTest::newRow("remove") << "1"
                                << "删除" << 0 << Form{{"reviewState", "2"}, {"delete", "1"}}
                                << true;
        QTest::newRow("refused by the server")
            << "0"
            << "通过" << 1007 << Form{{"reviewState", "1"}} << false;
    }
    void directorDecides() {
        QFETCH(QString, auditStatus);
        QFETCH(QString, choice);
        QFETCH(int, stateCode);
        QFETCH(Form, sent);
        QFETCH(bool, pops);
        logIn(Who{"0"});
        m_fixture->server().setReply("GET", TeacherRoute,
                                     FixtureServer::envelope(0, teacherRecord(auditStatus)));
        // The reply carries a message only when the code is non-zero.
        m_fixture->server().setReply(
            "POST", StateRoute,
            FixtureServer::envelope(stateCode, QJsonValue::Undefined,
                                    stateCode ? OptionalString("没有权限") : std::nullopt));
        auto* info = new SPWTeacherInfoViewController;
        info->setTeacherId(QStringLiteral("1002"));
        QPointer<SPWTeacherInfoViewController> watch(info);
        show(info);
        QTRY_COMPARE(info->tableView()->numberOfRows(0), 5);
        // A record with status "1" offers removal from the bar item; any other status offers the
        // audit popup with approve, reject and cancel.
        if (auditStatus == "1") {
            QVERIFY(Finger::tapBarButton(info->navigationItem()->rightBarButtonItem()));
            QCOMPARE(UiTestHooks::visiblePopups().first().buttonTitles,
                     QStringList({"删除", "取消"}));
        } else {
            QVERIFY(Finger::tap(info->auditButton()));
            QCOMPARE(UiTestHooks::visiblePopups().first().title, QString("审核"));
            QCOMPARE(UiTestHooks::visiblePopups().first().buttonTitles,
                     QStringList({"通过", "不通过", "取消"}));
        }
        QVERIFY(UiTestHooks::tapPopupButton(choice));
        // Waits until exactly one post to the review route has arrived before reading the last
        // recorded request.
        QVERIFY(m_fixture->server().waitForHits("POST", StateRoute, 1));
        const RecordedRequest request = m_fixture->server().requests().last();
        // uid comes from logIn and teacherId from setTeacherId; both go with every choice.
        QCOMPARE(request.form.value("uid"), QString("12"));
        QCOMPARE(request.form.value("teacherId"), QString("1002"));
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            QCOMPARE(request.form.value(it.key()), it.value());
        // The "delete" key must be present exactly when the row expects it, not just when its
        // value matches.
        QCOMPARE(request.form.contains("delete"), sent.contains("delete"));
        // Rejecting or removing pops the detail screen back to the root controller.
        if (pops) {
            QTRY_COMPARE(m_navigation->viewControllers().size(), 1);
            return;
        }
        if (stateCode) {
            // On a refusal, the screen stays as it was: button visible, isAudit false, still on
            // top, with this one toast.
            QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"身份错误"});
            QVERIFY(info->auditButton()->isVisible());
            QVERIFY(!info->isAudit());
            QCOMPARE(m_navigation->topViewController(), info);
            return;
        }
        // On success, approval arrives asynchronously; the screen then hides the button, offers
        // removal and shows no toast.
        QTRY_VERIFY(info->isAudit());
        QCOMPARE(m_navigation->topViewController(), info);
        QVERIFY(!info->auditButton()->isVisible());
        QVERIFY(info->navigationItem()->rightBarButtonItem());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // A record that cannot be had leaves the table empty, with the server's word for it.
    void teacherDetailFailure() {
        // The detail request is answered with code 1004 and no data.
        logIn(Who{"0"});
        m_fixture->server().setReply(
            "GET", TeacherRoute,
            FixtureServer::envelope(1004, QJsonValue::Undefined, QStringLiteral("老师不存在")));
        auto* info = new SPWTeacherInfoViewController;
        info->setTeacherId(QStringLiteral("1002"));
        show(info);
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"用户不存在"});
        // Rows and the removal item come only with a loaded record, so both stay absent.
        QCOMPARE(info->tableView()->numberOfRows(0), 0);
        QVERIFY(!info->navigationItem()->rightBarButtonItem());
    }
    // Every entry of the director's centre: the school's entries need a school, the teachers'
    // invitation needs a class as well; the spacer rows do nothing.
    void directorEntries_data() {
        // classes is how many classes the school reply lists; the user's own classID is always "0"
        // here.
        QTest::addColumn<QString>("schoolID");
        QTest::addColumn<int>("classes");
        QTest::addColumn<IndexPath>("row");
        QTest::addColumn<Outcome>("outcome");
        const QString noSchool = "您还未创建幼儿园";
        // addRow formats the names "no school: row 0" to "no school: row 4", one for each of the
        // five entries in section 1.
        for (int row = 0; row < 5; ++row)
            QTest::addRow("no school: row %d", row)
                << "0" << 0 << IndexPath{1, row} << says(noSchool);
        QTest::newRow("no school: settings")
            << "0" << 0 << IndexPath{2, 0} << opens("SPWSettingsViewController");
        // With a school but no class, every school entry opens except the teacher invitation.
        QTest::newRow("no class: my school")
            << "7" << 0 << IndexPath{1, 0} << opens("SPWEditSchoolViewController");
        QTest::newRow("no class: class management")
            << "7" << 0 << IndexPath{1, 1} << opens("SPWEditClassViewController");
        QTest::newRow("no class: invitation")
            << "7" << 0 << IndexPath{1, 2} << says("您还没有班级，不能邀请老师，请先创建班级");
        QTest::newRow("no class: cookbook")
            << "7" << 0 << IndexPath{1, 3} << opens("SPWRecipeViewController");
        QTest::newRow("no class: bus")
            << "7" << 0 << IndexPath{1, 4} << opens("SPWBusScheduleViewController");
        QTest::newRow("two classes: invitation")
            << "7" << 2 << IndexPath{1, 2} << opens("SPWInviteCodeViewController");
    }
    void directorEntries() {
        QFETCH(QString, schoolID);
        QFETCH(int, classes);
        QFETCH(IndexPath, row);
        QFETCH(Outcome, outcome);
        // Identity "0" is the director; the class count comes from the school reply, not from the
        // session.
        logIn(Who{"0", schoolID, "0"});
        // The reply is set before show because the centre requests the school as it appears.
        m_fixture->server().setReply("GET", SchoolRoute, schoolReply(classes));
        auto model = std::make_shared<SPWDirectorViewModel>();
        auto* center = new SPWLeaderCenterViewController;
        center->setViewModel(model);
        show(center);
        QVERIFY(m_fixture->server().waitForHits("GET", SchoolRoute, 1));
        // The progress comes up on a later turn of the event loop: the school's answer is what
        // says the centre has loaded.
        QTRY_VERIFY(model->schoolName());
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        // The view model's class count must match what the reply listed.
        QCOMPARE(model->countOfClass(), classes);
        checkTap(center, row, outcome);
        ViewController* top = m_navigation->topViewController();
        if (auto* classList = qobject_cast<SPWEditClassViewController*>(top))
            QCOMPARE(classList->editMode(), 1u);
        if (auto* bus = qobject_cast<SPWBusScheduleViewController*>(top))
            QCOMPARE(bus->schoolID(), OptionalString(schoolID));
        // The school the centre shows is the one handed on to be edited.
        if (auto* school = qobject_cast<SPWEditSchoolViewController*>(top))
            QCOMPARE(school->schoolInfo(), model->schoolInfo());
    }

    // "我的幼儿园" never opens the edit form over a school record that did not load: the tap
    // asks for the record again, says why when that fails too, and opens the form with the
    // record once it is here. Nothing is ever posted over the school.
    void mySchoolWaitsForTheSchoolRecord() {
        // A director with school "7" whose school record fails to load, with code 1099 and a
        // server message.
        logIn(Who{"0", "7", "0"});
        auto& server = m_fixture->server();
        server.setReply("GET", SchoolRoute,
                        FixtureServer::envelope(1099, QJsonValue(), QString("服务器繁忙")));
        auto model = std::make_shared<SPWDirectorViewModel>();
        auto* center = new SPWLeaderCenterViewController;
        center->setViewModel(model);
        show(center);
        QVERIFY(server.waitForHits("GET", SchoolRoute, 1));
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        // After the failed load, the view model holds no school record.
        QVERIFY(!model->schoolInfo());

        // The toast goes at once, so that the row can be tapped again without waiting.
        const auto restoreToasts = qScopeGuard(
            [ms = ProgressOverlay::toastDurationMs()] { ProgressOverlay::setToastDurationMs(ms); });
        ProgressOverlay::setToastDurationMs(0);
        // The tap asks for the record again, fails again and toasts the server's message instead
        // of opening the form.
        checkTap(center, IndexPath{1, 0}, says("服务器繁忙"));
        // Two requests: one on appearance and one from the tap.
        QCOMPARE(server.hits("GET", SchoolRoute), 2);
        // The toast was shown when it was recorded; wait until it has gone from the window.
        const auto overlayShown = [] {
            const QList<ProgressOverlay*> all =
                Application::shared()->window()->findChildren<ProgressOverlay*>();
            return std::any_of(all.begin(), all.end(),
                               [](ProgressOverlay* overlay) { return overlay->isVisible(); });
        };
        QTRY_VERIFY(!overlayShown());

        // Now the record loads, and the same tap opens the form once it is here, so the check
        // retries.
        server.setReply("GET", SchoolRoute, schoolReply(1));
        QVERIFY(Finger::tap(center->tableView()->cellForRow(IndexPath{1, 0})));
        QTRY_COMPARE(topClass(), QString("SPWEditSchoolViewController"));
        auto* form = qobject_cast<SPWEditSchoolViewController*>(m_navigation->topViewController());
        QVERIFY(model->schoolInfo());
        QCOMPARE(form->schoolInfo(), model->schoolInfo());
        QCOMPARE(form->schoolNameTextField()->text(), QString("阳光幼儿园"));
        // The form only opened; nothing was posted to create a school.
        QCOMPARE(server.hits("POST", "/api/school/CreateSchoolInfo"), 0);
    }

    // The header: the create button without a school, else the school's name from the shared
    // view model, reloaded at each appearance; the spacer rows keep the groups apart.
    void directorHeader() {
        logIn(Who{"0", "0", "0"});
        // Queued replies answer in turn: no classes first, then one class under the name "彩虹幼儿园";
        // a later setReply takes over for the third request.
        m_fixture->server().queueReplies("GET", SchoolRoute,
                                         {schoolReply(0), schoolReply(1, "彩虹幼儿园")});
        auto model = std::make_shared<SPWDirectorViewModel>();
        auto* center = new SPWLeaderCenterViewController;
        center->setViewModel(model);
        show(center);
        QVERIFY(m_navigation->isNavigationBarHidden());
        QVERIFY(center->createSchoolButton()->isVisible());
        QVERIFY(!center->schoolNameLabel()->isVisible());
        // Spacer rows at {0, 1}, {1, 5} and {2, 1} are 20 high, while an entry row such as {1, 4}
        // is 45.
        QCOMPARE(center->tableView()->rectForRow({0, 1}).height(), 20.0);
        QCOMPARE(center->tableView()->rectForRow({1, 5}).height(), 20.0);
        QCOMPARE(center->tableView()->rectForRow({2, 1}).height(), 20.0);
        QCOMPARE(center->tableView()->rectForRow({1, 4}).height(), 45.0);
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QVERIFY(Finger::tap(center->createSchoolButton()));
        QCOMPARE(topClass(), QString("SPWCreateGardenViewController"));

        // The school was created meanwhile: back on the centre, the header is drawn at once from
        // the record the view model holds; the reloaded record only reloads the table.
        logIn(Who{"0", "7", "0"});
        m_navigation->popViewController(false);
        QCOMPARE(center->schoolNameLabel()->text(), QString("阳光幼儿园"));
        QVERIFY(center->schoolNameLabel()->isVisible());
        QVERIFY(!center->createSchoolButton()->isVisible());
        // The second request returns one class and the new name, but only the table changes: the
        // header keeps "阳光幼儿园".
        QVERIFY(m_fixture->server().waitForHits("GET", SchoolRoute, 2));
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QCOMPARE(model->countOfClass(), 1);
        QCOMPARE(center->schoolNameLabel()->text(), QString("阳光幼儿园"));

        // The new name shows from the next appearance on; a failed reload then keeps it and
        // says nothing.
        m_fixture->server().setReply("GET", SchoolRoute,
                                     FixtureServer::envelope(1004, QJsonValue::Undefined));
        QVERIFY(Finger::tap(center->editButton()));
        auto* edit = qobject_cast<SPWEditInfoViewController*>(m_navigation->topViewController());
        QVERIFY(edit);
        // The edit screen gets the same school record that the view model holds.
        QCOMPARE(edit->schoolInfo(), model->schoolInfo());
        m_navigation->popViewController(false);
        // The name loaded on the second request shows on this appearance, before the third request
        // has answered.
        QCOMPARE(center->schoolNameLabel()->text(), QString("彩虹幼儿园"));
        QVERIFY(m_fixture->server().waitForHits("GET", SchoolRoute, 3));
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        // The failed reload keeps the name and shows no toast.
        QCOMPARE(center->schoolNameLabel()->text(), QString("彩虹幼儿园"));
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        // The centre's title stays empty.
        QCOMPARE(center->title(), QString());
        QVERIFY(ScreenCheck::capture("director-center"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }
};

// Runs every private slot as a test case, with init and cleanup around each one; the moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(CentresTest)
#include "tst_centres.moc"
