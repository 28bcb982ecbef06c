// The screen tour: each demo identity logs in against the sandbox school and opens every screen
// it can reach, the way a person gets there: taps from a home, a centre or the screen before it,
// or a push notification where that is the only way in. The tour performs no segue and calls no
// screen's action itself. Each screen must load, its requests must succeed and no toast may
// report an error, and every text must be readable whole: none drawn over another, cut, left
// without room or hidden under a button, no idle field showing its end. With
// SPW_TOUR_LONG_TEXTS set, every name and text of the school is long; SPW_TOUR_IDENTITY keeps
// the stops of one identity. With SPW_SCREENS_DIR set, every screen is also saved as a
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
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FontWarmUp.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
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
#include "school/SPWDirectorViewModel.h"
#include "school/SPWEditClassCell.h"
#include "school/SPWEditClassViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "school/SPWTeacherHomeViewModel.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWActionControl.h"
#include "widgets/SPWActionsCell.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWTeacherAvatarView.h"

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

// A finger on a widget; the route fails when a person could not tap it (not on screen, or
// covered).
void fingerOn(Tour& tour, QWidget* widget, const QString& what) {
    if (!widget)
        return tour.fail(QStringLiteral("nothing to tap: %1").arg(what));
    if (!Finger::tap(widget))
        tour.fail(QStringLiteral("%1 could not be tapped").arg(what));
}

// The named control of the screen on top: in its view or in its navigation bar.
QWidget* control(Tour& tour, const QString& objectName) {
    ViewController* top = tour.top();
    if (QWidget* found = top->view()->findChild<QWidget*>(objectName))
        return found;
    if (NavigationController* navigation = top->navigationController()) {
        if (QWidget* found = navigation->navigationBar()->findChild<QWidget*>(objectName))
            return found;
    }
    // Floating buttons lie on the window, over the screen.
    return Application::shared()->window()->findChild<QWidget*>(objectName);
}

// A finger on the named control of the screen on top.
Step tap(const QString& objectName) {
    return [objectName](Tour& tour) {
        fingerOn(tour, control(tour, objectName),
                 QStringLiteral("%1 on %2").arg(objectName, tour.top()->metaObject()->className()));
    };
}

// A finger on the right item of the navigation bar of the screen on top.
Step rightBarItem() {
    return [](Tour& tour) {
        ViewController* top = tour.top();
        BarButtonItem* item = top->navigationItem()->rightBarButtonItem();
        NavigationController* navigation = top->navigationController();
        fingerOn(tour,
                 item && navigation ? navigation->navigationBar()->widgetForItem(item) : nullptr,
                 QStringLiteral("the right bar item of %1").arg(top->metaObject()->className()));
    };
}

// The list of the screen on top.
TableView* listOf(Tour& tour) {
    QWidget* view = tour.top()->view();
    if (auto* table = qobject_cast<TableView*>(view))
        return table;
    return view->findChild<TableView*>();
}

// A finger on a row of the list on top, scrolled into view first as a finger would.
void tapRowOf(Tour& tour, TableView* table, const IndexPath& path) {
    if (!table || path.section >= table->numberOfSections() ||
        path.row >= table->numberOfRows(path.section))
        return tour.fail(QStringLiteral("no row %1/%2 on %3")
                             .arg(path.section)
                             .arg(path.row)
                             .arg(tour.top()->metaObject()->className()));
    // The row brought to the middle of the list, clear of what floats over its ends.
    const QRectF rect = table->rectForRow(path);
    table->setContentOffset(
        QPointF(0, std::max<qreal>(0, rect.center().y() - table->height() / 2)));
    QCoreApplication::processEvents();
    fingerOn(tour, table->cellForRow(path), QStringLiteral("a row"));
}

Step tapRow(int section, int row) {
    return [section, row](Tour& tour) { tapRowOf(tour, listOf(tour), IndexPath{section, row}); };
}

// A finger on the first row of the list on top that shows this text.
Step tapRowShowing(const QString& text) {
    return [text](Tour& tour) {
        TableView* table = listOf(tour);
        for (int section = 0; table && section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                table->scrollToRow(IndexPath{section, row});
                TableViewCell* cell = table->cellForRow(IndexPath{section, row});
                if (!cell)
                    continue;
                for (Label* label : cell->findChildren<Label*>()) {
                    if (label->isVisibleTo(cell) && label->text() == text)
                        return fingerOn(tour, cell, text);
                }
            }
        }
        tour.fail(
            QStringLiteral("no row %1 on %2").arg(text, tour.top()->metaObject()->className()));
    };
}

// A push notification of this type, as the phone hands it to the running app.
Step notification(int pushType) {
    return [pushType](Tour&) {
        AppDelegate::sharedAppDelegate()->didReceiveRemoteNotification(
            {{"aps", QVariantMap{{"badge", 1}}}, {"pushType", pushType}},
            [](RemoteNotifications::FetchResult) {});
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
                    return fingerOn(tour, control, caption);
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
            if (model->isAuditingForChildrenIndex(i) != awaitingApproval)
                continue;
            CollectionView* grid = home->collectionView();
            // Scrolled up so that the tile is in view, as a finger would.
            const QRectF tile = grid->rectForItem(IndexPath{0, i});
            if (tile.bottom() > grid->height())
                grid->setContentOffset(QPointF(0, tile.bottom() - grid->height()));
            QCoreApplication::processEvents();
            return fingerOn(tour, home->collectionView()->cellForItem(IndexPath{0, i}),
                            QStringLiteral("child %1").arg(i));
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
            QCoreApplication::processEvents();
            auto* cell = qobject_cast<SPWDirectorNoReplyReviewTableCell*>(
                list->tableView()->cellForRow(IndexPath{0, row}));
            if (cell)
                return fingerOn(tour, cell->replyBtn(), QStringLiteral("the reply button"));
        }
        tour.fail(QStringLiteral("no review without a reply"));
    };
}

// A finger on the director home's row of the class that holds a teacher awaiting approval, or
// on its first class.
Step tapClass(bool withWaitingTeacher) {
    return [withWaitingTeacher](Tour& tour) {
        auto* home = qobject_cast<SPWDirectorViewController*>(tour.top());
        if (!home || !home->viewModel() || home->table()->numberOfRows(0) == 0)
            return tour.fail(QStringLiteral("no director's home with classes"));
        int row = 0;
        if (withWaitingTeacher) {
            const OptionalString school = tour.user()->schoolID();
            const QString classId =
                tour.read<QString>([&](const DemoSchool& demo, const DemoJson&) {
                    for (const DemoSchool::User& u : demo.users) {
                        if (u.identity == "1" && u.schoolId == school && u.auditStatus == "0")
                            return u.classId;
                    }
                    return QString();
                });
            row = -1;
            for (int i = 0; i < home->viewModel()->countOfClass(); ++i) {
                if (home->viewModel()->classIDForClassIndex(i) == classId)
                    row = i;
            }
            if (row < 0)
                return tour.fail(QStringLiteral("no class with a teacher awaiting approval"));
        }
        tapRowOf(tour, home->table(), IndexPath{0, row});
    };
}

// A finger on the class page's tile of a teacher awaiting approval.
Step tapWaitingTeacher() {
    return [](Tour& tour) {
        for (auto* tile : tour.top()->view()->findChildren<SPWTeacherAvatarView*>()) {
            if (tile->flag()->isVisibleTo(tile))
                return fingerOn(tour, tile, QStringLiteral("the waiting teacher"));
        }
        tour.fail(QStringLiteral("no teacher awaiting approval on the class page"));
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
    // The broadcast button of every home's bar.
    const Step messages = tap("broadcastButton");
    const Step leaveList = tap("leaveRow");
    const Step childDetail = tapChildTile(false);
    // The parent reaches the child's leave history only from the notification of a leave.
    const Step leaveRecord = notification(5);
    const Step growList = tapRowShowing(QStringLiteral("联系册"));
    // On the identity choice: 0 director, 1 teacher, 2 parent.
    const auto identityRow = [](int row) { return tapRow(0, row); };

    // A new number walks the director's way in, screen by screen, as a person does.
    const Step registerDirector = [](Tour& t) {
        static int next = 0;
        if (auto* login = qobject_cast<SPWLoginViewController*>(t.top()))
            fingerOn(t, login->registerButton(), QStringLiteral("the register link"));
        auto* identity = qobject_cast<SPWSelectIdentityViewController*>(t.top());
        if (!identity)
            return t.fail(QStringLiteral("no identity choice"));
        tapRowOf(t, identity->tableView(), IndexPath{0, 0});
        auto* registration = qobject_cast<SPWRegisterViewController*>(t.top());
        if (!registration)
            return t.fail(QStringLiteral("no registration"));
        registration->phoneTextField()->setText(
            QStringLiteral("1391234%1").arg(++next, 4, 10, QLatin1Char('0')));
        fingerOn(t, registration->authCodeButton(), QStringLiteral("the code button"));
    };
    const Step signUp = [](Tour& t) {
        auto* registration = qobject_cast<SPWRegisterViewController*>(t.top());
        if (!registration)
            return t.fail(QStringLiteral("no registration"));
        registration->authCodeTextField()->setText(QStringLiteral("12345"));
        registration->passwordTextField()->setText(QStringLiteral("sprout2026"));
        fingerOn(t, registration->registerButton(), QStringLiteral("the register button"));
    };
    const Step createSchool = [](Tour& t) {
        auto* garden = qobject_cast<SPWCreateGardenViewController*>(t.top());
        if (!garden)
            return t.fail(QStringLiteral("no school creation"));
        garden->gardenNameTextField()->setText(QStringLiteral("彩虹幼儿园"));
        garden->gardenPhoneTextField()->setText(QStringLiteral("020-87654321"));
        garden->leaderNameTextField()->setText(QStringLiteral("周红"));
        fingerOn(t, garden->cityTextField(), QStringLiteral("the city field"));
        UiTestHooks::pickRow(0, 2);
        PickerSheet::confirmNewest();
        fingerOn(t, garden->finishButton(), QStringLiteral("the finish button"));
    };
    const Step addClass = [](Tour& t) {
        auto* classes = qobject_cast<SPWEditClassViewController*>(t.top());
        if (!classes || !classes->editingCell())
            return t.fail(QStringLiteral("no class management with an open row"));
        SPWEditClassCell* row = classes->editingCell();
        fingerOn(t, row->yearTextField(), QStringLiteral("the year field"));
        StringPickerSheet::pickRow(3);
        QCoreApplication::processEvents();
        row->classNameTextField()->setText(QStringLiteral("小一班"));
        fingerOn(t, classes->finishButton(), QStringLiteral("the finish button"));
    };
    const Step closeInvitation = [](Tour& t) {
        auto* invite = qobject_cast<SPWInviteCodeViewController*>(t.top());
        if (!invite || !invite->showCloseButton())
            return t.fail(QStringLiteral("no invitation code with its close button"));
        rightBarItem()(t);
    };
    // A new director changes identity from the school form of the way in.
    const QList<Step> changeIdentity = {registerDirector, signUp, tap("changeIdentifyButton")};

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
              tapRowOf(t, identity->tableView(), IndexPath{0, 2});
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
        // Another identity chosen on the way in.
        {"guest", "SPWSelectIdentityViewController", changeIdentity, "SelectIdentity-change"},
        {"guest", "SPWInputTeacherInfoViewController", changeIdentity + QList<Step>{identityRow(1)},
         "InputTeacherInfo-change"},
        {"guest", "SPWInputParentInfoViewController", changeIdentity + QList<Step>{identityRow(2)},
         "InputParentInfo-change"},

        // The director.
        {"director", "SPWDirectorViewController", {}},
        {"director", "SPWClassInfoViewController", {tapClass(false)}},
        {"director", "SPWMessageViewController", {messages}},
        {"director", "SPWPostMessageViewController", {messages, tap("postButton")}},
        {"director", "SPWLeaderCenterViewController", {leaderCenter}},
        {"director", "SPWEditSchoolViewController", {leaderCenter, tap("mySchoolRow")}},
        {"director", "SPWEditInfoViewController", {leaderCenter, tap("centerEditButton")}},
        {"director", "SPWEditClassViewController", {leaderCenter, tap("classesRow")}},
        {"director", "SPWInviteCodeViewController", {leaderCenter, tap("inviteTeacherRow")}},
        {"director", "SPWRecipeViewController", {leaderCenter, tap("recipeRow")}},
        {"director", "SPWBusScheduleViewController", {leaderCenter, tap("busRow")}},
        {"director", "SPWSettingsViewController", {leaderCenter, tap("settingsRow")}},
        {"director",
         "SPWDirectorPushViewController",
         {leaderCenter, tap("settingsRow"), tap("pushRow")}},
        {"director",
         "SPWBindingTelViewController",
         {leaderCenter, tap("settingsRow"), tap("bindingTelRow")}},
        {"director", "SPWTeacherInfoViewController", {tapClass(false), tap("teacherTile0")}},
        // The newcomer who waits for the director's decision, from the class page.
        {"director",
         "SPWTeacherInfoViewController",
         {tapClass(true), tapWaitingTeacher()},
         "TeacherInfo-waiting"},
        {"director", "SPWEvaluateListViewController", {tap("ratingPanelButton")}},
        {"director", "SPWDirectorLeaveListViewController", {tap("leavePanelButton")}},
        {"director",
         "SPWDirectorLeaveListViewController",
         {tap("leavePanelButton"),
          // A finger on the first group's header opens it.
          [](Tour& t) {
              auto* list = qobject_cast<SPWDirectorLeaveListViewController*>(t.top());
              if (!list || list->tableView()->numberOfSections() == 0)
                  return t.fail(QStringLiteral("no leave of the school today"));
              TableView* table = list->tableView();
              const QPoint header = table->rectForHeader(0).center().toPoint();
              if (!Finger::tap(table->contentView(), header))
                  t.fail(QStringLiteral("the first group's header could not be tapped"));
          }},
         "DirectorLeaveList-open"},
        {"director", "SPWPostReplyViewController", {tap("ratingPanelButton"), tapFirstReply()}},
        {"director", "SPWDirectorReviewListViewController", {tapClass(false), tap("reviewPanel")}},

        // The teacher.
        {"teacher", "SPWTeacherHomeViewController", {}},
        {"teacher", "SPWTeacherCenterViewController", {teacherCenter}},
        {"teacher", "SPWLeaveListViewController", {leaveList}},
        {"teacher", "SPWLeaveDetailViewController", {leaveList, tapRow(0, 0)}},
        {"teacher", "SPWBirthedayViewController", {tap("birthdayRow")}},
        {"teacher", "SPWTeacherLiveRecordViewController", {tap("postLiveRecordButton")}},
        {"teacher", "SPWAddLiveRecordViewController", {tap("postLiveRecordButton"), tapRow(0, 0)}},
        {"teacher",
         "SPWAddLiveRecordViewController",
         {tap("postLiveRecordButton"), tapRow(0, 7)},
         "AddLiveRecord-toilet"},
        {"teacher", "SPWChildDetailViewController", {childDetail}},
        {"teacher", "SPWChildDetailViewController", {tapChildTile(true)}, "ChildDetail-awaiting"},
        {"teacher", "SPWParentListViewController", {childDetail, tap("parentInfoButton")}},
        {"teacher", "SPWAddGrowRecordViewController", {tap("postGrowRecordButton")}},
        {"teacher", "SPWMessageViewController", {messages}},
        {"teacher", "SPWPostMessageViewController", {messages, tap("postButton")}},
        {"teacher", "SPWClassScheduleViewController", {teacherCenter, tap("timetableRow")}},
        {"teacher", "SPWBusScheduleViewController", {teacherCenter, tap("busRow")}},
        {"teacher", "SPWInviteCodeViewController", {teacherCenter, tap("inviteRow")}},
        {"teacher", "SPWTeacherInfoViewController", {tap("teacherTile0")}},
        // Reached only from the notification of a new review.
        {"teacher", "SPWReviewListViewController", {notification(8)}},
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
              tapRowOf(t, list->tableView(), IndexPath{0, 0});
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
              tapRowOf(t, list->tableView(), IndexPath{section, 0});
          }}},
        {"parent", "SPWInviteCodeViewController", {parentCenter, tap("familyRow"), rightBarItem()}},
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
         {parentCenter, tap("childrenRow"), rightBarItem()}},
        {"parent", "SPWClassScheduleViewController", {tapHomeAction(QStringLiteral("课程表"))}},
        {"parent", "SPWBusScheduleViewController", {tapHomeAction(QStringLiteral("班车"))}},
        {"parent", "SPWLeaveViewController", {tapHomeAction(QStringLiteral("请假"))}},
        {"parent", "SPWRatingViewController", {tapHomeAction(QStringLiteral("评价"))}},
        {"parent", "SPWGrowRecordListViewController", {growList}},
        {"parent", "SPWAddGrowRecordViewController", {growList, tap("postGrowButton")}},
        {"parent", "SPWLiveRecordListViewController", {tapRowShowing(QStringLiteral("生活记录"))}},
        {"parent", "SPWLeaveRecordViewController", {leaveRecord}},
        {"parent", "SPWLeaveDetailViewController", {leaveRecord, tapRow(0, 0)}},
        // Reached only from the notification of a reply to a review.
        {"parent", "SPWReviewListViewController", {notification(8)}},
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
        QVERIFY(Finger::tap(login->loginButton()));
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
        // The pictures show the text face the app gives itself at start-up.
        FontWarmUp::useSystemTextFace();
        // Avatars of the sandbox stay out of the user's own cache.
        ImageLoader::shared()->setDiskCacheDirectory(m_pictureCache.path());
        SandboxServer::Options options;
        options.clock = [] { return TestEnvironment::pinnedNow(); };
        options.longTexts = qEnvironmentVariableIsSet("SPW_TOUR_LONG_TEXTS");
        QString error;
        QVERIFY2(m_sandbox.start(options, &error), qPrintable(error));
    }

    // SPW_TOUR_IDENTITY keeps the stops of one identity: ctest runs the tour in one part per
    // identity, so that each stays well under its time limit on a busy machine.
    void screen_data() {
        QTest::addColumn<int>("index");
        const QString only = qEnvironmentVariable("SPW_TOUR_IDENTITY");
        const QList<Stop> all = stops();
        for (int i = 0; i < all.size(); ++i) {
            if (only.isEmpty() || all.at(i).identity == only)
                QTest::newRow(qPrintable(pictureName(all.at(i)))) << i;
        }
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
        const QStringList crowded = ScreenCheck::crowdedTexts(Application::shared()->window());
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded.join('\n')));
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

        // Every list of the screen brings its last row wholly into view. Scrolling to the end
        // may ask for a further page, which settles before the screen goes.
        QStringList cut;
        QList<TableView*> lists = screen->view()->findChildren<TableView*>();
        if (auto* list = qobject_cast<TableView*>(screen->view()))
            lists.prepend(list);
        for (TableView* list : lists) {
            if (list->isVisible() && !ScreenCheck::lastRowScrollsIntoView(list))
                cut.append(list->objectName());
        }
        settle();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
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
