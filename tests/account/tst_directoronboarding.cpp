// The director's way in, end to end against a server that remembers: a new number registers,
// creates the school, opens classes, sees the teachers' code and lands on the home; and the same
// chain for a parent who switches to director.

#include "account/SPWCreateGardenViewController.h"
#include "account/SPWInviteCodeViewController.h"
#include "account/SPWLoginViewController.h"
#include "account/SPWRegisterViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "app/AppDelegate.h"
#include "app/SPWStoryboards.h"
#include "models/SPWSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWEditClassCell.h"
#include "school/SPWEditClassViewController.h"
#include "support/Finger.h"
#include "support/ScreenTestFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTest>
#include <memory>

namespace {
// The number the new director registers with; the server starts with no users in that test, so
// DetectionMobile finds it free and answers isset 0.
const QString Phone = QStringLiteral("13911112222");

// A small server that keeps what the app writes: users, one school, its classes.
class SchoolServer {
public:
    // One account as the server stores it; an empty schoolId means no school yet, which json()
    // sends out as "0" with an empty schoolName.
    struct User {
        QString uid;
        QString mobile;
        QString identity;
        QString name;
        QString schoolId;
    };

    // Installs answer() as the fixture server's responder; the lambda captures this, so the
    // fixture must be dropped before the SchoolServer, which cleanup() does by resetting m_fixture
    // first.
    explicit SchoolServer(FixtureServer& server) {
        server.setResponder([this](const RecordedRequest& request) { return answer(request); });
    }

    // Seeds an account under the same mutex answer() holds, so seeding never interleaves with a
    // reply being built.
    void addUser(const User& user) {
        QMutexLocker lock(&m_mutex);
        m_users.append(user);
    }
    // Returns a copy of the class names gathered from CreateClasses requests, in arrival order and
    // with duplicates kept, so the test can tell whether a class was sent twice.
    QStringList classNames() const {
        QMutexLocker lock(&m_mutex);
        return m_classes;
    }

private:
    // Wraps data in an envelope with state code 0; the default Undefined value serves replies that
    // carry no data, such as switchIdentity.
    static FixtureReply ok(const QJsonValue& data = QJsonValue(QJsonValue::Undefined)) {
        return FixtureServer::envelope(0, data);
    }
    // Finds the account named by the request's uid, read from the query string and, when the query
    // has none, from the form; an unknown or absent uid gives nullptr. The pointer aims into
    // m_users, so it is valid only until that list changes.
    User* caller(const RecordedRequest& request) {
        const QString uid = request.query.value("uid", request.form.value("uid"));
        for (User& user : m_users) {
            if (user.uid == uid)
                return &user;
        }
        return nullptr;
    }
    // Builds the account object that login and getUserInfo send; the mobile goes out under both
    // "mobile" and "telephone", and every user with a school shares the single m_schoolName.
    QJsonObject json(const User& user) const {
        return QJsonObject{{"uid", user.uid},
                           {"identity", user.identity},
                           {"mobile", user.mobile},
                           {"telephone", user.mobile},
                           {"name", user.name},
                           {"schoolId", user.schoolId.isEmpty() ? "0" : user.schoolId},
                           {"schoolName", user.schoolId.isEmpty() ? "" : m_schoolName}};
    }

    // Answers API requests from the stored state under the lock; nullopt hands the request back to
    // the fixture's own replies. Paths handled before caller() need no known uid (mobile check,
    // code, registration, login, upload token, regions); every later path answers 1004 when the
    // uid names no stored user.
    std::optional<FixtureReply> answer(const RecordedRequest& request) {
        QMutexLocker lock(&m_mutex);
        // The gateway lookup and anything else outside the API keep the fixture's answers.
        if (!request.path.startsWith(QLatin1String("/api/")))
            return std::nullopt;
        // Strips the prefix so "/api/user/reg" compares as "user/reg".
        const QString path = request.path.mid(int(qstrlen("/api/")));
        // Reads a parameter from the form body first and the query string second, so GET and POST
        // requests are read alike.
        const auto field = [&](const char* key) {
            return request.form.value(key, request.query.value(key));
        };
        // Reports isset 1 when any stored user already has the mobile.
        if (path == "School/DetectionMobile") {
            bool taken = false;
            for (const User& user : m_users)
                taken = taken || user.mobile == field("mobile");
            return ok(QJsonObject{{"isset", taken ? 1 : 0}});
        }
        // A fixed code; the registration test types the same digits.
        if (path == "user/randomCode")
            return ok(QJsonObject{{"code", "12345"}});
        // The new uid is "50" followed by the current user count: "500" for the first user in an
        // empty list, "501" for the next. Name and school start empty.
        if (path == "user/reg") {
            m_users.append({QStringLiteral("50%1").arg(m_users.size()), field("mobile"),
                            field("identity"), QString(), QString()});
            return ok(QJsonObject{{"uid", m_users.last().uid}});
        }
        // Matches on the mobile alone and ignores any password; the token is "tok-" plus the uid,
        // e.g. "tok-500". An unknown mobile gets state code 1004.
        if (path == "user/login") {
            for (const User& user : m_users) {
                if (user.mobile == field("mobile")) {
                    QJsonObject reply = json(user);
                    reply.insert("token", "tok-" + user.uid);
                    return ok(reply);
                }
            }
            return FixtureServer::envelope(1004);
        }
        if (path == "Qiniu/getUploadToken")
            return ok(QJsonObject{{"uploadToken", "up"}});
        // A three-level chain where each region's parent_id is the previous one's region_id (3,
        // then 53, then 503), which the creation form shows joined with " - ".
        if (path == "school/getCity")
            return ok(QJsonArray{
                QJsonObject{{"region_id", "3"}, {"parent_id", "1"}, {"region_name", "广东省"}},
                QJsonObject{{"region_id", "53"}, {"parent_id", "3"}, {"region_name", "广州市"}},
                QJsonObject{{"region_id", "503"}, {"parent_id", "53"}, {"region_name", "天河区"}}});
        // From here on every path acts on the caller's own account.
        User* user = caller(request);
        if (!user)
            return FixtureServer::envelope(1004);
        if (path == "user/getUserInfo")
            return ok(json(*user));
        // Changes only the identity; name and school stay as they were, so a switched parent keeps
        // its name until school creation overwrites it.
        if (path == "user/switchIdentity") {
            user->identity = field("identity");
            return ok();
        }
        // Every created school gets id "88" and the caller's name becomes the director name; the
        // school name is one value for the whole server, so a second creation would rename the
        // same school.
        if (path == "school/CreateSchoolInfo") {
            user->schoolId = QStringLiteral("88");
            user->name = field("directorName");
            m_schoolName = field("schoolName");
            return ok(QJsonObject{{"schoolId", "88"}});
        }
        // Class ids count from 11 in insertion order, so the first class is "11" and the second
        // "12"; every class reports the same grade.
        if (path == "school/GetClasses") {
            QJsonArray list;
            for (int i = 0; i < m_classes.size(); ++i)
                list.append(QJsonObject{{"classId", QString::number(11 + i)},
                                        {"className", m_classes.at(i)},
                                        {"classGrade", "2026级"}});
            return ok(list);
        }
        // Appends each className from the JSON array in the "classes" form field; text that does
        // not parse as an array adds nothing, and a repeated submission adds the names again.
        if (path == "school/CreateClasses") {
            for (const QJsonValue& entry :
                 QJsonDocument::fromJson(field("classes").toUtf8()).array())
                m_classes.append(entry.toObject().value("className").toString());
            return ok();
        }
        // Uses the same ids as GetClasses so the home's rows match the class list; teacherCount is
        // always "0".
        if (path == "school/GetSchoolInfo") {
            QJsonArray classes;
            for (int i = 0; i < m_classes.size(); ++i)
                classes.append(QJsonObject{{"classId", QString::number(11 + i)},
                                           {"className", m_classes.at(i)}});
            return ok(QJsonObject{
                {"schoolName", m_schoolName}, {"teacherCount", "0"}, {"class", classes}});
        }
        // No broadcasts for the new director's home.
        if (path == "common/GetPushMessageList")
            return ok(QJsonArray());
        // A fixed code that the invite screen is expected to show.
        if (path == "School/GetInviteCode")
            return ok(QJsonObject{{"inviteCode", "YG000088"}, {"schoolName", m_schoolName}});
        // Any other API path falls back to the fixture's replies.
        return std::nullopt;
    }

    // Mutable so the const classNames() can lock it.
    mutable QMutex m_mutex;
    QList<User> m_users;
    QString m_schoolName;
    QStringList m_classes;
};

// The runtime class name of a screen, or empty for null, so QTRY_COMPARE can wait on which screen
// is on top and print the name on failure.
QString screenName(ViewController* screen) {
    return screen ? QString::fromLatin1(screen->metaObject()->className()) : QString();
}

// The paths the app asked for, in order, without the API prefix.
QStringList paths(const FixtureServer& server) {
    QStringList out;
    for (const RecordedRequest& request : server.requests()) {
        // Requests outside the API, such as the gateway lookup, are dropped; mid(5) removes the
        // five characters of "/api/".
        if (request.path.startsWith("/api/"))
            out << request.path.mid(5);
    }
    return out;
}
} // namespace

// Drives the real app delegate against a SchoolServer, with a fresh fixture and server for each
// test function.
class DirectorOnboardingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    std::unique_ptr<SchoolServer> m_school;

    // The root view controller as a navigation controller, or null when the root is something
    // else, in which case top() is null too.
    NavigationController* navigation() const {
        return qobject_cast<NavigationController*>(Application::shared()->rootViewController());
    }
    ViewController* top() const {
        return navigation() ? navigation()->topViewController() : nullptr;
    }
    // Read from the session on each call, so every check sees what the session holds at that
    // moment.
    std::shared_ptr<SPWUserInfo> user() const {
        return SPWSession::sharedInstance()->loggedInUser();
    }

    // The onboarding screens each offer a way home in place of the back button.
    static bool offersWayHome(ViewController* screen) {
        const QList<BarButtonItem*> left = screen->navigationItem()->leftBarButtonItems();
        // Exactly two left items, a fixed space then an image; any other count or kinds fail.
        return left.size() == 2 && left.first()->kind() == BarButtonItem::Kind::FixedSpace &&
               left.last()->kind() == BarButtonItem::Kind::Image;
    }

    // A step's wait comes down on the next turn of the event loop after its reply.
    static bool settled() {
        QWidget* window = Application::shared()->window();
        // Waits up to qWaitFor's default timeout for the window's progress overlay to go and
        // returns false on timeout, so callers wrap it in QVERIFY.
        return QTest::qWaitFor([window] { return !ProgressOverlay::isProgressVisible(window); });
    }

    // School, classes and the code, from the creation form on.
    void createSchoolAndClasses(bool loginRoot) {
        // The creation form must already be on top when this helper starts.
        auto* garden = qobject_cast<SPWCreateGardenViewController*>(top());
        QVERIFY(garden);
        // The form's own identity-change flag is set only when it was not reached under the login
        // root, that is, for the switching parent.
        QCOMPARE(garden->propChangeIdentify(), !loginRoot);
        QVERIFY(offersWayHome(garden));
        QCOMPARE(garden->navigationItem()->rightBarButtonItem()->title(), QString("跳过"));
        QVERIFY(garden->changeIdentifyView()->isVisible());
        // A new director has no school yet: either no id at all or the server's "0".
        QVERIFY(!user()->schoolID() || *user()->schoolID() == "0");
        // Waits out the form's loading before typing, so the taps reach the fields rather than the
        // overlay.
        QVERIFY(settled());
        QVERIFY(Finger::tap(garden->gardenNameTextField()));
        QVERIFY(Finger::type("彩虹幼儿园"));
        QVERIFY(Finger::tap(garden->gardenPhoneTextField()));
        QVERIFY(Finger::type("020-87654321"));
        QVERIFY(Finger::tap(garden->cityTextField()));
        // After a switch nobody fetched the regions yet: the picker waits for them.
        QTRY_COMPARE(PickerSheet::visibleSheets().size(), 1);
        // Confirms the picker's current choice; the server offers one region per level, so only
        // one chain is possible.
        QVERIFY(PickerSheet::confirmNewest());
        QCOMPARE(garden->cityTextField()->text(), QString("广东省 - 广州市 - 天河区"));
        QVERIFY(Finger::tap(garden->leaderNameTextField()));
        QVERIFY(Finger::type("周红"));
        // The form starts from the user's contact number, which a switched parent has not given.
        if (garden->leaderPhoneTextField()->text().isEmpty()) {
            QVERIFY(Finger::tap(garden->leaderPhoneTextField()));
            QVERIFY(Finger::type("13900000003"));
        }
        // Submitting sends CreateSchoolInfo, and the server gives the school id "88".
        QVERIFY(Finger::tap(garden->finishButton()));

        QTRY_COMPARE(screenName(top()), QString("SPWEditClassViewController"));
        auto* classes = qobject_cast<SPWEditClassViewController*>(top());
        // The class list is on its way: its wait covers the rows until it arrives.
        QVERIFY(settled());
        // The class screen carries the identity-change flag in both tests.
        QVERIFY(classes->propChangeIdentify());
        QCOMPARE(classes->editMode(), 0u);
        QVERIFY(offersWayHome(classes));
        QCOMPARE(classes->rightBarButtonItem()->title(), QString("跳过"));
        // The school is the user's, stored as it is.
        QCOMPARE(user()->schoolID(), OptionalString("88"));
        QCOMPARE(user()->name(), OptionalString("周红"));
        // The school name is waited for, as it arrives through the getUserInfo that follows school
        // creation in the expected request order.
        QTRY_COMPARE(user()->schoolName(), OptionalString("彩虹幼儿园"));
        QCOMPARE(SPWSession::sharedInstance()->getCachedUserInfo()->schoolID(),
                 OptionalString("88"));

        // Two classes; the first one's row is completed twice over, by return and by leaving.
        for (const char* name : {"小一班", "小二班"}) {
            // A new row is opened only when no cell is being edited, by tapping the row just past
            // the classes already added (row 0 for the first, row 1 for the second).
            if (!classes->editingCell())
                classes->tableView()->tapRow(
                    IndexPath{0, int(classes->model().addingList().size())});
            SPWEditClassCell* open = classes->editingCell();
            QVERIFY(open);
            QVERIFY(Finger::tap(open->yearTextField()));
            // Picks row 3 of the year list; the test checks the submitted grade of the second
            // class against "2026级".
            QVERIFY(StringPickerSheet::pickRow(3));
            QVERIFY(Finger::tap(open->classNameTextField()));
            QVERIFY(Finger::type(QString::fromUtf8(name)));
            QVERIFY(Finger::press(Qt::Key_Return));
            // The add button returns once the row is committed, which is the sign that the next
            // class can be started.
            QTRY_VERIFY(classes->model().showAddButton());
        }
        QCOMPARE(classes->model().addingList().size(), 2);
        // Finishing submits both classes in one CreateClasses request, as the last test's batch
        // check counts.
        QVERIFY(Finger::tap(classes->finishButton()));

        QTRY_COMPARE(screenName(top()), QString("SPWInviteCodeViewController"));
        auto* invite = qobject_cast<SPWInviteCodeViewController*>(top());
        QVERIFY(invite->showCloseButton());
        // The invite screen offers the way home only under the login root.
        QCOMPARE(offersWayHome(invite), loginRoot);
        QCOMPARE(invite->title(), QString("邀请老师"));
        // The code comes from GetInviteCode after the screen opens, hence the wait.
        QTRY_COMPARE(invite->inviteCodeLabel()->text(), QString("YG000088"));
        QCOMPARE(invite->gardenNameLabel()->text(), QString("彩虹幼儿园"));
        // No class went twice.
        QCOMPARE(m_school->classNames(), (QStringList{"小一班", "小二班"}));

        // The right item leads from the invite screen to the director's home.
        QVERIFY(Finger::tapBarButton(invite->navigationItem()->rightBarButtonItem()));
        auto* home = qobject_cast<SPWDirectorViewController*>(top());
        QVERIFY(home);
        // Once home, the root is no longer the login navigation in either test.
        QVERIFY(!m_fixture->delegate()->isRootViewControllerIsLogin());
        // The home shows the new school with its classes and asks for teachers.
        QTRY_VERIFY(home->header() && home->table()->tableHeaderView() == home->header());
        QCOMPARE(home->header()->findChild<Label*>("schoolName")->text(), QString("彩虹幼儿园"));
        // One row for each of the two classes the server now holds.
        QCOMPARE(home->table()->numberOfRows(0), 2);
        QCOMPARE(home->header()->findChild<Button*>("invitationButton")->title(),
                 QString("邀请老师"));
        QCOMPARE(user()->name(), OptionalString("周红"));
        // Identity "0" is the director, the row both tests choose.
        QCOMPARE(user()->identity(), OptionalString("0"));
        QCOMPARE(SPWSession::sharedInstance()->getCachedUserInfo()->schoolName(),
                 OptionalString("彩虹幼儿园"));
        // No error toast was shown anywhere along the chain.
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

private Q_SLOTS:
    // The SchoolServer is made after the fixture because it installs itself on the fixture's
    // server.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        m_school = std::make_unique<SchoolServer>(m_fixture->server());
        Application::shared()->makeKeyAndVisible();
    }
    // Focus is dropped first so no text field keeps it across tests; the fixture goes before the
    // SchoolServer whose answer() its responder captures.
    void cleanup() {
        TextField::resignFirstResponder();
        m_fixture.reset();
        m_school.reset();
    }

    void newDirectorFromRegistrationToHome() {
        // The login navigation becomes the root, which makes this the onboarding under the login
        // root.
        m_fixture->delegate()->enterLoginViewController();
        auto* login = qobject_cast<SPWLoginViewController*>(top());
        QVERIFY(login);
        QVERIFY(Finger::tap(login->registerButton()));
        auto* choice = qobject_cast<SPWSelectIdentityViewController*>(top());
        QVERIFY(choice);
        // Row 0 is the director identity.
        QVERIFY(Finger::tap(choice->view()->findChild<QWidget*>("identityRow0")));
        auto* registration = qobject_cast<SPWRegisterViewController*>(top());
        QVERIFY(registration);
        QVERIFY(Finger::tap(registration->phoneTextField()));
        QVERIFY(Finger::type(Phone));
        QVERIFY(Finger::tap(registration->authCodeButton()));
        // DetectionMobile precedes this request in the expected chain, so reaching randomCode
        // means the number was found free.
        QVERIFY(m_fixture->server().waitForHits("GET", "/api/user/randomCode", 1));
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(registration->view()));
        QVERIFY(Finger::tap(registration->authCodeTextField()));
        QVERIFY(Finger::type("12345"));
        QVERIFY(Finger::tap(registration->passwordTextField()));
        QVERIFY(Finger::type("secret1"));
        // Registration is followed by a login with the same mobile, as the expected chain shows.
        QVERIFY(Finger::tap(registration->registerButton()));
        QTRY_COMPARE(screenName(top()), QString("SPWCreateGardenViewController"));
        // During onboarding the root stays the login navigation.
        QVERIFY(m_fixture->delegate()->isRootViewControllerIsLogin());
        QCOMPARE(user()->identity(), OptionalString("0"));
        QCOMPARE(user()->mobile(), OptionalString(Phone));
        // The director's phone starts as the user's contact number.
        QCOMPARE(
            qobject_cast<SPWCreateGardenViewController*>(top())->leaderPhoneTextField()->text(),
            Phone);
        // The login asked for the regions: they are there before the form needs them.
        QVERIFY(m_fixture->server().waitForHits("GET", "/api/school/getCity", 1));

        // True: the login navigation is the root.
        createSchoolAndClasses(true);

        const QStringList asked = paths(m_fixture->server());
        // First index of a path, or -1 when it was never asked for.
        const auto at = [&](const QString& path) { return asked.indexOf(path); };
        QStringList chain;
        // Region, upload-token and home requests come at varying points, so only the steps with a
        // fixed order go into the strict comparison.
        for (const QString& path : asked) {
            // The home that opens at the end asks for its own school and broadcasts.
            if (path != "school/getCity" && path != "Qiniu/getUploadToken" &&
                path != "School/GetInviteCode" && path != "school/GetClasses" &&
                path != "school/GetSchoolInfo" && path != "common/GetPushMessageList")
                chain << path;
        }
        // Registration, login, school, profile refresh and classes, each exactly once and in this
        // order.
        QCOMPARE(chain, (QStringList{"School/DetectionMobile", "user/randomCode", "user/reg",
                                     "user/login", "school/CreateSchoolInfo", "user/getUserInfo",
                                     "school/CreateClasses"}));
        // The regions were asked for once, after the login and before the school was submitted.
        QVERIFY(at("school/getCity") > at("user/login"));
        QVERIFY(at("school/getCity") < at("school/CreateSchoolInfo"));
        QCOMPARE(asked.count("school/getCity"), 1);
        // The class list is read twice, the later read after the classes were created.
        QCOMPARE(asked.count("school/GetClasses"), 2);
        QVERIFY(asked.lastIndexOf("school/GetClasses") > at("school/CreateClasses"));
        QVERIFY(at("School/GetInviteCode") > at("school/CreateClasses"));
        const QList<RecordedRequest> sent = m_fixture->server().requests();
        // Each CreateClasses request must carry both classes in order with the picked grade.
        for (const RecordedRequest& request : sent) {
            if (request.path != "/api/school/CreateClasses")
                continue;
            const QJsonArray batch =
                QJsonDocument::fromJson(request.form.value("classes").toUtf8()).array();
            QCOMPARE(batch.size(), 2);
            QCOMPARE(batch.at(0).toObject().value("className").toString(), QString("小一班"));
            QCOMPARE(batch.at(1).toObject().value("classGrade").toString(), QString("2026级"));
        }
    }

    // A parent becomes a director: the root is the parent's home, so only the screens' own flag
    // tells them they are the onboarding.
    void parentSwitchesToDirector() {
        // A parent (identity "2") with uid 600 and no school, known to the server so the
        // uid-checked calls succeed.
        m_school->addUser({QStringLiteral("600"), QStringLiteral("13900000003"),
                           QStringLiteral("2"), QStringLiteral("张伟"), QString()});
        // The session gets the uid and token directly, with no login request.
        SPWSession::sharedInstance()->updateLoginState(QStringLiteral("600"),
                                                       QStringLiteral("tok"));
        auto parent = std::make_shared<SPWUserInfo>();
        parent->setUid(QStringLiteral("600"));
        parent->setIdentity(QStringLiteral("2"));
        parent->setName(QStringLiteral("张伟"));
        SPWSession::sharedInstance()->updateUserInfo(parent);
        // The root is a navigation stack over a plain view controller, not the login navigation,
        // so the delegate's login-root check stays false.
        auto* homeNavigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(homeNavigation);
        auto* choice = qobject_cast<SPWSelectIdentityViewController*>(
            Storyboard::instantiate(SPWStoryboards::Login, "SPWSelectIdentityViewController"));
        // The flag that tells the choice screen it is a switch, so picking a row sends
        // switchIdentity.
        choice->setPropChangeIdentify(true);
        homeNavigation->pushViewController(choice, false);
        QVERIFY(Finger::tap(choice->view()->findChild<QWidget*>("identityRow0")));
        QTRY_COMPARE(screenName(top()), QString("SPWCreateGardenViewController"));
        // The switch is stored as the director identity before the form opens.
        QCOMPARE(user()->identity(), OptionalString("0"));
        QVERIFY(!m_fixture->delegate()->isRootViewControllerIsLogin());

        createSchoolAndClasses(false);

        const QStringList asked = paths(m_fixture->server());
        // The first API request is the switch; no registration or login came before it.
        QCOMPARE(asked.first(), QString("user/switchIdentity"));
        // Nobody logged in as a director here: the regions were asked for by the form.
        QCOMPARE(asked.count("school/getCity"), 1);
        QVERIFY(asked.indexOf("school/getCity") < asked.indexOf("school/CreateSchoolInfo"));
        QCOMPARE(asked.count("user/login"), 0);
    }
};

QTEST_MAIN(DirectorOnboardingTest)
#include "tst_directoronboarding.moc"
