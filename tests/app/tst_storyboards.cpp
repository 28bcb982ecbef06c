#include "account/SPWContactsViewController.h"
#include "account/SPWCreateGardenViewController.h"
#include "account/SPWEditInfoViewController.h"
#include "account/SPWEditSchoolViewController.h"
#include "account/SPWInputParentInfoViewController.h"
#include "account/SPWInputTeacherInfoViewController.h"
#include "account/SPWInviteCodeViewController.h"
#include "account/SPWLeaderCenterViewController.h"
#include "account/SPWLoginViewController.h"
#include "account/SPWParentCenterViewController.h"
#include "account/SPWParentInputInviteCodeViewController.h"
#include "account/SPWRegisterViewController.h"
#include "account/SPWSchoolIntroViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "account/SPWSettingsViewController.h"
#include "account/SPWTeacherCenterViewController.h"
#include "account/SPWTeacherInfoViewController.h"
#include "account/SPWTeacherInputInviteCodeViewController.h"
#include "account/SPWWelcomeViewController.h"
#include "app/SPWStoryboards.h"
#include "family/SPWBirthedayViewController.h"
#include "family/SPWChildDetailViewController.h"
#include "family/SPWChildListViewController.h"
#include "family/SPWDirectorPushViewController.h"
#include "family/SPWInputChildInfoViewController.h"
#include "family/SPWMessageViewController.h"
#include "family/SPWParentHomeViewController.h"
#include "family/SPWParentListViewController.h"
#include "family/SPWParentPushViewController.h"
#include "family/SPWPostMessageViewController.h"
#include "family/SPWRelationDetailViewController.h"
#include "family/SPWRelationListViewController.h"
#include "family/SPWTeacherPushViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "records/SPWAddGrowRecordViewController.h"
#include "records/SPWAddLiveRecordViewController.h"
#include "records/SPWGrowRecordListViewController.h"
#include "records/SPWLeaveDetailViewController.h"
#include "records/SPWLeaveListViewController.h"
#include "records/SPWLeaveRecordViewController.h"
#include "records/SPWLeaveViewController.h"
#include "records/SPWLiveRecordListViewController.h"
#include "records/SPWPostReplyViewController.h"
#include "records/SPWRatingViewController.h"
#include "records/SPWReviewListViewController.h"
#include "records/SPWTeacherLiveRecordViewController.h"
#include "school/SPWClassScheduleViewController.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWEditClassViewController.h"
#include "school/SPWRecipeViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QTest>

namespace {
using Factory = std::function<ViewController*()>;

// The screens segues start from, made directly.
const QHash<QString, Factory>& sources() {
    static const QHash<QString, Factory> table = {
        {"SPWContactsViewController",
         [] { return static_cast<ViewController*>(new SPWContactsViewController); }},
        {"SPWCreateGardenViewController",
         [] { return static_cast<ViewController*>(new SPWCreateGardenViewController); }},
        {"SPWEditInfoViewController",
         [] { return static_cast<ViewController*>(new SPWEditInfoViewController); }},
        {"SPWEditSchoolViewController",
         [] { return static_cast<ViewController*>(new SPWEditSchoolViewController); }},
        {"SPWInputParentInfoViewController",
         [] { return static_cast<ViewController*>(new SPWInputParentInfoViewController); }},
        {"SPWInputTeacherInfoViewController",
         [] { return static_cast<ViewController*>(new SPWInputTeacherInfoViewController); }},
        {"SPWInviteCodeViewController",
         [] { return static_cast<ViewController*>(new SPWInviteCodeViewController); }},
        {"SPWLeaderCenterViewController",
         [] { return static_cast<ViewController*>(new SPWLeaderCenterViewController); }},
        {"SPWLoginViewController",
         [] { return static_cast<ViewController*>(new SPWLoginViewController); }},
        {"SPWParentCenterViewController",
         [] { return static_cast<ViewController*>(new SPWParentCenterViewController); }},
        {"SPWParentInputInviteCodeViewController",
         [] { return static_cast<ViewController*>(new SPWParentInputInviteCodeViewController); }},
        {"SPWRegisterViewController",
         [] { return static_cast<ViewController*>(new SPWRegisterViewController); }},
        {"SPWSchoolIntroViewController",
         [] { return static_cast<ViewController*>(new SPWSchoolIntroViewController); }},
        {"SPWSelectIdentityViewController",
         [] { return static_cast<ViewController*>(new SPWSelectIdentityViewController); }},
        {"SPWSettingsViewController",
         [] { return static_cast<ViewController*>(new SPWSettingsViewController); }},
        {"SPWTeacherCenterViewController",
         [] { return static_cast<ViewController*>(new SPWTeacherCenterViewController); }},
        {"SPWTeacherInfoViewController",
         [] { return static_cast<ViewController*>(new SPWTeacherInfoViewController); }},
        {"SPWTeacherInputInviteCodeViewController",
         [] { return static_cast<ViewController*>(new SPWTeacherInputInviteCodeViewController); }},
        {"SPWWelcomeViewController",
         [] { return static_cast<ViewController*>(new SPWWelcomeViewController); }},
        {"SPWBirthedayViewController",
         [] { return static_cast<ViewController*>(new SPWBirthedayViewController); }},
        {"SPWChildDetailViewController",
         [] { return static_cast<ViewController*>(new SPWChildDetailViewController); }},
        {"SPWChildListViewController",
         [] { return static_cast<ViewController*>(new SPWChildListViewController); }},
        {"SPWDirectorPushViewController",
         [] { return static_cast<ViewController*>(new SPWDirectorPushViewController); }},
        {"SPWInputChildInfoViewController",
         [] { return static_cast<ViewController*>(new SPWInputChildInfoViewController); }},
        {"SPWMessageViewController",
         [] { return static_cast<ViewController*>(new SPWMessageViewController); }},
        {"SPWParentHomeViewController",
         [] { return static_cast<ViewController*>(new SPWParentHomeViewController); }},
        {"SPWParentListViewController",
         [] { return static_cast<ViewController*>(new SPWParentListViewController); }},
        {"SPWParentPushViewController",
         [] { return static_cast<ViewController*>(new SPWParentPushViewController); }},
        {"SPWPostMessageViewController",
         [] { return static_cast<ViewController*>(new SPWPostMessageViewController); }},
        {"SPWRelationDetailViewController",
         [] { return static_cast<ViewController*>(new SPWRelationDetailViewController); }},
        {"SPWRelationListViewController",
         [] { return static_cast<ViewController*>(new SPWRelationListViewController); }},
        {"SPWTeacherPushViewController",
         [] { return static_cast<ViewController*>(new SPWTeacherPushViewController); }},
        {"SPWAddGrowRecordViewController",
         [] { return static_cast<ViewController*>(new SPWAddGrowRecordViewController); }},
        {"SPWAddLiveRecordViewController",
         [] { return static_cast<ViewController*>(new SPWAddLiveRecordViewController); }},
        {"SPWGrowRecordListViewController",
         [] { return static_cast<ViewController*>(new SPWGrowRecordListViewController); }},
        {"SPWLeaveDetailViewController",
         [] { return static_cast<ViewController*>(new SPWLeaveDetailViewController); }},
        {"SPWLeaveListViewController",
         [] { return static_cast<ViewController*>(new SPWLeaveListViewController); }},
        {"SPWLeaveRecordViewController",
         [] { return static_cast<ViewController*>(new SPWLeaveRecordViewController); }},
        {"SPWLeaveViewController",
         [] { return static_cast<ViewController*>(new SPWLeaveViewController); }},
        {"SPWLiveRecordListViewController",
         [] { return static_cast<ViewController*>(new SPWLiveRecordListViewController); }},
        {"SPWPostReplyViewController",
         [] { return static_cast<ViewController*>(new SPWPostReplyViewController); }},
        {"SPWRatingViewController",
         [] { return static_cast<ViewController*>(new SPWRatingViewController); }},
        {"SPWReviewListViewController",
         [] { return static_cast<ViewController*>(new SPWReviewListViewController); }},
        {"SPWTeacherLiveRecordViewController",
         [] { return static_cast<ViewController*>(new SPWTeacherLiveRecordViewController); }},
        {"SPWClassScheduleViewController",
         [] { return static_cast<ViewController*>(new SPWClassScheduleViewController); }},
        {"SPWEditClassViewController",
         [] { return static_cast<ViewController*>(new SPWEditClassViewController); }},
        {"SPWRecipeViewController",
         [] { return static_cast<ViewController*>(new SPWRecipeViewController); }},
        {"SPWTeacherHomeViewController",
         [] { return static_cast<ViewController*>(new SPWTeacherHomeViewController); }},
    };
    return table;
}

QString className(const QObject* object) {
    return QString::fromLatin1(object->metaObject()->className());
}
} // namespace

class StoryboardsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Animation::setDurationFactor(0);
        SPWStoryboards::registerAll();
    }

    void cleanup() { Application::shared()->reset(); }

    void everyScreenResolves_data() {
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("expectedClass");
        QTest::addColumn<bool>("isNavigation");
        QTest::newRow("Main/SPWWelcomeViewController") << "Main"
                                                       << "SPWWelcomeViewController"
                                                       << "SPWWelcomeViewController" << false;
        QTest::newRow("Login/SPWNavigationViewController") << "Login"
                                                           << "SPWNavigationViewController"
                                                           << "SPWLoginViewController" << true;
        QTest::newRow("Login/SPWLoginViewController") << "Login"
                                                      << "SPWLoginViewController"
                                                      << "SPWLoginViewController" << false;
        QTest::newRow("Login/SPWCreateGardenViewController")
            << "Login"
            << "SPWCreateGardenViewController"
            << "SPWCreateGardenViewController" << false;
        QTest::newRow("Login/TestVC") << "Login"
                                      << "TestVC"
                                      << "SPWInputParentInfoViewController" << false;
        QTest::newRow("Login/SPWInputTeacherInfoViewController")
            << "Login"
            << "SPWInputTeacherInfoViewController"
            << "SPWInputTeacherInfoViewController" << false;
        QTest::newRow("Login/SPWSelectIdentityViewController")
            << "Login"
            << "SPWSelectIdentityViewController"
            << "SPWSelectIdentityViewController" << false;
        QTest::newRow("Login/SPWParentInputInviteCodeViewController")
            << "Login"
            << "SPWParentInputInviteCodeViewController"
            << "SPWParentInputInviteCodeViewController" << false;
        QTest::newRow("Login/SPWInputChildInfoViewController")
            << "Login"
            << "SPWInputChildInfoViewController"
            << "SPWInputChildInfoViewController" << false;
        QTest::newRow("Login/SPWInviteCodeViewController")
            << "Login"
            << "SPWInviteCodeViewController"
            << "SPWInviteCodeViewController" << false;
        QTest::newRow("Login/SPWTeacherInputInviteCodeViewController")
            << "Login"
            << "SPWTeacherInputInviteCodeViewController"
            << "SPWTeacherInputInviteCodeViewController" << false;
        QTest::newRow("Login/SPWEditClassViewController") << "Login"
                                                          << "SPWEditClassViewController"
                                                          << "SPWEditClassViewController" << false;
        QTest::newRow("Leader/SPWMessageViewController") << "Leader"
                                                         << "SPWMessageViewController"
                                                         << "SPWMessageViewController" << false;
        QTest::newRow("Leader/SPWPostMessageViewController")
            << "Leader"
            << "SPWPostMessageViewController"
            << "SPWPostMessageViewController" << false;
        QTest::newRow("Leader/SPWLeaderCenterViewController")
            << "Leader"
            << "SPWLeaderCenterViewController"
            << "SPWLeaderCenterViewController" << false;
        QTest::newRow("Leader/SPWEditInfoViewController") << "Leader"
                                                          << "SPWEditInfoViewController"
                                                          << "SPWEditInfoViewController" << false;
        QTest::newRow("Leader/SPWRecipeViewController") << "Leader"
                                                        << "SPWRecipeViewController"
                                                        << "SPWRecipeViewController" << false;
        QTest::newRow("Leader/SPWSettingsViewController") << "Leader"
                                                          << "SPWSettingsViewController"
                                                          << "SPWSettingsViewController" << false;
        QTest::newRow("Leader/SPWPostReplyViewController") << "Leader"
                                                           << "SPWPostReplyViewController"
                                                           << "SPWPostReplyViewController" << false;
        QTest::newRow("Teacher/SPWTeacherNavigationController")
            << "Teacher"
            << "SPWTeacherNavigationController"
            << "SPWTeacherHomeViewController" << true;
        QTest::newRow("Teacher/SPWTeacherInfoViewController")
            << "Teacher"
            << "SPWTeacherInfoViewController"
            << "SPWTeacherInfoViewController" << false;
        QTest::newRow("Teacher/SPWTeacherPushViewController")
            << "Teacher"
            << "SPWTeacherPushViewController"
            << "SPWTeacherPushViewController" << false;
        QTest::newRow("Teacher/SPWLeaveListViewController")
            << "Teacher"
            << "SPWLeaveListViewController"
            << "SPWLeaveListViewController" << false;
        QTest::newRow("Teacher/SPWChildDetailViewController")
            << "Teacher"
            << "SPWChildDetailViewController"
            << "SPWChildDetailViewController" << false;
        QTest::newRow("Parent/SPWParentNavigationController")
            << "Parent"
            << "SPWParentNavigationController"
            << "SPWParentHomeViewController" << true;
        QTest::newRow("Parent/SPWLeaveDetailViewController")
            << "Parent"
            << "SPWLeaveDetailViewController"
            << "SPWLeaveDetailViewController" << false;
        QTest::newRow("Parent/SPWParentPushViewController")
            << "Parent"
            << "SPWParentPushViewController"
            << "SPWParentPushViewController" << false;
        QTest::newRow("Parent/SPWAddGrowRecordViewController")
            << "Parent"
            << "SPWAddGrowRecordViewController"
            << "SPWAddGrowRecordViewController" << false;
        QTest::newRow("Parent/SPWClassScheduleViewController")
            << "Parent"
            << "SPWClassScheduleViewController"
            << "SPWClassScheduleViewController" << false;
        QTest::newRow("Parent/SPWReviewListViewController")
            << "Parent"
            << "SPWReviewListViewController"
            << "SPWReviewListViewController" << false;
        QTest::newRow("Parent/SPWRelationListViewController")
            << "Parent"
            << "SPWRelationListViewController"
            << "SPWRelationListViewController" << false;
        QTest::newRow("Parent/SPWLeaveRecordViewController")
            << "Parent"
            << "SPWLeaveRecordViewController"
            << "SPWLeaveRecordViewController" << false;
    }

    void everyScreenResolves() {
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        QFETCH(QString, expectedClass);
        QFETCH(bool, isNavigation);
        std::unique_ptr<ViewController> created(Storyboard::instantiate(storyboard, identifier));
        QVERIFY(created);
        QCOMPARE(created->storyboardName(), storyboard);
        ViewController* screen = created.get();
        if (isNavigation) {
            auto* navigation = qobject_cast<NavigationController*>(screen);
            QVERIFY(navigation);
            screen = navigation->viewControllers().value(0);
            QVERIFY(screen);
        }
        QCOMPARE(className(screen), expectedClass);
        // The director's centre draws its own bar and keeps the navigation title empty.
        QCOMPARE(screen->title().isEmpty(), expectedClass == "SPWLeaderCenterViewController");
    }

    void theRegistryListsEveryScreenOnce() {
        QSet<QString> seen;
        for (const SPWStoryboards::Screen& screen : SPWStoryboards::screens()) {
            const QString key = screen.storyboard + "/" + screen.identifier;
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
            QVERIFY(Storyboard::contains(screen.storyboard, screen.identifier));
        }
        QCOMPARE(seen.size(), 32);
    }

    void everySegueResolves_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("destination");
        QTest::newRow("SPWSelectIdentityViewController/RegisterSegue")
            << "SPWSelectIdentityViewController"
            << "RegisterSegue"
            << "SPWRegisterViewController";
        QTest::newRow("SPWRegisterViewController/CreateGardenSegue")
            << "SPWRegisterViewController"
            << "CreateGardenSegue"
            << "SPWCreateGardenViewController";
        QTest::newRow("SPWRegisterViewController/InputTeacherInfoSegue")
            << "SPWRegisterViewController"
            << "InputTeacherInfoSegue"
            << "SPWInputTeacherInfoViewController";
        QTest::newRow("SPWRegisterViewController/InputParentInfoSegue")
            << "SPWRegisterViewController"
            << "InputParentInfoSegue"
            << "SPWInputParentInfoViewController";
        QTest::newRow("SPWCreateGardenViewController/SPWEditClassSegue")
            << "SPWCreateGardenViewController"
            << "SPWEditClassSegue"
            << "SPWEditClassViewController";
        QTest::newRow("SPWEditSchoolViewController/SPWEditClassSegue")
            << "SPWEditSchoolViewController"
            << "SPWEditClassSegue"
            << "SPWEditClassViewController";
        QTest::newRow("SPWInputTeacherInfoViewController/InputTeacherInviteCodeSegue")
            << "SPWInputTeacherInfoViewController"
            << "InputTeacherInviteCodeSegue"
            << "SPWTeacherInputInviteCodeViewController";
        QTest::newRow("SPWInputParentInfoViewController/ParentInputInviteCodeSegue")
            << "SPWInputParentInfoViewController"
            << "ParentInputInviteCodeSegue"
            << "SPWParentInputInviteCodeViewController";
        QTest::newRow("SPWParentInputInviteCodeViewController/InputChildInfoSegue")
            << "SPWParentInputInviteCodeViewController"
            << "InputChildInfoSegue"
            << "SPWInputChildInfoViewController";
        QTest::newRow("SPWTeacherInputInviteCodeViewController/TeacherInviteCodeSegue")
            << "SPWTeacherInputInviteCodeViewController"
            << "TeacherInviteCodeSegue"
            << "SPWInviteCodeViewController";
        QTest::newRow("SPWEditClassViewController/LeaderInviteCodeSegue")
            << "SPWEditClassViewController"
            << "LeaderInviteCodeSegue"
            << "SPWInviteCodeViewController";
        QTest::newRow("SPWLeaderCenterViewController/SPWMySchoolSegue")
            << "SPWLeaderCenterViewController"
            << "SPWMySchoolSegue"
            << "SPWEditSchoolViewController";
        QTest::newRow("SPWSettingsViewController/SPWDirectorPushSegue")
            << "SPWSettingsViewController"
            << "SPWDirectorPushSegue"
            << "SPWDirectorPushViewController";
        QTest::newRow("SPWParentCenterViewController/SPWRelationListSegue")
            << "SPWParentCenterViewController"
            << "SPWRelationListSegue"
            << "SPWRelationListViewController";
        QTest::newRow("SPWParentCenterViewController/SPWChildrenListSegue")
            << "SPWParentCenterViewController"
            << "SPWChildrenListSegue"
            << "SPWChildListViewController";
        QTest::newRow("SPWParentCenterViewController/SPWSchoolIntroSegue")
            << "SPWParentCenterViewController"
            << "SPWSchoolIntroSegue"
            << "SPWSchoolIntroViewController";
        QTest::newRow("SPWParentCenterViewController/SPWContactsSegue")
            << "SPWParentCenterViewController"
            << "SPWContactsSegue"
            << "SPWContactsViewController";
        QTest::newRow("SPWParentHomeViewController/SPWParentCenterSegue")
            << "SPWParentHomeViewController"
            << "SPWParentCenterSegue"
            << "SPWParentCenterViewController";
        QTest::newRow("SPWParentHomeViewController/SPWClassScheduleSegue")
            << "SPWParentHomeViewController"
            << "SPWClassScheduleSegue"
            << "SPWClassScheduleViewController";
        QTest::newRow("SPWParentHomeViewController/SPWLeaveSegue") << "SPWParentHomeViewController"
                                                                   << "SPWLeaveSegue"
                                                                   << "SPWLeaveViewController";
        QTest::newRow("SPWParentHomeViewController/SPWRatingSegue") << "SPWParentHomeViewController"
                                                                    << "SPWRatingSegue"
                                                                    << "SPWRatingViewController";
        QTest::newRow("SPWParentHomeViewController/SPWGrowRecordSegue")
            << "SPWParentHomeViewController"
            << "SPWGrowRecordSegue"
            << "SPWGrowRecordListViewController";
        QTest::newRow("SPWParentHomeViewController/SPWLiveRecordListSegue")
            << "SPWParentHomeViewController"
            << "SPWLiveRecordListSegue"
            << "SPWLiveRecordListViewController";
        QTest::newRow("SPWTeacherHomeViewController/SPWTeacherCenterSegue")
            << "SPWTeacherHomeViewController"
            << "SPWTeacherCenterSegue"
            << "SPWTeacherCenterViewController";
        QTest::newRow("SPWTeacherHomeViewController/SPWChildDetailSegue")
            << "SPWTeacherHomeViewController"
            << "SPWChildDetailSegue"
            << "SPWChildDetailViewController";
        QTest::newRow("SPWTeacherHomeViewController/SPWLeaveListSegue")
            << "SPWTeacherHomeViewController"
            << "SPWLeaveListSegue"
            << "SPWLeaveListViewController";
        QTest::newRow("SPWTeacherHomeViewController/SPWBirthdaySegue")
            << "SPWTeacherHomeViewController"
            << "SPWBirthdaySegue"
            << "SPWBirthedayViewController";
        QTest::newRow("SPWTeacherHomeViewController/SPWTeacherLiveRecordSegue")
            << "SPWTeacherHomeViewController"
            << "SPWTeacherLiveRecordSegue"
            << "SPWTeacherLiveRecordViewController";
        QTest::newRow("SPWTeacherLiveRecordViewController/SPWAddLiveRecordSegue")
            << "SPWTeacherLiveRecordViewController"
            << "SPWAddLiveRecordSegue"
            << "SPWAddLiveRecordViewController";
        QTest::newRow("SPWGrowRecordListViewController/SPWPostGrowSegue")
            << "SPWGrowRecordListViewController"
            << "SPWPostGrowSegue"
            << "SPWAddGrowRecordViewController";
        QTest::newRow("SPWLeaveRecordViewController/SPWLeaveDetailSegue")
            << "SPWLeaveRecordViewController"
            << "SPWLeaveDetailSegue"
            << "SPWLeaveDetailViewController";
        QTest::newRow("SPWRelationListViewController/SPWRelationDetailSegue")
            << "SPWRelationListViewController"
            << "SPWRelationDetailSegue"
            << "SPWRelationDetailViewController";
        QTest::newRow("SPWChildDetailViewController/SPWParentListSegue")
            << "SPWChildDetailViewController"
            << "SPWParentListSegue"
            << "SPWParentListViewController";
    }

    void everySegueResolves() {
        QFETCH(QString, source);
        QFETCH(QString, identifier);
        QFETCH(QString, destination);
        QVERIFY2(sources().contains(source), qPrintable(source));
        std::unique_ptr<ViewController> from(sources().value(source)());
        QCOMPARE(className(from.get()), source);
        const Storyboard::Factory factory = Storyboard::segueDestination(from.get(), identifier);
        QVERIFY(factory);
        std::unique_ptr<ViewController> to(factory());
        QCOMPARE(className(to.get()), destination);
    }

    void performingASeguePushesTheDestination() {
        auto* home = new SPWParentHomeViewController;
        auto* navigation = new NavigationController(home);
        Application::shared()->setRootViewController(navigation);
        QVERIFY(home->performSegue("SPWParentCenterSegue"));
        QVERIFY(qobject_cast<SPWParentCenterViewController*>(navigation->topViewController()));
        QVERIFY(navigation->navigationBar()->isBackButtonVisible());
    }

    void openersCanSetWhatTheyHandOver() {
        auto* child = new SPWInputChildInfoViewController;
        child->setChildId(QString("7"));
        child->setPropStatus(QString("1"));
        child->setIsCurrent(true);
        child->setPropParentId(QString("42"));
        child->setPropChangeIdentify(true);
        QCOMPARE(child->childId(), std::optional<QString>("7"));
        QVERIFY(child->isCurrent() && child->propChangeIdentify());
        delete child;

        SPWRelationListViewController relations;
        relations.setChildInfo(QJsonObject{{"childId", "7"}});
        QCOMPARE(relations.childInfo().value("childId").toString(), QString("7"));
        SPWEditClassViewController classes;
        classes.setEditMode(2);
        QCOMPARE(classes.editMode(), 2);
    }

    void homesFollowTheBroadcastNotification() {
        TestEnvironment env;
        auto* director = new SPWDirectorViewController;
        auto* navigation = new NavigationController(director);
        NotificationCenter& center = NotificationCenter::defaultCenter();

        // The director's home listens from its first appearance on.
        center.post("SPWReceivedBroadcastNotification");
        QCOMPARE(director->broadcastReloads(), 0);
        Application::shared()->setRootViewController(navigation);
        center.post("SPWReceivedBroadcastNotification");
        QCOMPARE(director->broadcastReloads(), 1);
        QCOMPARE(director->dataRefreshes(), 1);

        center.post("updateTeacherAndParendInfo");
        QCOMPARE(director->dataRefreshes(), 1);
    }

    // The parent's centre owns the family red dot: the home, which hears every broadcast
    // notification, never writes it, whatever the notification carries.
    void parentHomeLeavesTheFamilyRedDotAlone_data() {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::newRow("no user info") << QVariantMap();
        QTest::newRow("type 13") << QVariantMap{{"PushType", 13}};
        QTest::newRow("type 13 as text") << QVariantMap{{"PushType", "13"}};
        QTest::newRow("other type") << QVariantMap{{"PushType", 12}};
    }

    void parentHomeLeavesTheFamilyRedDotAlone() {
        QFETCH(QVariantMap, userInfo);
        TestEnvironment env;
        auto* home = new SPWParentHomeViewController;
        Application::shared()->setRootViewController(new NavigationController(home));
        QVERIFY(home->isVisibleOnScreen());
        NotificationCenter::defaultCenter().post("SPWReceivedBroadcastNotification", nullptr,
                                                 userInfo);
        QVERIFY(!UserDefaults::standard().string("ParentRedDot"));
        Application::shared()->setRootViewController(nullptr);
    }
};

QTEST_MAIN(StoryboardsTest)
#include "tst_storyboards.moc"
