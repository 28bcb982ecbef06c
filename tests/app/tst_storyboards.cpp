/*
 * Tests the storyboard registry and the screens it builds. Each row of SPWStoryboards::screens()
 * must instantiate by storyboard and identifier, and each row except a navigation one must also
 * instantiate by its class, giving the expected class and storyboard. Each storyboard/identifier
 * pair and each class may be listed once, and each segue must resolve from a screen the registry
 * builds. Other tests drive the screens themselves: a tap on the parent home's centre item,
 * broadcast notifications reaching the director's home, and the parent home leaving the family red
 * dot unwritten. initTestCase registers every storyboard before any row runs.
 */
#include "account/SPWInputParentInfoViewController.h"
#include "account/SPWLoginViewController.h"
#include "account/SPWParentCenterViewController.h"
#include "app/SPWStoryboards.h"
#include "family/SPWParentHomeViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/Finger.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QTest>

namespace {
// A screen's identifier is its class name, except the navigation controllers (their root's class)
// and the parent's information form.
QString expectedClass(const QString& identifier) {
    // Identifiers missing from this table map to themselves through the default of value():
    // "SPWLoginViewController" gives itself, while "TestVC" gives
    // SPWInputParentInfoViewController.
    static const QHash<QString, QString> exceptions = {
        {"SPWNavigationViewController", "SPWLoginViewController"},
        {"SPWTeacherNavigationController", "SPWTeacherHomeViewController"},
        {"SPWParentNavigationController", "SPWParentHomeViewController"},
        {"TestVC", "SPWInputParentInfoViewController"},
    };
    return exceptions.value(identifier, identifier);
}

// A navigation controller stands for its first child, or for null if it has no children, since
// value(0) on an empty list returns a null pointer. Any other screen stands for itself.
ViewController* rootOf(ViewController* screen) {
    if (auto* navigation = qobject_cast<NavigationController*>(screen))
        return navigation->viewControllers().value(0);
    return screen;
}

// Declared ahead so that builtClasses can use it before its definition below.
QString className(const QObject* object);

// Every class the registry builds, by name, with the entry that builds it.
const QHash<QString, SPWStoryboards::Make>& builtClasses() {
    // Built once, on first use. Every make is called once and its screen is freed at once; only
    // the class of the screen's root is kept. Segues are noted after screens, so when two entries
    // build the same class, the later insert replaces the earlier make.
    static const QHash<QString, SPWStoryboards::Make> built = [] {
        QHash<QString, SPWStoryboards::Make> classes;
        const auto note = [&](SPWStoryboards::Make make) {
            std::unique_ptr<ViewController> screen(make());
            classes.insert(className(rootOf(screen.get())), make);
        };
        for (const SPWStoryboards::Screen& screen : SPWStoryboards::screens())
            note(screen.make);
        for (const SPWStoryboards::Segue& segue : SPWStoryboards::segues())
            note(segue.make);
        return classes;
    }();
    return built;
}

QString className(const QObject* object) {
    // The class name as the meta-object records it, the same form expectedClass and the registry
    // rows use.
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

    // Qt runs this after every test function and after every data row, so each test starts from a
    // reset application.
    void cleanup() { Application::shared()->reset(); }

    // One row per registry screen, named "storyboard/identifier". everyScreenIsMadeByItsClass
    // reuses this table.
    void everyScreenResolves_data() {
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        for (const SPWStoryboards::Screen& screen : SPWStoryboards::screens()) {
            const QString storyboard = screen.storyboard, identifier = screen.identifier;
            QTest::newRow(qPrintable(storyboard + "/" + identifier)) << storyboard << identifier;
        }
    }

    void everyScreenResolves() {
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        std::unique_ptr<ViewController> created(Storyboard::instantiate(storyboard, identifier));
        QVERIFY(created);
        QCOMPARE(created->storyboardName(), storyboard);
        // Both sides are booleans. An identifier such as "SPWParentNavigationController" must give
        // a NavigationController, and an identifier without "Navigation" must not.
        QCOMPARE(qobject_cast<NavigationController*>(created.get()) != nullptr,
                 identifier.contains("Navigation"));
        ViewController* screen = rootOf(created.get());
        QVERIFY(screen);
        // For "SPWParentNavigationController", the root checked here must be an
        // SPWParentHomeViewController.
        QCOMPARE(className(screen), expectedClass(identifier));
        // The director's centre draws its own bar and keeps the navigation title empty.
        QCOMPARE(screen->title().isEmpty(), className(screen) == "SPWLeaderCenterViewController");
    }

    // Code opens a screen by its class: every row but the navigation roots is found by it, to
    // the row's own storyboard.
    void everyScreenIsMadeByItsClass_data() { everyScreenResolves_data(); }

    // Only registry rows matching the fetched pair are checked. A navigation row must have a null
    // type and ends the test there. Any other row's type must name the expected class, and
    // instantiating that class name must give a screen of that class on the same storyboard.
    void everyScreenIsMadeByItsClass() {
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        const bool navigation = identifier.contains("Navigation");
        for (const SPWStoryboards::Screen& row : SPWStoryboards::screens()) {
            if (row.storyboard != storyboard || row.identifier != identifier)
                continue;
            QCOMPARE(row.type == nullptr, navigation);
            if (navigation)
                return;
            QCOMPARE(QString(row.type->className()), expectedClass(identifier));
            std::unique_ptr<ViewController> made(
                Storyboard::instantiateClass(QLatin1StringView(row.type->className())));
            QVERIFY(made);
            QCOMPARE(className(made.get()), expectedClass(identifier));
            QCOMPARE(made->storyboardName(), storyboard);
        }
    }

    // Screen keys are "storyboard/identifier" and segue keys are "source/identifier". The failure
    // message is the key found twice. Class uniqueness is checked only for rows that carry a type.
    void theRegistryListsEachPairOnce() {
        QSet<QString> screens, segues, classes;
        for (const SPWStoryboards::Screen& screen : SPWStoryboards::screens()) {
            const QString key = QString(screen.storyboard) + "/" + QString(screen.identifier);
            QVERIFY2(!screens.contains(key), qPrintable(key));
            screens.insert(key);
            // A class with two rows would be found by one of them only.
            if (screen.type) {
                QVERIFY2(!classes.contains(screen.type->className()), screen.type->className());
                classes.insert(screen.type->className());
            }
        }
        for (const SPWStoryboards::Segue& segue : SPWStoryboards::segues()) {
            const QString key = QString(segue.source) + "/" + QString(segue.identifier);
            QVERIFY2(!segues.contains(key), qPrintable(key));
            segues.insert(key);
        }
    }

    void everySegueResolves_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("identifier");
        for (const SPWStoryboards::Segue& segue : SPWStoryboards::segues()) {
            const QString source = segue.source, identifier = segue.identifier;
            QTest::newRow(qPrintable(source + "/" + identifier)) << source << identifier;
        }
    }

    // A segue starts from a screen the registry builds (a storyboard screen or another segue's
    // destination), and performing it from that screen finds its destination.
    void everySegueResolves() {
        // The source is a class name looked up among everything the registry builds. A segue can
        // therefore start from another segue's destination, not just from a storyboard screen.
        QFETCH(QString, source);
        QFETCH(QString, identifier);
        const QHash<QString, SPWStoryboards::Make>& built = builtClasses();
        QVERIFY2(built.contains(source), qPrintable(source));
        std::unique_ptr<ViewController> owner(built.value(source)());
        ViewController* from = rootOf(owner.get());
        const Storyboard::Factory factory = Storyboard::segueDestination(from, identifier);
        QVERIFY(factory);
        // The destination is freed with the test, like the owner above.
        std::unique_ptr<ViewController> to(factory());
        QVERIFY(to);
    }

    // The table's segue behind a button: a tap on the home's centre button pushes the centre.
    void tappingASeguesButtonPushesTheDestination() {
        auto* home = new SPWParentHomeViewController;
        auto* navigation = new NavigationController(home);
        Application::shared()->setRootViewController(navigation);
        // The centre item may appear only after the home has loaded, so the test waits for it
        // before tapping.
        QTRY_VERIFY(home->centerItem());
        QVERIFY(Finger::tap(navigation->navigationBar()->widgetForItem(home->centerItem())));
        QTRY_VERIFY(qobject_cast<SPWParentCenterViewController*>(navigation->topViewController()));
        // A visible back button shows that the centre was pushed above the home rather than
        // replacing it.
        QVERIFY(navigation->navigationBar()->isBackButtonVisible());
    }

    void homesFollowTheBroadcastNotification() {
        TestEnvironment env;
        auto* director = new SPWDirectorViewController;
        auto* navigation = new NavigationController(director);
        NotificationCenter& center = NotificationCenter::defaultCenter();

        // The director's home listens from its first appearance on.
        center.post("SPWReceivedBroadcastNotification");
        // Posted before the home is shown, so no reload is counted yet.
        QCOMPARE(director->broadcastReloads(), 0);
        Application::shared()->setRootViewController(navigation);
        center.post("SPWReceivedBroadcastNotification");
        // One broadcast after the first appearance gives exactly one reload and one data refresh.
        QCOMPARE(director->broadcastReloads(), 1);
        QCOMPARE(director->dataRefreshes(), 1);

        // This notification leaves the director's refresh count unchanged at 1.
        center.post("updateTeacherAndParendInfo");
        QCOMPARE(director->dataRefreshes(), 1);
    }

    // The parent's centre owns the family red dot: the home, which hears every broadcast
    // notification, never writes it, whatever the notification carries.
    void parentHomeLeavesTheFamilyRedDotAlone_data() {
        QTest::addColumn<QVariantMap>("userInfo");
        // The rows cover a missing userInfo, PushType 13 as a number, PushType 13 as text, and
        // another type.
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
        // Whatever the notification carried, the "ParentRedDot" default must still be unset
        // afterwards.
        QVERIFY(!UserDefaults::standard().string("ParentRedDot"));
        // The root is cleared before the test ends.
        Application::shared()->setRootViewController(nullptr);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(StoryboardsTest)
#include "tst_storyboards.moc"
