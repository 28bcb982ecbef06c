// The screen tour: each demo identity logs in against the sandbox school and opens every screen
// it can reach, the way the app gets there. Each screen must load, its requests must succeed
// and no toast may report an error. With SPW_SCREENS_DIR set, every screen is also saved as a
// PNG of the phone's 375×667 points at scale 2 (scripts/screens).
//
// A screen is added to the tour by one row of stops().

#include "DemoJson.h"
#include "DemoSchool.h"
#include "SandboxServer.h"
#include "account/SPWCreateGardenViewController.h"
#include "account/SPWEditInfoViewController.h"
#include "account/SPWEditSchoolViewController.h"
#include "account/SPWInputParentInfoViewController.h"
#include "account/SPWInputTeacherInfoViewController.h"
#include "account/SPWInviteCodeViewController.h"
#include "account/SPWLoginViewController.h"
#include "account/SPWParentCenterViewController.h"
#include "account/SPWParentInputInviteCodeViewController.h"
#include "account/SPWRegisterViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "account/SPWTeacherCenterViewController.h"
#include "account/SPWTeacherInfoViewController.h"
#include "account/SPWTeacherInputInviteCodeViewController.h"
#include "app/AppDelegate.h"
#include "app/SPWStoryboards.h"
#include "family/SPWChildDetailViewController.h"
#include "family/SPWChildListViewController.h"
#include "family/SPWInputChildInfoViewController.h"
#include "family/SPWParentHomeViewController.h"
#include "family/SPWParentListViewController.h"
#include "family/SPWRelationDetailViewController.h"
#include "family/SPWRelationListViewController.h"
#include "models/SPWReview.h"
#include "models/SPWSchoolInfo.h"
#include "models/SPWSession.h"
#include "platform/services/RemoteNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "records/SPWDirectorLeaveListViewController.h"
#include "records/SPWDirectorNoReplyReviewTableCell.h"
#include "records/SPWDirectorReviewListViewController.h"
#include "records/SPWEvaluateListViewController.h"
#include "records/SPWGrowRecordListViewController.h"
#include "records/SPWLeaveDetailViewController.h"
#include "records/SPWLeaveListViewController.h"
#include "records/SPWLeaveRecordViewController.h"
#include "records/SPWLeaveViewController.h"
#include "records/SPWRatingViewController.h"
#include "records/SPWTeacherLiveRecordViewController.h"
#include "school/SPWBusScheduleViewController.h"
#include "school/SPWClassScheduleViewController.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWEditClassCell.h"
#include "school/SPWEditClassViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "school/SPWTeacherHomeViewModel.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWActionControl.h"
#include "widgets/SPWActionsCell.h"
#include "widgets/SPWBlueButton.h"

#include <QImage>
#include <QTest>

namespace {
const QHash<QString, QString> Mobiles = {
    {"director", "13800000001"}, {"teacher", "13800000002"}, {"parent", "13800000003"}};

// What a route can ask while it walks: the logged-in user, the demo school, failures.
class Tour {
public:
    explicit Tour(SandboxServer& sandbox)
        : m_sandbox(sandbox) {}

    std::shared_ptr<SPWUserInfo> user() const {
        return SPWSession::sharedInstance()->loggedInUser();
    }
    QString userId() const { return user() ? user()->uid().value_or(QString()) : QString(); }
    ViewController* top() const {
        ViewController* root = Application::shared()->rootViewController();
        auto* navigation = qobject_cast<NavigationController*>(root);
        ViewController* shown = navigation ? navigation->topViewController() : root;
        while (shown && shown->presentedViewController())
            shown = shown->presentedViewController();
        return shown;
    }
    void push(ViewController* screen) const {
        ViewController* from = top();
        if (from && from->navigationController())
            from->navigationController()->pushViewController(screen, false);
        else if (from)
            from->presentViewController(screen, false);
    }
    // Reads the demo school as the server would answer it.
    template <class T>
    T read(const std::function<T(const DemoSchool&, const DemoJson&)>& look) {
        T value{};
        m_sandbox.inspect([&](DemoSchool& school) {
            value = look(school, DemoJson(school, m_sandbox.baseUrl()));
        });
        return value;
    }
    // The child info dictionary of the user's current child.
    QJsonObject currentChild() {
        const QString uid = userId();
        const QString childId = user() ? user()->nowChildID().value_or(QString()) : QString();
        return read<QJsonObject>([&](const DemoSchool& school, const DemoJson& json) {
            const DemoSchool::Child* child = school.child(childId);
            return child ? json.childInfo(*child, uid) : QJsonObject();
        });
    }

    void fail(const QString& why) { m_failures.append(why); }
    QStringList failures() const { return m_failures; }

private:
    SandboxServer& m_sandbox;
    QStringList m_failures;
};

using Step = std::function<void(Tour&)>;
template <class T>
using Setup = std::function<void(T*, Tour&)>;

// The storyboard segue of the screen on top, as the screen performs it, with what its
// prepareForSegue() would hand over when the source does not do it yet.
template <class T = ViewController>
Step segue(const QString& identifier, Setup<T> setup = {}) {
    return [identifier, setup](Tour& tour) {
        ViewController* source = tour.top();
        const Storyboard::Factory destination = Storyboard::segueDestination(source, identifier);
        if (!destination)
            return tour.fail(QStringLiteral("no segue %1 from %2")
                                 .arg(identifier, source->metaObject()->className()));
        ViewController* screen = destination();
        source->prepareForSegue(StoryboardSegue(identifier, source, screen), QVariant());
        if (setup) {
            T* typed = qobject_cast<T*>(screen);
            if (!typed)
                return tour.fail(QStringLiteral("segue %1 made a %2")
                                     .arg(identifier, screen->metaObject()->className()));
            setup(typed, tour);
        }
        tour.push(screen);
    };
}

// A screen made from its storyboard identifier and pushed on the screen on top.
template <class T = ViewController>
Step open(const QString& storyboard, const QString& identifier, Setup<T> setup = {}) {
    return [storyboard, identifier, setup](Tour& tour) {
        ViewController* screen = Storyboard::instantiate(storyboard, identifier);
        T* typed = qobject_cast<T*>(screen);
        if (!typed)
            return tour.fail(
                QStringLiteral("%1/%2 is not the screen asked for").arg(storyboard, identifier));
        if (setup)
            setup(typed, tour);
        tour.push(screen);
    };
}

// A screen made in code, as its opener does.
template <class T>
Step code(Setup<T> setup = {}) {
    return [setup](Tour& tour) {
        auto* screen = new T;
        if (setup)
            setup(screen, tour);
        tour.push(screen);
    };
}

// A finger on the named control of the screen on top.
Step tap(const QString& objectName) {
    return [objectName](Tour& tour) {
        QWidget* control = tour.top()->view()->findChild<QWidget*>(objectName);
        if (!control)
            return tour.fail(QStringLiteral("nothing named %1 on %2")
                                 .arg(objectName, tour.top()->metaObject()->className()));
        QTest::mouseClick(control, Qt::LeftButton);
    };
}

// A finger on the right item of the navigation bar of the screen on top.
Step rightBarItem() {
    return [](Tour& tour) {
        BarButtonItem* item = tour.top()->navigationItem()->rightBarButtonItem();
        if (!item)
            return tour.fail(QStringLiteral("no right bar item on %1")
                                 .arg(tour.top()->metaObject()->className()));
        item->trigger();
    };
}

// A finger on a kind of the teacher's life-record overview.
Step tapRecordKind(int row) {
    return [row](Tour& tour) {
        auto* overview = qobject_cast<SPWTeacherLiveRecordViewController*>(tour.top());
        if (!overview)
            return tour.fail(QStringLiteral("no life-record overview"));
        overview->tableView()->tapRow(IndexPath{0, row});
    };
}

// A finger on the button of the parent home's action row with this caption.
Step tapHomeAction(const QString& caption) {
    return [caption](Tour& tour) {
        auto* home = qobject_cast<SPWParentHomeViewController*>(tour.top());
        if (!home)
            return tour.fail(QStringLiteral("no parent home"));
        for (TableViewCell* cell : home->tableView()->visibleCells()) {
            auto* actions = qobject_cast<SPWActionsCell*>(cell);
            if (!actions)
                continue;
            for (SPWActionControl* control : actions->actionControlArray()) {
                if (control->textLabel()->text() == caption)
                    return QTest::mouseClick(control, Qt::LeftButton);
            }
        }
        tour.fail(QStringLiteral("no action %1 on the parent home").arg(caption));
    };
}

// A finger on the first child of the teacher's grid who waits for approval, or who is in class.
Step tapChildTile(bool awaitingApproval) {
    return [awaitingApproval](Tour& tour) {
        auto* home = qobject_cast<SPWTeacherHomeViewController*>(tour.top());
        if (!home || !home->viewModel())
            return tour.fail(QStringLiteral("no teacher home"));
        SPWTeacherHomeViewModel* model = home->viewModel();
        for (int i = 0; i < model->countOfChildren(); ++i) {
            if (model->isAuditingForChildrenIndex(i) == awaitingApproval)
                return home->collectionView()->tapItem(IndexPath{0, i});
        }
        tour.fail(QStringLiteral("no such child in the class"));
    };
}

// A finger on the reply button of the first review without a reply in the list on top.
Step tapFirstReply() {
    return [](Tour& tour) {
        auto* list = qobject_cast<SPWEvaluateListViewController*>(tour.top());
        if (!list)
            return tour.fail(QStringLiteral("no school-wide review list"));
        for (int row = 0; row < list->dataArr().size(); ++row) {
            if (list->dataArr().at(row)->hasReply())
                continue;
            list->tableView()->scrollToRow(IndexPath{0, row});
            auto* cell = qobject_cast<SPWDirectorNoReplyReviewTableCell*>(
                list->tableView()->cellForRow(IndexPath{0, row}));
            if (cell)
                return QTest::mouseClick(cell->replyBtn(), Qt::LeftButton);
        }
        tour.fail(QStringLiteral("no review without a reply"));
    };
}

// The window's root replaced by a storyboard screen (the app's first screen).
Step root(const QString& storyboard, const QString& identifier) {
    return [storyboard, identifier](Tour&) {
        Application::shared()->setRootViewController(
            Storyboard::instantiate(storyboard, identifier));
    };
}

struct Stop {
    QString identity; // "guest" or a demo identity
    QString screen;   // class of the screen that must end on top
    QList<Step> route;
    QString name = {};      // the picture's name when the class shows twice for one identity
    bool staysOnTop = true; // false: a screen that moves on by itself (grabbed as it appears)
};

QString className(const Stop& stop) {
    return stop.screen;
}

QString pictureName(const Stop& stop) {
    QString name = stop.name;
    if (name.isEmpty()) {
        name = stop.screen;
        if (name.startsWith(QLatin1String("SPW")))
            name = name.mid(3);
        if (name.endsWith(QLatin1String("ViewController")))
            name.chop(14);
    }
    return stop.identity + QLatin1Char('-') + name;
}

// Every screen each identity reaches, and how.
QList<Stop> stops() {
    // The director's home's centre button, on the right of its top bar.
    const Step leaderCenter = tap("personalButton");
    // The homes' centre item, on the right of the bar.
    const Step teacherCenter = rightBarItem();
    const Step parentCenter = rightBarItem();
    const Step messages = open("Leader", "SPWMessageViewController");
    const Step switchIdentity = open<SPWSelectIdentityViewController>(
        "Login", "SPWSelectIdentityViewController",
        [](auto* s, Tour&) { s->setPropChangeIdentify(true); });
    const Step leaveList = segue<SPWLeaveListViewController>(
        "SPWLeaveListSegue", [](auto* s, Tour& t) { s->setClassId(t.user()->classID()); });
    const Step childDetail = tapChildTile(false);
    const Step leaveRecord = open<SPWLeaveRecordViewController>(
        "Parent", "SPWLeaveRecordViewController",
        [](auto* s, Tour& t) { s->setChildId(t.user()->nowChildID()); });
    const Step growList = segue<SPWGrowRecordListViewController>(
        "SPWGrowRecordSegue", [](auto* s, Tour& t) { s->setChildInfo(t.currentChild()); });
    const Step firstLeaveOfClass = open<SPWLeaveDetailViewController>(
        "Parent", "SPWLeaveDetailViewController", [](auto* s, Tour& t) {
            const QString classId = t.user()->classID().value_or(QString());
            s->setLeaveId(t.read<QString>([&](const DemoSchool& school, const DemoJson&) {
                for (const DemoSchool::Leave& leave : school.leaves) {
                    if (leave.classId == classId)
                        return leave.id;
                }
                return QString();
            }));
        });

    // A new number walks the director's way in, screen by screen, as a person does.
    const Step registerDirector = [](Tour& t) {
        static int next = 0;
        if (auto* login = qobject_cast<SPWLoginViewController*>(t.top()))
            QTest::mouseClick(login->registerButton(), Qt::LeftButton);
        auto* identity = qobject_cast<SPWSelectIdentityViewController*>(t.top());
        if (!identity)
            return t.fail(QStringLiteral("no identity choice"));
        identity->tableView()->tapRow(IndexPath{0, 0});
        auto* registration = qobject_cast<SPWRegisterViewController*>(t.top());
        if (!registration)
            return t.fail(QStringLiteral("no registration"));
        registration->phoneTextField()->setText(
            QStringLiteral("1391234%1").arg(++next, 4, 10, QLatin1Char('0')));
        QTest::mouseClick(registration->authCodeButton(), Qt::LeftButton);
    };
    const Step signUp = [](Tour& t) {
        auto* registration = qobject_cast<SPWRegisterViewController*>(t.top());
        if (!registration)
            return t.fail(QStringLiteral("no registration"));
        registration->authCodeTextField()->setText(QStringLiteral("12345"));
        registration->passwordTextField()->setText(QStringLiteral("sprout2026"));
        QTest::mouseClick(registration->registerButton(), Qt::LeftButton);
    };
    const Step createSchool = [](Tour& t) {
        auto* garden = qobject_cast<SPWCreateGardenViewController*>(t.top());
        if (!garden)
            return t.fail(QStringLiteral("no school creation"));
        garden->gardenNameTextField()->setText(QStringLiteral("彩虹幼儿园"));
        garden->gardenPhoneTextField()->setText(QStringLiteral("020-87654321"));
        garden->leaderNameTextField()->setText(QStringLiteral("周红"));
        QTest::mouseClick(garden->cityTextField(), Qt::LeftButton);
        UiTestHooks::pickRow(0, 2);
        PickerSheet::confirmNewest();
        QTest::mouseClick(garden->finishButton(), Qt::LeftButton);
    };
    const Step addClass = [](Tour& t) {
        auto* classes = qobject_cast<SPWEditClassViewController*>(t.top());
        if (!classes || !classes->editingCell())
            return t.fail(QStringLiteral("no class management with an open row"));
        SPWEditClassCell* row = classes->editingCell();
        QTest::mouseClick(row->yearTextField(), Qt::LeftButton);
        StringPickerSheet::pickRow(3);
        QCoreApplication::processEvents();
        row->classNameTextField()->setText(QStringLiteral("小一班"));
        QTest::mouseClick(classes->finishButton(), Qt::LeftButton);
    };
    const Step closeInvitation = [](Tour& t) {
        auto* invite = qobject_cast<SPWInviteCodeViewController*>(t.top());
        if (!invite || !invite->showCloseButton())
            return t.fail(QStringLiteral("no invitation code with its close button"));
        invite->navigationItem()->rightBarButtonItem()->trigger();
    };

    return {
        // Nobody logged in: the door.
        {"guest",
         "SPWWelcomeViewController",
         {root("Main", "SPWWelcomeViewController")},
         {},
         false},
        {"guest", "SPWLoginViewController", {}},
        {"guest", "SPWSelectIdentityViewController", {tap("registerButton")}},
        {"guest", "SPWResetPWDViewController", {tap("forgetPasswordButton")}},
        {"guest",
         "SPWRegisterViewController",
         {tap("registerButton"),
          [](Tour& t) {
              auto* identity = qobject_cast<SPWSelectIdentityViewController*>(t.top());
              if (!identity)
                  return t.fail(QStringLiteral("no identity choice"));
              identity->tableView()->tapRow(IndexPath{0, 2});
          }}},
        // A new director: school, classes, the teachers' code, then the home.
        {"guest", "SPWCreateGardenViewController", {registerDirector, signUp}, "NewDirectorSchool"},
        {"guest",
         "SPWEditClassViewController",
         {registerDirector, signUp, createSchool},
         "NewDirectorClasses"},
        {"guest",
         "SPWInviteCodeViewController",
         {registerDirector, signUp, createSchool, addClass},
         "NewDirectorInviteCode"},
        {"guest",
         "SPWDirectorViewController",
         {registerDirector, signUp, createSchool, addClass, closeInvitation},
         "NewDirectorHome"},

        // The director.
        {"director", "SPWDirectorViewController", {}},
        {"director", "SPWClassInfoViewController", {[](Tour& t) {
             auto* home = qobject_cast<SPWDirectorViewController*>(t.top());
             if (!home || home->table()->numberOfRows(0) == 0)
                 return t.fail(QStringLiteral("no director's home with classes"));
             home->table()->tapRow(IndexPath{0, 0});
         }}},
        {"director", "SPWMessageViewController", {messages}},
        {"director",
         "SPWPostMessageViewController",
         {messages, open("Leader", "SPWPostMessageViewController")}},
        {"director", "SPWLeaderCenterViewController", {leaderCenter}},
        {"director", "SPWEditSchoolViewController", {leaderCenter, tap("mySchoolRow")}},
        {"director", "SPWEditInfoViewController", {leaderCenter, tap("centerEditButton")}},
        {"director", "SPWEditClassViewController", {leaderCenter, tap("classesRow")}},
        {"director", "SPWInviteCodeViewController", {leaderCenter, tap("inviteTeacherRow")}},
        {"director", "SPWRecipeViewController", {leaderCenter, tap("recipeRow")}},
        {"director", "SPWBusScheduleViewController", {leaderCenter, tap("busRow")}},
        {"director",
         "SPWCreateGardenViewController",
         {leaderCenter, open("Login", "SPWCreateGardenViewController")}},
        {"director", "SPWSettingsViewController", {leaderCenter, tap("settingsRow")}},
        {"director",
         "SPWDirectorPushViewController",
         {leaderCenter, tap("settingsRow"), tap("pushRow")}},
        {"director",
         "SPWBindingTelViewController",
         {leaderCenter, tap("settingsRow"), tap("bindingTelRow")}},
        {"director",
         "SPWSelectIdentityViewController",
         {leaderCenter, tap("settingsRow"), switchIdentity}},
        {"director",
         "SPWTeacherInfoViewController",
         {open<SPWTeacherInfoViewController>("Teacher", "SPWTeacherInfoViewController",
                                             [](auto* s, Tour&) {
                                                 s->setTeacherId(QStringLiteral("1002"));
                                                 s->setPropIsAudio(false);
                                             })}},
        // The newcomer who waits for the director's decision, as the class page opens them.
        {"director",
         "SPWTeacherInfoViewController",
         {open<SPWTeacherInfoViewController>(
             "Teacher", "SPWTeacherInfoViewController",
             [](auto* s, Tour& t) {
                 const OptionalString school = t.user()->schoolID();
                 s->setTeacherId(t.read<QString>([&](const DemoSchool& demo, const DemoJson&) {
                     for (const DemoSchool::User& u : demo.users) {
                         if (u.identity == "1" && u.schoolId == school && u.auditStatus == "0")
                             return u.uid;
                     }
                     return QString();
                 }));
                 s->setPropIsAudio(true);
             })},
         "TeacherInfo-waiting"},
        {"director", "SPWEvaluateListViewController", {code<SPWEvaluateListViewController>()}},
        // Made in code by the director's home, which pushes it with nothing set.
        {"director",
         "SPWDirectorLeaveListViewController",
         {code<SPWDirectorLeaveListViewController>()}},
        {"director",
         "SPWDirectorLeaveListViewController",
         {code<SPWDirectorLeaveListViewController>(),
          // A finger on the first group's header opens it.
          [](Tour& t) {
              auto* list = qobject_cast<SPWDirectorLeaveListViewController*>(t.top());
              if (!list || list->tableView()->numberOfSections() == 0)
                  return t.fail(QStringLiteral("no leave of the school today"));
              list->tableView()->tapHeader(0);
          }},
         "DirectorLeaveList-open"},
        {"director",
         "SPWPostReplyViewController",
         {code<SPWEvaluateListViewController>(), tapFirstReply()}},
        {"director",
         "SPWDirectorReviewListViewController",
         {code<SPWDirectorReviewListViewController>([](auto* s, Tour& t) {
             const OptionalString school = t.user()->schoolID();
             s->setClassID(t.read<QString>([&](const DemoSchool& demo, const DemoJson&) {
                 for (const DemoSchool::Room& room : demo.classes) {
                     if (room.schoolId == school)
                         return room.id;
                 }
                 return QString();
             }));
         })}},

        // The teacher.
        {"teacher", "SPWTeacherHomeViewController", {}},
        {"teacher", "SPWTeacherCenterViewController", {teacherCenter}},
        {"teacher", "SPWLeaveListViewController", {leaveList}},
        {"teacher", "SPWLeaveDetailViewController", {leaveList, firstLeaveOfClass}},
        {"teacher", "SPWBirthedayViewController", {segue("SPWBirthdaySegue")}},
        {"teacher", "SPWTeacherLiveRecordViewController", {segue("SPWTeacherLiveRecordSegue")}},
        {"teacher",
         "SPWAddLiveRecordViewController",
         {segue("SPWTeacherLiveRecordSegue"), tapRecordKind(0)}},
        {"teacher",
         "SPWAddLiveRecordViewController",
         {segue("SPWTeacherLiveRecordSegue"), tapRecordKind(7)},
         "AddLiveRecord-toilet"},
        {"teacher", "SPWChildDetailViewController", {childDetail}},
        {"teacher", "SPWChildDetailViewController", {tapChildTile(true)}, "ChildDetail-awaiting"},
        {"teacher", "SPWParentListViewController", {childDetail, tap("parentInfoButton")}},
        {"teacher",
         "SPWAddGrowRecordViewController",
         {open("Parent", "SPWAddGrowRecordViewController")}},
        {"teacher", "SPWMessageViewController", {messages}},
        {"teacher",
         "SPWPostMessageViewController",
         {messages, open("Leader", "SPWPostMessageViewController")}},
        {"teacher", "SPWClassScheduleViewController", {teacherCenter, tap("timetableRow")}},
        {"teacher", "SPWBusScheduleViewController", {teacherCenter, tap("busRow")}},
        {"teacher", "SPWInviteCodeViewController", {teacherCenter, tap("inviteRow")}},
        {"teacher", "SPWTeacherInfoViewController", {tap("teacherTile0")}},
        {"teacher",
         "SPWReviewListViewController",
         {teacherCenter, open("Parent", "SPWReviewListViewController")}},
        {"teacher", "SPWEditInfoViewController", {teacherCenter, tap("centerEditButton")}},
        {"teacher",
         "SPWTeacherInputInviteCodeViewController",
         {teacherCenter, tap("settingsRow"), tap("relinkSchoolRow")}},
        {"teacher", "SPWSettingsViewController", {teacherCenter, tap("settingsRow")}},
        {"teacher",
         "SPWTeacherPushViewController",
         {teacherCenter, tap("settingsRow"), tap("pushRow")}},
        {"teacher",
         "SPWFeedbackViewController",
         {teacherCenter, tap("settingsRow"), tap("feedbackRow")}},
        {"teacher",
         "SPWInputTeacherInfoViewController",
         {teacherCenter, tap("settingsRow"), switchIdentity,
          open<SPWInputTeacherInfoViewController>(
              "Login", "SPWInputTeacherInfoViewController",
              [](auto* s, Tour&) { s->setPropChangeIdentify(true); })}},

        // The parent.
        {"parent", "SPWParentHomeViewController", {}},
        {"parent",
         "SPWParentCenterViewController",
         {parentCenter,
          // The home handed its child over: the centre names the child and the relation.
          [](Tour& t) {
              auto* center = qobject_cast<SPWParentCenterViewController*>(t.top());
              if (!center || center->schoolNameLabel()->text().isEmpty())
                  t.fail(QStringLiteral("the parent's centre shows no child"));
          }}},
        {"parent", "SPWChildListViewController", {parentCenter, tap("childrenRow")}},
        {"parent",
         "SPWInputChildInfoViewController",
         {parentCenter, tap("childrenRow"),
          // A finger on the current child, the list's first row.
          [](Tour& t) {
              auto* list = qobject_cast<SPWChildListViewController*>(t.top());
              if (!list)
                  return t.fail(QStringLiteral("no children list"));
              if (!QTest::qWaitFor([list] { return list->tableView()->numberOfSections() > 0; },
                                   5000))
                  return t.fail(QStringLiteral("the children list stayed empty"));
              list->tableView()->tapRow(IndexPath{0, 0});
          }}},
        {"parent", "SPWRelationListViewController", {parentCenter, tap("familyRow")}},
        {"parent",
         "SPWRelationDetailViewController",
         {parentCenter, tap("familyRow"),
          [](Tour& t) {
              auto* list = qobject_cast<SPWRelationListViewController*>(t.top());
              if (!list || list->tableView()->numberOfSections() == 0)
                  return t.fail(QStringLiteral("no family list"));
              // A relative when there is one, else the first parent.
              const int section = list->tableView()->numberOfSections() - 1;
              list->tableView()->tapRow(IndexPath{section, 0});
          }}},
        {"parent",
         "SPWInviteCodeViewController",
         {parentCenter, tap("familyRow"),
          open<SPWInviteCodeViewController>(
              "Login", "SPWInviteCodeViewController",
              [](auto* s, Tour& t) { s->setChildInfo(t.currentChild()); })}},
        {"parent", "SPWSchoolIntroViewController", {parentCenter, tap("introRow")}},
        {"parent", "SPWContactsViewController", {parentCenter, tap("contactsRow")}},
        {"parent", "SPWSettingsViewController", {parentCenter, tap("settingsRow")}},
        {"parent",
         "SPWParentPushViewController",
         {parentCenter, tap("settingsRow"), tap("pushRow")}},
        {"parent", "SPWAboutViewController", {parentCenter, tap("settingsRow"), tap("aboutRow")}},
        {"parent",
         "SPWUserAgreementViewController",
         {parentCenter, tap("settingsRow"), tap("aboutRow"), tap("agreementButton")}},
        {"parent",
         "SPWInputParentInfoViewController",
         {parentCenter, tap("centerEditButton")},
         "InputParentInfo-edit"},
        {"parent",
         "SPWParentInputInviteCodeViewController",
         {parentCenter, open("Login", "SPWParentInputInviteCodeViewController")}},
        {"parent",
         "SPWInputParentInfoViewController",
         {parentCenter, tap("settingsRow"), switchIdentity,
          open<SPWInputParentInfoViewController>(
              "Login", "TestVC", [](auto* s, Tour&) { s->setPropChangeIdentify(true); })}},
        {"parent", "SPWClassScheduleViewController", {tapHomeAction(QStringLiteral("课程表"))}},
        {"parent", "SPWBusScheduleViewController", {tapHomeAction(QStringLiteral("班车"))}},
        {"parent", "SPWLeaveViewController", {tapHomeAction(QStringLiteral("请假"))}},
        {"parent", "SPWRatingViewController", {segue("SPWRatingSegue")}},
        {"parent", "SPWGrowRecordListViewController", {growList}},
        {"parent", "SPWAddGrowRecordViewController", {growList, segue("SPWPostGrowSegue")}},
        {"parent", "SPWLiveRecordListViewController", {segue("SPWLiveRecordListSegue")}},
        {"parent", "SPWLeaveRecordViewController", {leaveRecord}},
        {"parent",
         "SPWLeaveDetailViewController",
         {leaveRecord, segue<SPWLeaveDetailViewController>(
                           "SPWLeaveDetailSegue",
                           [](auto* s, Tour& t) {
                               const QString childId = t.user()->nowChildID().value_or(QString());
                               s->setLeaveId(
                                   t.read<QString>([&](const DemoSchool& school, const DemoJson&) {
                                       for (const DemoSchool::Leave& leave : school.leaves) {
                                           if (leave.childId == childId)
                                               return leave.id;
                                       }
                                       return QString();
                                   }));
                           })}},
        {"parent", "SPWReviewListViewController", {open("Parent", "SPWReviewListViewController")}},
        {"parent", "SPWMessageViewController", {messages}},
    };
}

// Waits until no request runs and no picture is on its way.
bool settled() {
    OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
    return queue.executingCount() == 0 && queue.waitingCount() == 0 &&
           ImageLoader::shared()->pendingCount() == 0;
}

} // namespace

class TourTest : public QObject {
    Q_OBJECT
    SandboxServer m_sandbox;
    QTemporaryDir m_pictureCache;

    // Logs in through the login screen, as a user types and taps.
    void logIn(const QString& mobile) {
        auto* login = qobject_cast<SPWLoginViewController*>(Tour(m_sandbox).top());
        QVERIFY(login);
        login->phoneTextField()->setText(mobile);
        login->passwordTextField()->setText(QStringLiteral("sprout2026"));
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!AppDelegate::sharedAppDelegate()->isRootViewControllerIsLogin(),
                                 10000);
    }

    void settle() {
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        // What the last replies started (a chained request, a picture) settles too.
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
    }

private Q_SLOTS:
    void initTestCase() {
        // Avatars of the sandbox stay out of the user's own cache.
        ImageLoader::shared()->setDiskCacheDirectory(m_pictureCache.path());
        SandboxServer::Options options;
        options.clock = [] { return TestEnvironment::pinnedNow(); };
        QString error;
        QVERIFY2(m_sandbox.start(options, &error), qPrintable(error));
    }

    void screen_data() {
        QTest::addColumn<int>("index");
        const QList<Stop> all = stops();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(pictureName(all.at(i)))) << i;
    }
    void screen() {
        QFETCH(int, index);
        const Stop stop = stops().at(index);
        ScreenTestFixture fixture;
        fixture.environment().pointGatewayAt(m_sandbox.baseUrl());
        AppDelegate* delegate = fixture.installDelegate();
        // The phone lets the app notify, as a launch would have asked it to.
        RemoteNotifications::instance().registerUserNotificationSettings(
            RemoteNotifications::Type::Badge | RemoteNotifications::Type::Sound |
            RemoteNotifications::Type::Alert);
        Application::shared()->makeKeyAndVisible();
        LogCapture log;
        const int answered = int(m_sandbox.answers().size());

        delegate->enterLoginViewController();
        if (stop.identity != QLatin1String("guest")) {
            logIn(Mobiles.value(stop.identity));
            if (QTest::currentTestFailed())
                return;
        }
        settle();
        Tour tour(m_sandbox);
        for (const Step& step : stop.route) {
            step(tour);
            QVERIFY2(tour.failures().isEmpty(), qPrintable(tour.failures().join('\n')));
            if (stop.staysOnTop)
                settle();
        }

        ViewController* screen = tour.top();
        QVERIFY(screen);
        QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), className(stop));
        QVERIFY(screen->isViewLoaded());
        QVERIFY(screen->isVisibleOnScreen());
        QVERIFY(ScreenCheck::capture(pictureName(stop)));
        if (!stop.staysOnTop)
            settle();

        QStringList failed;
        for (const SandboxServer::Answer& answer : m_sandbox.answers().mid(answered)) {
            if (answer.stateCode != 0)
                failed.append(QStringLiteral("%1 %2 answered %3")
                                  .arg(QString::fromLatin1(answer.method), answer.endpoint)
                                  .arg(answer.stateCode));
        }
        for (const QString& line : log.lines()) {
            if (line.contains(QLatin1String("load error")))
                failed.append(line);
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join('\n')));
        QVERIFY2(ProgressOverlay::recentToasts().isEmpty(),
                 qPrintable(ProgressOverlay::recentToasts().join('\n')));
    }

    // Every screen the storyboards, their segues and the code-made screens can show is on the
    // tour.
    void everyScreenIsOnTheTour() {
        ScreenTestFixture fixture;
        fixture.installDelegate();
        QSet<QString> screens = {"SPWDirectorViewController", "SPWBusScheduleViewController",
                                 "SPWBindingTelViewController",
                                 "SPWDirectorLeaveListViewController",
                                 "SPWClassInfoViewController"};
        const auto add = [&](ViewController* screen) {
            if (auto* navigation = qobject_cast<NavigationController*>(screen))
                screens.insert(navigation->viewControllers().first()->metaObject()->className());
            else
                screens.insert(screen->metaObject()->className());
            delete screen;
        };
        for (const SPWStoryboards::Screen& s : SPWStoryboards::screens())
            add(Storyboard::instantiate(s.storyboard, s.identifier));
        for (const SPWStoryboards::Segue& s : SPWStoryboards::segues())
            add(Storyboard::segueDestination(s.source, s.identifier)());
        QSet<QString> toured;
        for (const Stop& stop : stops())
            toured.insert(className(stop));
        const QSet<QString> missing = screens - toured;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.values()).join(", ")));
    }
};

QTEST_MAIN(TourTest)
#include "tst_tour.moc"
