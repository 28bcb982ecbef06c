// The teacher's and the parent's ways in, end to end: registration (or an identity switch from
// a home), personal information, the invitation code and, for a parent's class code, the child
// form, against a server that remembers what it was told. Each way is checked by the requests
// in their order, the screens in theirs with what their openers handed them, the user as it is
// stored along the way, and the home it lands on.

#include "account/SPWInputParentInfoViewController.h"
#include "account/SPWInputTeacherInfoViewController.h"
#include "account/SPWInviteCodeViewController.h"
#include "account/SPWLoginViewController.h"
#include "account/SPWParentInputInviteCodeViewController.h"
#include "account/SPWRegisterViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "account/SPWTeacherInputInviteCodeViewController.h"
#include "app/AppDelegate.h"
#include "app/SPWStoryboards.h"
#include "family/SPWInputChildInfoViewController.h"
#include "family/SPWParentHomeViewController.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/DatePickerSheet.h"
#include "platform/ui/ManualTimer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/AvatarUpload.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QTest>
#include <memory>

namespace {
// A school server small enough to read: one school with two classes, a teacher code, a class
// code, a family code, and users who register, fill in their details and join.
class SchoolDesk {
public:
    // The returned function captures this, so the desk must outlive the server's use of it;
    // cleanup keeps that order by resetting the fixture before the desk.
    FixtureServer::Responder responder() {
        return [this](const RecordedRequest& request) { return answer(request); };
    }
    // The server's own record of a user.
    QJsonObject user(const QString& uid) {
        // Every access to the maps holds m_mutex, here, in addUser and across all of answer;
        // byMobile takes no lock of its own because it runs only inside answer, and QMutex is not
        // recursive.
        QMutexLocker lock(&m_mutex);
        return m_users.value(uid);
    }
    // The given uid replaces any uid in fields. No password is recorded for such a user.
    void addUser(const QString& uid, const QJsonObject& fields) {
        QMutexLocker lock(&m_mutex);
        QJsonObject user = fields;
        user.insert("uid", uid);
        m_users.insert(uid, user);
    }

private:
    static FixtureReply ok(const QJsonValue& data = QJsonValue(QJsonValue::Undefined)) {
        return FixtureServer::envelope(0, data);
    }
    static FixtureReply refuse(int code) { return FixtureServer::envelope(code); }

    // Answers one recorded request. Parameters come from the form for POST and from the query
    // string otherwise, and the route is the method and path joined by a blank, such as "POST
    // /api/user/reg". Any route not listed returns nullopt, so the desk gives no reply of its own
    // for it.
    std::optional<FixtureReply> answer(const RecordedRequest& request) {
        QMutexLocker lock(&m_mutex);
        const QMap<QString, QString>& in = request.method == "POST" ? request.form : request.query;
        const QString route = QString::fromLatin1(request.method) + ' ' + request.path;
        // The caller is the stored user named by the request's uid; operator[] is reached only
        // after contains, so the lookup never inserts. POST /api/user/reg inserts into m_users,
        // which can move stored values, but that branch never touches caller.
        QJsonObject* caller =
            m_users.contains(in.value("uid")) ? &m_users[in.value("uid")] : nullptr;
        // Routes that act on the caller's record refuse with 1004 when the uid names no stored
        // user.
        const auto callerOnly = [&](const std::function<FixtureReply(QJsonObject&)>& work) {
            return caller ? work(*caller) : refuse(1004);
        };
        // Four relation kinds with ids 1 to 4; init waits for this list, and the relation pickers
        // later offer entries from it.
        if (route == "GET /api/comment/getParenthoodList")
            return ok(QJsonArray{QJsonObject{{"id", "1"}, {"title", "爸爸"}},
                                 QJsonObject{{"id", "2"}, {"title", "妈妈"}},
                                 QJsonObject{{"id", "3"}, {"title", "爷爷"}},
                                 QJsonObject{{"id", "4"}, {"title", "奶奶"}}});
        if (route == "GET /api/Qiniu/getUploadToken")
            return ok(QJsonObject{{"uploadToken", AvatarUpload::Token}});
        // The teacher's home lights its broadcast button from the first page, in every state.
        if (route == "GET /api/common/GetPushMessageList")
            return ok(QJsonArray());
        // isset is 1 when some stored user already has the mobile, 0 otherwise.
        if (route == "GET /api/School/DetectionMobile")
            return ok(QJsonObject{{"isset", byMobile(in.value("mobile")).isEmpty() ? 0 : 1}});
        // The same fixed code that registerAs types into the code field.
        if (route == "GET /api/user/randomCode")
            return ok(QJsonObject{{"code", "24680"}});
        // Uids count up from 700. A new user starts with school, class and current child all "0",
        // and the password is kept as sent, keyed by mobile, for the login route to compare.
        if (route == "POST /api/user/reg") {
            const QString uid = QString::number(m_nextUid++);
            m_users.insert(uid, QJsonObject{{"uid", uid},
                                            {"mobile", in.value("mobile")},
                                            {"identity", in.value("identity")},
                                            {"schoolId", "0"},
                                            {"classId", "0"},
                                            {"nowChildId", "0"}});
            m_passwords.insert(in.value("mobile"), in.value("password"));
            return ok(QJsonObject{{"uid", uid}});
        }
        // Refuses with 1001 for an unknown mobile or a password that differs from the one sent at
        // registration. The token is added to the reply only, not to the stored record.
        if (route == "POST /api/user/login") {
            const QString uid = byMobile(in.value("mobile"));
            if (uid.isEmpty() || m_passwords.value(in.value("mobile")) != in.value("password"))
                return refuse(1001);
            QJsonObject user = m_users.value(uid);
            user.insert("token", "token-" + uid);
            return ok(user);
        }
        if (route == "GET /api/user/switchIdentity")
            return callerOnly([&](QJsonObject& user) {
                user.insert("identity", in.value("identity"));
                return ok();
            });
        // Copies only the form keys that are present, renaming userName to name; the other keys
        // keep their names.
        if (route == "POST /api/user/createUserInfo")
            return callerOnly([&](QJsonObject& user) {
                for (const auto& [key, field] : {std::pair{"userName", "name"},
                                                 {"headIcon", "headIcon"},
                                                 {"gender", "gender"},
                                                 {"telephone", "telephone"},
                                                 {"address", "address"}}) {
                    if (in.contains(key))
                        user.insert(field, in.value(key));
                }
                return ok();
            });
        // Only YG000001 is a school code; teacherCode reaches it by typing seven characters and
        // then the eighth.
        if (route == "GET /api/school/GetSchoolName")
            return in.value("inviteCode") == "YG000001"
                       ? ok(QJsonObject{{"schoolId", "1"}, {"schoolName", "阳光幼儿园"}})
                       : refuse(1001);
        // Picker row 0 in teacherCode selects class 11, the one the expected user lines carry.
        if (route == "GET /api/school/GetClasses")
            return ok(QJsonArray{
                QJsonObject{{"classId", "11"}, {"className", "小一班"}, {"classGrade", "2026"}},
                QJsonObject{{"classId", "12"}, {"className", "中一班"}, {"classGrade", "2025级"}}});
        // Picker row 1 selects job id 2.
        if (route == "GET /api/school/GetJobs")
            return ok(QJsonArray{QJsonObject{{"id", "1"}, {"job", "班主任"}},
                                 QJsonObject{{"id", "2"}, {"job", "配班老师"}}});
        // The job id arrives under subjectId; auditStatus "0" is stored alongside and shows in the
        // teacher's expected user line.
        if (route == "GET /api/school/ReceiveInvitation")
            return callerOnly([&](QJsonObject& user) {
                user.insert("schoolId", in.value("schoolId"));
                user.insert("classId", in.value("classId"));
                user.insert("jobId", in.value("subjectId"));
                user.insert("auditStatus", "0");
                return ok();
            });
        // A teacher's code for the class's parents.
        if (route == "GET /api/School/GetInviteCode")
            return callerOnly([&](QJsonObject& user) {
                // A missing classId reads as "0" through toString's default, so a teacher with no
                // class gets refusal 1008.
                return user.value("classId").toString("0") == "0"
                           ? refuse(1008)
                           : ok(QJsonObject{{"inviteCode", "YG100011"},
                                            {"schoolName", "阳光幼儿园"}});
            });
        // Only YG100011 is a class code; its answer names school 1 and class 11.
        if (route == "GET /api/school/GetClassTeacher")
            return in.value("inviteCode") == "YG100011" ? ok(QJsonObject{{"schoolId", "1"},
                                                                         {"classId", "11"},
                                                                         {"schoolName", "阳光"},
                                                                         {"className", "小一班"},
                                                                         {"name", "李晓静"}})
                                                        : refuse(1001);
        // Stores school and class only; the child comes from the later createChildInfo call.
        if (route == "POST /api/parent/ReceiveInvite")
            return callerOnly([&](QJsonObject& user) {
                user.insert("schoolId", in.value("schoolId"));
                user.insert("classId", in.value("classId"));
                return ok();
            });
        // Every created child gets id 501, which the class-code rows expect as nowChildId on the
        // home.
        if (route == "POST /api/child/createChildInfo")
            return callerOnly([&](QJsonObject& user) {
                user.insert("nowChildId", "501");
                return ok(QJsonObject{{"childId", "501"}});
            });
        // Only YG200301 is a family code, and it names child 301.
        if (route == "GET /api/parent/receiveParentInvite")
            return in.value("inviteCode") == "YG200301" ? ok(QJsonObject{{"childId", "301"},
                                                                         {"headIcon", ""},
                                                                         {"childName", "张子轩"},
                                                                         {"aliasName", "轩轩"}})
                                                        : refuse(1001);
        // Relation id 1 is reported as already held for the child, so familyCode's picker lists
        // only the other three kinds.
        if (route == "GET /api/Parent/getRelation")
            return ok(QJsonArray{QJsonObject{{"relation", "1"}}});
        // Accepts only the same family code with child 301 and moves the caller's current child to
        // 301; school and class stay as they were, so the family-code rows still show school 0.
        if (route == "POST /api/parent/ComfirmChildRelation")
            return callerOnly([&](QJsonObject& user) {
                if (in.value("inviteCode") != "YG200301" || in.value("childId") != "301")
                    return refuse(1001);
                user.insert("nowChildId", "301");
                return ok();
            });
        return std::nullopt;
    }

    // Linear scan returning the first uid whose record has the mobile, or an empty string when
    // none does; the caller already holds m_mutex.
    QString byMobile(const QString& mobile) const {
        for (auto it = m_users.begin(); it != m_users.end(); ++it) {
            if (it->value("mobile").toString() == mobile)
                return it.key();
        }
        return QString();
    }

    QMutex m_mutex;
    // Server-side user records keyed by uid.
    QHash<QString, QJsonObject> m_users;
    // Passwords keyed by mobile, as sent at registration.
    QHash<QString, QString> m_passwords;
    // The next uid handed out by registration.
    int m_nextUid = 700;
};

// The screen on top and what its opener handed it.
QString describe(ViewController* screen) {
    // Builds lines such as "SPWRegisterViewController(identity 1)" or
    // "SPWInputParentInfoViewController(switch)": the class name, then what the opener set. The
    // six screens with propChangeIdentify get "(switch)" when it is true and "(chain)" when false;
    // the register screen adds its identity and the invite code screen adds "(close)" when its
    // close button shows. Any other screen is its bare class name, and no screen at all is
    // "nothing".
    if (!screen)
        return QStringLiteral("nothing");
    QString name = QString::fromLatin1(screen->metaObject()->className());
    std::optional<bool> change;
    if (auto* s = qobject_cast<SPWSelectIdentityViewController*>(screen))
        change = s->propChangeIdentify();
    else if (auto* s = qobject_cast<SPWInputTeacherInfoViewController*>(screen))
        change = s->propChangeIdentify();
    else if (auto* s = qobject_cast<SPWInputParentInfoViewController*>(screen))
        change = s->propChangeIdentify();
    else if (auto* s = qobject_cast<SPWTeacherInputInviteCodeViewController*>(screen))
        change = s->propChangeIdentify();
    else if (auto* s = qobject_cast<SPWParentInputInviteCodeViewController*>(screen))
        change = s->propChangeIdentify();
    else if (auto* s = qobject_cast<SPWInputChildInfoViewController*>(screen))
        change = s->propChangeIdentify();
    if (auto* s = qobject_cast<SPWRegisterViewController*>(screen))
        name += QStringLiteral("(identity %1)").arg(s->userIdentify());
    if (auto* s = qobject_cast<SPWInviteCodeViewController*>(screen))
        name += s->showCloseButton() ? QStringLiteral("(close)") : QString();
    if (change)
        name += *change ? QStringLiteral("(switch)") : QStringLiteral("(chain)");
    return name;
}

// Renders the stored user as key=value pairs in the order of keys, joined by blanks; an absent
// value, or a key not in the table, prints "-", and no user prints "nobody". For example keys
// {schoolId, classId} on a user with school 1 and no class give "schoolId=1 classId=-".
QString userLine(const std::shared_ptr<SPWUserInfo>& user, const QStringList& keys) {
    if (!user)
        return QStringLiteral("nobody");
    QStringList parts;
    // headIcon is reduced to its URL host, so the expected lines compare only the upload host,
    // img.test in the teacher rows.
    const QHash<QString, OptionalString> fields = {
        {"identity", user->identity()},
        {"name", user->name()},
        {"gender", user->gender()},
        {"telephone", user->cellNumber()},
        {"address", user->address()},
        {"schoolId", user->schoolID()},
        {"schoolName", user->schoolName()},
        {"classId", user->classID()},
        {"className", user->className()},
        {"jobId", user->jobID()},
        {"job", user->job()},
        {"auditStatus", user->auditStatus()},
        {"nowChildId", user->nowChildID()},
        {"headIcon",
         user->headIcon() ? OptionalString(user->headIcon()->host()) : OptionalString()}};
    for (const QString& key : keys)
        parts << key + '=' + fields.value(key).value_or(QStringLiteral("-"));
    return parts.join(' ');
}
} // namespace

class OnboardingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // Points at the desk m_deskOwner holds, for the helpers that add users to it.
    SchoolDesk* m_desk = nullptr;
    std::unique_ptr<SchoolDesk> m_deskOwner;
    // Top screens as described, one entry per change.
    QStringList m_screens;
    // User lines noted at fixed points of each way in.
    QStringList m_users;
    std::unique_ptr<AvatarUpload> m_avatars;

    // Null when the root is not a navigation controller.
    ViewController* top() const {
        auto* navigation =
            qobject_cast<NavigationController*>(Application::shared()->rootViewController());
        return navigation ? navigation->topViewController() : nullptr;
    }
    template <class T>
    T* topAs() const {
        return qobject_cast<T*>(top());
    }
    // Notes the screen on top when it changed.
    void note() {
        // Appends only when the description differs from the last entry, so repeated notes on one
        // screen record it once, while a screen reached again after another is recorded again.
        const QString now = describe(top());
        if (m_screens.isEmpty() || m_screens.last() != now)
            m_screens << now;
    }
    void noteUser(const QStringList& keys) {
        m_users << userLine(SPWSession::sharedInstance()->loggedInUser(), keys);
    }
    // Lists requests under /api/ as "METHOD path" with the five-character /api/ prefix cut off, so
    // POST /api/user/reg becomes "POST user/reg"; gateway requests and anything else outside /api/
    // are left out.
    QStringList apiLog() const {
        QStringList log;
        for (const RecordedRequest& request : m_fixture->server().requests()) {
            // The homes' broadcast pages and the parent home's user refresh are no step of the
            // way in.
            if (request.path.startsWith(QLatin1String("/api/")) &&
                request.path != QLatin1String("/api/common/GetPushMessageList") &&
                request.path != QLatin1String("/api/user/getUserInfo"))
                log << QString::fromLatin1(request.method) + ' ' + request.path.mid(5);
        }
        return log;
    }
    // A toast covers the window until its time is up; here its time is up.
    static void toastGoneBy() {
        // Clearing the recorded toasts lets the next toast check see only new toasts.
        ProgressOverlay::clearRecentToasts();
        ProgressOverlay::hideNow(nullptr);
    }
    // A finger fills a field: a tap, then the keys.
    static bool fill(QWidget* field, const QString& text) {
        return Finger::tap(field) && Finger::type(text);
    }
    // Waits for the screen on top to become a T (the requests before it have answered).
    template <class T>
    T* waitFor() {
        // The progress of the request that led here goes on the next turn.
        if (!QTest::qWaitFor(
                [this] { return topAs<T>() != nullptr && !ProgressOverlay::isProgressVisible(); },
                5000))
            return nullptr;
        // Reached only once the type on top and the hidden progress both hold; on a 5000 ms
        // timeout the function returns null and notes nothing.
        note();
        return topAs<T>();
    }

    // From the login screen through the registration of a new number.
    void registerAs(int identity, const QString& mobile) {
        // Starts from a fresh login root and notes each screen as it comes on top. The identity
        // row is found by its object name, identityRow1 or identityRow2. The wait on hasAuthCode
        // keeps the code from being typed before the desk's randomCode answer is in, and the typed
        // code matches that answer.
        ViewController* root =
            Storyboard::instantiate(SPWStoryboards::Login, "SPWNavigationViewController");
        Application::shared()->setRootViewController(root);
        note();
        QVERIFY(Finger::tap(topAs<SPWLoginViewController>()->registerButton()));
        note();
        auto* choice = topAs<SPWSelectIdentityViewController>();
        QVERIFY(choice);
        QVERIFY(Finger::tap(
            choice->view()->findChild<QWidget*>(QStringLiteral("identityRow%1").arg(identity))));
        auto* registration = topAs<SPWRegisterViewController>();
        QVERIFY(registration);
        note();
        QVERIFY(fill(registration->phoneTextField(), mobile));
        QVERIFY(Finger::tap(registration->authCodeButton()));
        QTRY_VERIFY(registration->hasAuthCode());
        QVERIFY(fill(registration->authCodeTextField(), "24680"));
        QVERIFY(fill(registration->passwordTextField(), "sprout2026"));
        QVERIFY(Finger::tap(registration->registerButton()));
    }

    // A user of another identity at its home switches through the identity choice.
    void switchTo(int identity) {
        // The desk record and the session user both get the other identity, so identity 1 starts
        // from the parent home and identity 2 from the teacher home, as the switched rows expect.
        // Neither has a classId, which is why the switched family-code row prints classId=-. The
        // login state is set before the user info, then enterMainViewController opens the home.
        m_desk->addUser("650", QJsonObject{{"mobile", "13900000650"},
                                           {"identity", identity == 1 ? "2" : "1"},
                                           {"schoolId", "0"},
                                           {"nowChildId", "0"}});
        auto user = std::make_shared<SPWUserInfo>();
        user->setUid(QStringLiteral("650"));
        user->setMobile(QStringLiteral("13900000650"));
        user->setIdentity(identity == 1 ? QStringLiteral("2") : QStringLiteral("1"));
        user->setSchoolID(QStringLiteral("0"));
        user->setNowChildID(QStringLiteral("0"));
        SPWSession::sharedInstance()->updateLoginState(QStringLiteral("650"), QStringLiteral("t"));
        SPWSession::sharedInstance()->updateUserInfo(user);
        m_fixture->delegate()->enterMainViewController();
        note();
        // Settings, then "切换身份": the identity choice in switch mode.
        auto* choice = qobject_cast<SPWSelectIdentityViewController*>(
            Storyboard::instantiate(SPWStoryboards::Login, "SPWSelectIdentityViewController"));
        // Switch mode is set before the push, so the screen is described with "(switch)" when
        // noted.
        choice->setPropChangeIdentify(true);
        top()->navigationController()->pushViewController(choice, false);
        note();
        QVERIFY(Finger::tap(
            choice->view()->findChild<QWidget*>(QStringLiteral("identityRow%1").arg(identity))));
    }

    // The phone field must be prefilled with the stored user's mobile. Gender picker row 1 is what
    // the expected user line records as gender=2.
    void teacherInformation() {
        auto* info = waitFor<SPWInputTeacherInfoViewController>();
        QVERIFY(info);
        // The chain's own ways: home by the left item, another identity by the panel.
        QCOMPARE(info->navigationItem()->leftBarButtonItems().size(), 2);
        QVERIFY(info->ChangeIdentifyView()->isVisible());
        QCOMPARE(info->telPhoneTextField()->text(),
                 SPWSession::sharedInstance()->loggedInUser()->mobile().value_or(QString()));
        // The avatar through the head button: album, square cut, upload.
        QVERIFY(AvatarUpload::pick(info->headButton()));
        QVERIFY(fill(info->nameTextField(), "吴老师"));
        QVERIFY(Finger::tap(info->genderTextField()));
        QVERIFY(StringPickerSheet::pickRow(1));
        QVERIFY(Finger::tap(info->nextButton()));
    }

    void teacherCode() {
        auto* entry = waitFor<SPWTeacherInputInviteCodeViewController>();
        QVERIFY(entry);
        // Noted after the information step has saved name, gender, phone and avatar host.
        noteUser({"name", "gender", "telephone", "headIcon"});
        QVERIFY(entry->ChangeIdentifyView()->isVisible());
        QVERIFY(entry->ChangeFlagView()->isVisible());
        QCOMPARE(entry->rightBarButton()->title(), QString("跳过"));
        // A code of seven characters never leaves the phone.
        const int before = int(apiLog().size());
        QVERIFY(fill(entry->inviteCodeTextField(), "YG00000"));
        QVERIFY(Finger::tap(entry->authButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请输入正确的邀请码(8-10位)"});
        QCOMPARE(int(apiLog().size()), before);
        QCOMPARE(top(), entry);
        toastGoneBy();
        QVERIFY(Finger::tap(entry->inviteCodeTextField()));
        QVERIFY(Finger::press(Qt::Key_End));
        QVERIFY(Finger::type("1"));
        QVERIFY(Finger::tap(entry->authButton()));
        // Three sections once the school is found; the code field is then locked.
        QTRY_COMPARE(entry->tableView()->numberOfSections(), 3);
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        QVERIFY(!entry->inviteCodeTextField()->isEnabled());
        // Row 0 is class 11 and row 1 the job with id 2, as teacherPlace expects.
        QVERIFY(Finger::tap(entry->classTextField()));
        QVERIFY(StringPickerSheet::pickRow(0));
        QVERIFY(Finger::tap(entry->jobTitleTextField()));
        QVERIFY(StringPickerSheet::pickRow(1));
        QVERIFY(ScreenCheck::capture("onboarding-teacher-code"));
        QVERIFY(Finger::tap(entry->nextButton()));
    }

    // Return in the name field moves focus to the address field, so the address is typed without a
    // tap.
    void parentInformation() {
        auto* info = waitFor<SPWInputParentInfoViewController>();
        QVERIFY(info);
        QCOMPARE(info->navigationItem()->leftBarButtonItems().size(), 2);
        QVERIFY(info->ChangeIdentifyView()->isVisible());
        QVERIFY(fill(info->nameTextField(), "郑爸爸"));
        QVERIFY(Finger::press(Qt::Key_Return));
        QVERIFY(info->addressTextField()->isFirstResponder());
        QVERIFY(Finger::type("朝阳路8号"));
        QVERIFY(Finger::tap(info->handleBtn()));
    }

    // The checks run inside an immediately called lambda because a failing QVERIFY returns only
    // from the lambda; the entry is still returned and callers find the failure through
    // QTest::currentTestFailed. code.left(7) is typed first and refused on the phone, then
    // code.mid(7) completes it; for YG100011 that is YG10001 and then 1.
    SPWParentInputInviteCodeViewController* parentCode(const QString& code) {
        auto* entry = waitFor<SPWParentInputInviteCodeViewController>();
        if (!entry)
            return nullptr;
        noteUser({"name", "address", "telephone"});
        [&] {
            QVERIFY(entry->ChangeIdentifyView()->isVisible());
            QVERIFY(entry->rightBarButton());
            // A code of seven characters never leaves the phone.
            const int before = int(apiLog().size());
            QVERIFY(fill(entry->inviteCodeTextField(), code.left(7)));
            QVERIFY(Finger::tap(entry->authButton()));
            QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请检查您的邀请码(8-10位)"});
            QCOMPARE(int(apiLog().size()), before);
            toastGoneBy();
            QVERIFY(Finger::tap(entry->inviteCodeTextField()));
            QVERIFY(Finger::press(Qt::Key_End));
            QVERIFY(Finger::type(code.mid(7)));
            QVERIFY(Finger::tap(entry->authButton()));
            // Four sections once the code has been answered.
            QTRY_COMPARE(entry->tableView()->numberOfSections(), 4);
            QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        }();
        return entry;
    }

    void classCodeAndChild() {
        // The class code's answer fills the teacher's name field.
        SPWParentInputInviteCodeViewController* entry = parentCode("YG100011");
        QVERIFY(entry);
        QCOMPARE(entry->teachNameTextField()->text(), QString("李晓静"));
        QVERIFY(Finger::tap(entry->nextButton()));
        auto* form = waitFor<SPWInputChildInfoViewController>();
        QVERIFY(form);
        // Noted on the child form: school and class are already stored while the current child is
        // still 0.
        noteUser({"schoolId", "classId", "nowChildId"});
        // A new child: no child id and no right bar button.
        QVERIFY(!form->childId());
        QVERIFY(!form->rightBarButton());
        QCOMPARE(form->navigationItem()->leftBarButtonItems().size(), 2);
        QVERIFY(fill(form->nameTextField(), "郑小米"));
        QVERIFY(fill(form->nickNameTextField(), "米米"));
        // The gender field shows "男" from the start, and that is the choice.
        QCOMPARE(form->genderTextField()->text(), QString("男"));
        // The first submit has no birthday chosen and is refused with a toast.
        QVERIFY(Finger::tap(form->actionButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请选择生日"});
        toastGoneBy();
        QVERIFY(Finger::tap(form->genderTextField()));
        QVERIFY(StringPickerSheet::pickRow(1));
        QVERIFY(Finger::tap(form->birthdayTextField()));
        QTRY_VERIFY(DatePickerSheet::newest());
        QVERIFY(DatePickerSheet::pickDate(QDate(2021, 6, 1)));
        QCOMPARE(form->birthdayTextField()->text(), QString("2021-06-01"));
        QVERIFY(Finger::tap(form->relationTextField()));
        // Only the first two relation kinds are offered on this form.
        QCOMPARE(StringPickerSheet::visibleSheets().last()->rows(), QStringList({"爸爸", "妈妈"}));
        QVERIFY(StringPickerSheet::pickRow(0));
        QVERIFY(ScreenCheck::capture("onboarding-child-form"));
        QVERIFY(Finger::tap(form->actionButton()));
    }

    // The family code's answer fills the child's name, and the next tap confirms the relation and
    // goes straight to the home without a child form.
    void familyCode() {
        SPWParentInputInviteCodeViewController* entry = parentCode("YG200301");
        QVERIFY(entry);
        QCOMPARE(entry->childNameTextField()->text(), QString("张子轩"));
        QVERIFY(Finger::tap(entry->relationTextField()));
        QTRY_COMPARE(StringPickerSheet::visibleSheets().size(), 1);
        // The child has a father already.
        QCOMPARE(StringPickerSheet::visibleSheets().first()->rows(),
                 QStringList({"妈妈", "爷爷", "奶奶"}));
        // The third of the three remaining kinds.
        QVERIFY(StringPickerSheet::pickRow(2));
        QVERIFY(Finger::tap(entry->nextButton()));
    }

private Q_SLOTS:
    // The timer factory is installed before the fixture is built, and the desk answers requests
    // from the start, including the relation kinds asked for at launch.
    void init() {
        Timer::setFactory(ManualTimer::factory());
        m_fixture = ScreenTestFixture::withDelegate();
        m_deskOwner = std::make_unique<SchoolDesk>();
        m_desk = m_deskOwner.get();
        m_fixture->server().setResponder(m_desk->responder());
        m_avatars = std::make_unique<AvatarUpload>(m_fixture->server());
        // Resetting the relation kinds makes the launch fetch happen again, so getParenthoodList
        // is the first request of every way in.
        SPWParentHood::resetSharedInstance();
        m_screens.clear();
        m_users.clear();
        // As at every launch, the relation kinds are asked for first.
        QTRY_VERIFY(SPWParentHood::sharedInstance()->parentHood().has_value());
    }
    // The fixture goes before the desk, so the server no longer calls the desk's responder once
    // the desk is freed; the timer factory is cleared last.
    void cleanup() {
        TextField::resignFirstResponder();
        m_fixture.reset();
        m_deskOwner.reset();
        m_avatars.reset();
        SPWParentHood::resetSharedInstance();
        Timer::setFactory({});
    }

    // Each row gives the way in, the expected API log, the noted screens and the noted user lines.
    void wayInLandsOnItsHome_data() {
        QTest::addColumn<int>("identity");
        QTest::addColumn<bool>("viaSwitch");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<QStringList>("users");

        // Requests of a registration in order, from the launch fetch of relation kinds to an
        // upload-token request that follows login.
        const QStringList registration = {"GET comment/getParenthoodList",
                                          "GET School/DetectionMobile",
                                          "GET user/randomCode",
                                          "POST user/reg",
                                          "POST user/login",
                                          "GET Qiniu/getUploadToken"};
        const QStringList switching = {"GET comment/getParenthoodList", "GET user/switchIdentity"};
        // The avatar pick's upload token comes first, then the saved information, the school
        // lookup, classes, jobs and the join.
        const QStringList teacher = {"GET Qiniu/getUploadToken", "POST user/createUserInfo",
                                     "GET school/GetSchoolName", "GET school/GetClasses",
                                     "GET school/GetJobs",       "GET school/ReceiveInvitation"};
        const QStringList byClass = {"POST user/createUserInfo", "GET school/GetClassTeacher",
                                     "POST parent/ReceiveInvite", "POST child/createChildInfo"};
        const QStringList byFamily = {"POST user/createUserInfo", "GET parent/receiveParentInvite",
                                      "GET Parent/getRelation", "POST parent/ComfirmChildRelation"};
        // The first two screens of every registration.
        const QStringList door = {"SPWLoginViewController",
                                  "SPWSelectIdentityViewController(chain)"};
        // %1 is the number the user registered or switched with; headIcon holds only the upload
        // host.
        const QString teacherInfo = "name=吴老师 gender=2 telephone=%1 headIcon=img.test";
        const QString teacherPlace = "schoolId=1 schoolName=阳光幼儿园 classId=11 "
                                     "className=2026级 小一班 jobId=2 job=配班老师 auditStatus=0";
        const QString parentInfo = "name=郑爸爸 address=朝阳路8号 telephone=%1";

        QTest::newRow("teacher, registered")
            << 1 << false << "" << registration + teacher
            << door + QStringList{"SPWRegisterViewController(identity 1)",
                                  "SPWInputTeacherInfoViewController(chain)",
                                  "SPWTeacherInputInviteCodeViewController(chain)",
                                  "SPWTeacherHomeViewController"}
            << QStringList{teacherInfo.arg("13911110002"), teacherPlace};
        // A teacher switch starts from the parent home that switchTo opens.
        QTest::newRow("teacher, switched")
            << 1 << true << "" << switching + teacher
            << QStringList{"SPWParentHomeViewController", "SPWSelectIdentityViewController(switch)",
                           "SPWInputTeacherInfoViewController(switch)",
                           "SPWTeacherInputInviteCodeViewController(switch)",
                           "SPWTeacherHomeViewController"}
            << QStringList{teacherInfo.arg("13900000650"), teacherPlace};
        QTest::newRow("parent, registered, class code")
            << 2 << false << "class" << registration + byClass
            << door + QStringList{"SPWRegisterViewController(identity 2)",
                                  "SPWInputParentInfoViewController(chain)",
                                  "SPWParentInputInviteCodeViewController(chain)",
                                  "SPWInputChildInfoViewController(chain)",
                                  "SPWParentHomeViewController"}
            << QStringList{parentInfo.arg("13911110003"), "schoolId=1 classId=11 nowChildId=0",
                           "schoolId=1 classId=11 nowChildId=501"};
        QTest::newRow("parent, switched, class code")
            << 2 << true << "class" << switching + byClass
            << QStringList{"SPWTeacherHomeViewController",
                           "SPWSelectIdentityViewController(switch)",
                           "SPWInputParentInfoViewController(switch)",
                           "SPWParentInputInviteCodeViewController(switch)",
                           "SPWInputChildInfoViewController(switch)",
                           "SPWParentHomeViewController"}
            << QStringList{parentInfo.arg("13900000650"), "schoolId=1 classId=11 nowChildId=0",
                           "schoolId=1 classId=11 nowChildId=501"};
        // A family code never sets school or class, so the registration defaults of 0 remain.
        QTest::newRow("parent, registered, family code")
            << 2 << false << "family" << registration + byFamily
            << door + QStringList{"SPWRegisterViewController(identity 2)",
                                  "SPWInputParentInfoViewController(chain)",
                                  "SPWParentInputInviteCodeViewController(chain)",
                                  "SPWParentHomeViewController"}
            << QStringList{parentInfo.arg("13911110003"), "schoolId=0 classId=0 nowChildId=301"};
        // classId prints - because the switched user never had one.
        QTest::newRow("parent, switched, family code")
            << 2 << true << "family" << switching + byFamily
            << QStringList{"SPWTeacherHomeViewController",
                           "SPWSelectIdentityViewController(switch)",
                           "SPWInputParentInfoViewController(switch)",
                           "SPWParentInputInviteCodeViewController(switch)",
                           "SPWParentHomeViewController"}
            << QStringList{parentInfo.arg("13900000650"), "schoolId=0 classId=- nowChildId=301"};
    }
    // Helpers end early on a failing QVERIFY without stopping this function, so each is followed
    // by a check of QTest::currentTestFailed.
    void wayInLandsOnItsHome() {
        QFETCH(int, identity);
        QFETCH(bool, viaSwitch);
        QFETCH(QString, code);
        QFETCH(QStringList, requests);
        QFETCH(QStringList, screens);
        QFETCH(QStringList, users);

        if (viaSwitch)
            switchTo(identity);
        else
            registerAs(identity, identity == 1 ? "13911110002" : "13911110003");
        QVERIFY(!QTest::currentTestFailed());
        const QStringList place = {"schoolId", "classId", "nowChildId"};
        if (identity == 1) {
            teacherInformation();
            QVERIFY(!QTest::currentTestFailed());
            teacherCode();
            QVERIFY(!QTest::currentTestFailed());
            QVERIFY(waitFor<SPWTeacherHomeViewController>());
            noteUser(
                {"schoolId", "schoolName", "classId", "className", "jobId", "job", "auditStatus"});
        } else {
            parentInformation();
            QVERIFY(!QTest::currentTestFailed());
            if (code == "class")
                classCodeAndChild();
            else
                familyCode();
            QVERIFY(!QTest::currentTestFailed());
            QVERIFY(waitFor<SPWParentHomeViewController>());
            noteUser(place);
        }
        // Screens and user lines are compared first; the API log is read only after pending events
        // have run, so late requests are in it.
        QCOMPARE(m_screens, screens);
        QCOMPARE(m_users, users);
        // A teacher who awaits approval asks nothing of the class.
        QCoreApplication::processEvents();
        QCOMPARE(apiLog(), requests);
        QVERIFY(!apiLog().contains("GET class/getClassInfo"));
        // The teacher home shows its empty view while approval is pending.
        if (auto* home = qobject_cast<SPWTeacherHomeViewController*>(top()))
            QVERIFY(home->emptyView() && !home->emptyView()->isHidden());
        else
            // The parent's home refreshes the user under its own tag.
            QCOMPARE(SPWSession::sharedInstance()->sessionIdentifier(),
                     OptionalString("parentVerify"));
        // What the join stored survives a new start.
        TestEnvironment::relaunch();
        // After a relaunch the stored place must remain: school 1 and class 11 for the teacher,
        // and the last noted line for the parent.
        QCOMPARE(userLine(SPWSession::sharedInstance()->loggedInUser(), place),
                 identity == 1 ? QString("schoolId=1 classId=11 nowChildId=0") : users.last());
    }
};

QTEST_MAIN(OnboardingTest)
#include "tst_onboarding.moc"
