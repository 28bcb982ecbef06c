/*
 * Tests a navigation stack installed as the window's root: the order of appearance callbacks on
 * push, pop, pop to root, root replacement and modal presentation, when discarded screens are
 * deleted, what the navigation bar shows for the top screen's title and items, and the geometry
 * and colours drawn. Each Screen appends its callbacks to the test's shared log, so tests compare
 * exact callback order. installedStack builds a stack and then empties the log, and cleanup resets
 * the application and flushes deferred deletes between tests. Animation durations are zeroed once,
 * and tests expect animated transitions to have logged every callback when the call returns.
 */
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QTest>

namespace {
// Records its callbacks as "name.event" into a shared log.
class Screen : public ViewController {
    Q_OBJECT
public:
    Screen(QString name, QStringList* log)
        : m_name(std::move(name))
        , m_log(log) {
        // The title is the name, so the bar's displayed title and a popped screen's title can be
        // checked against it.
        setTitle(m_name);
    }
    // Counts viewDidLoad calls; viewLoadsOnceAndLazily expects exactly 1.
    int loads = 0;
    // Counted rather than logged, so layout passes never disturb the callback order the tests
    // compare.
    int layouts = 0;

protected:
    void viewDidLoad() override {
        ++loads;
        m_log->append(m_name + ".load");
    }
    void viewWillAppear(bool) override { m_log->append(m_name + ".willAppear"); }
    void viewDidAppear(bool) override { m_log->append(m_name + ".didAppear"); }
    void viewWillDisappear(bool) override { m_log->append(m_name + ".willDisappear"); }
    void viewDidDisappear(bool) override { m_log->append(m_name + ".didDisappear"); }
    void viewDidLayoutSubviews() override { ++layouts; }

private:
    QString m_name;
    // Not owned; it points at the test's log or a local list that must outlive the screen.
    QStringList* m_log;
};

// Posted DeferredDelete events are sent explicitly, so objects handed to deleteLater are gone
// afterwards; QPointer checks after this call expect null.
void processDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
} // namespace

class NavigationTest : public QObject {
    Q_OBJECT
private:
    // Shared by every Screen in a test and emptied in cleanup.
    QStringList log;

    // A navigation controller installed as the window's root, with screens a, b, c pushed
    // unanimated; the log is cleared afterwards.
    NavigationController* installedStack(int depth) {
        auto* navigation = new NavigationController(new Screen("a", &log));
        Application::shared()->setRootViewController(navigation);
        const QStringList names{"b", "c", "d"};
        // Depth counts the root: depth 1 pushes nothing, depth 3 pushes b and c; the names list
        // allows at most depth 4.
        for (int i = 1; i < depth; ++i)
            navigation->pushViewController(new Screen(names.at(i - 1), &log), false);
        // Drops the install and push callbacks so each test logs only what it does itself.
        log.clear();
        return navigation;
    }

private Q_SLOTS:
    void initTestCase() { Animation::setDurationFactor(0); }
    void cleanup() {
        // The flush follows the reset, so anything the reset leaves for deferred deletion is gone
        // before the next test installs a root.
        Application::shared()->reset();
        processDeferredDeletes();
        log.clear();
    }

    void rootInstallShowsTheTopScreenOnly() {
        auto* navigation = new NavigationController(new Screen("a", &log));
        navigation->pushViewController(new Screen("b", &log), false);
        // Off screen nothing appears yet, and only the top screen's view is needed.
        QVERIFY(log.isEmpty());
        // Installing as root is what loads the top view and fires its appear callbacks; a's view
        // stays unloaded.
        Application::shared()->setRootViewController(navigation);
        QCOMPARE(log, QStringList({"b.load", "b.willAppear", "b.didAppear"}));
        // 375 by 667 is the window size the tests assume throughout.
        QCOMPARE(navigation->view()->size(), QSize(375, 667));
    }

    void pushPopAndPopToRootOrder() {
        NavigationController* navigation = installedStack(1);
        navigation->pushViewController(new Screen("b", &log), true);
        // The new screen loads first, then both will-callbacks run before either did-callback.
        QCOMPARE(log, QStringList({"b.load", "a.willDisappear", "b.willAppear", "a.didDisappear",
                                   "b.didAppear"}));
        QVERIFY(navigation->lastTransitionAnimated());

        log.clear();
        navigation->pushViewController(new Screen("c", &log), false);
        QVERIFY(!navigation->lastTransitionAnimated());
        log.clear();
        // The popped screen is returned, and its title identifies it.
        ViewController* popped = navigation->popViewController(true);
        QCOMPARE(popped->title(), QString("c"));
        QCOMPARE(log,
                 QStringList({"c.willDisappear", "b.willAppear", "c.didDisappear", "b.didAppear"}));

        navigation->pushViewController(new Screen("c", &log), false);
        log.clear();
        const QList<ViewController*> toRoot = navigation->popToRootViewController(false);
        // Both discarded screens, b and c, are returned.
        QCOMPARE(toRoot.size(), 2);
        // The screen in between gets no callbacks.
        QCOMPARE(log,
                 QStringList({"c.willDisappear", "a.willAppear", "c.didDisappear", "a.didAppear"}));
        QCOMPARE(navigation->viewControllers().size(), 1);
        // At the root a pop returns nullptr and the stack keeps its one screen.
        QVERIFY(navigation->popViewController(false) == nullptr);
    }

    void poppedScreensAreDeletedLater() {
        NavigationController* navigation = installedStack(3);
        QPointer<ViewController> b = navigation->viewControllers().at(1);
        QPointer<ViewController> c = navigation->topViewController();
        navigation->popToRootViewController(false);
        // Popped screens survive the call and are only gone after deferred deletes are flushed.
        QVERIFY(b && c);
        processDeferredDeletes();
        QVERIFY(!b && !c);
    }

    void viewLoadsOnceAndLazily() {
        QStringList ownLog;
        Screen screen("s", &ownLog);
        // The view is created on the first view() call; the second call returns the same widget
        // without loading again.
        QVERIFY(!screen.isViewLoaded());
        QWidget* view = screen.view();
        QCOMPARE(screen.view(), view);
        QCOMPARE(screen.loads, 1);
    }

    void rootReplacementDeletesTheOldStackLater() {
        NavigationController* navigation = installedStack(2);
        QPointer<NavigationController> oldRoot = navigation;
        QPointer<ViewController> oldTop = navigation->topViewController();
        QPointer<QWidget> oldView = navigation->view();

        // Replace the root from inside a handler of the old stack, as a forced re-login does.
        auto* button = new Button(oldTop->view());
        // The handler runs inside a widget of the old stack, which must therefore outlive the
        // replacement.
        button->addTouchUpInside(
            [&] { Application::shared()->setRootViewController(new Screen("login", &log)); });
        button->sendTouchUpInside();

        // Only the old top b hears of its removal; a gets no callbacks.
        QCOMPARE(log, QStringList({"b.willDisappear", "b.didDisappear", "login.load",
                                   "login.willAppear", "login.didAppear"}));
        QVERIFY(oldRoot && oldTop);
        // The old view is hidden at once, while the window's content view already is the new
        // root's view.
        QVERIFY(!oldView->isVisible());
        QCOMPARE(Application::shared()->window()->contentView(),
                 Application::shared()->rootViewController()->view());
        processDeferredDeletes();
        QVERIFY(!oldRoot && !oldTop && !oldView);
    }

    void presentedScreenCoversAndDismisses() {
        NavigationController* navigation = installedStack(1);
        ViewController* a = navigation->topViewController();
        auto* modal = new Screen("m", &log);
        bool completed = false;
        a->presentViewController(modal, true, [&] { completed = true; });
        QCOMPARE(log, QStringList({"a.willDisappear", "m.load", "m.willAppear", "a.didDisappear",
                                   "m.didAppear"}));
        QCOMPARE(a->presentedViewController(), modal);
        // The presented view sits on the window itself rather than inside a's view.
        QCOMPARE(modal->view()->parentWidget(), Application::shared()->window());
        QVERIFY(!completed); // completions never run inside the call
        // The completion waits for the event loop.
        QCoreApplication::processEvents();
        QVERIFY(completed);

        log.clear();
        QPointer<ViewController> guard(modal);
        modal->dismissViewController(false);
        QCOMPARE(log,
                 QStringList({"m.willDisappear", "a.willAppear", "m.didDisappear", "a.didAppear"}));
        // The last transition recorded on a is the unanimated dismiss.
        QVERIFY(!a->lastTransitionAnimated());
        processDeferredDeletes();
        QVERIFY(!guard);
    }

    void barShowsTitleItemsAndBackButton() {
        NavigationController* navigation = installedStack(1);
        NavigationBar* bar = navigation->navigationBar();
        QCOMPARE(bar->displayedTitle(), QString("a"));
        QVERIFY(!bar->isBackButtonVisible());

        auto* b = new Screen("b", &log);
        int taps = 0;
        BarButtonItem* save = BarButtonItem::withTitle("保存", [&] { ++taps; });
        b->navigationItem()->setRightBarButtonItem(save);
        navigation->pushViewController(b, true);
        QCOMPARE(bar->displayedTitle(), QString("b"));
        QVERIFY(bar->isBackButtonVisible());
        // The bar makes a widget per item; for a titled item it must be a Button.
        auto* saveButton = qobject_cast<Button*>(bar->widgetForItem(save));
        QVERIFY(saveButton);
        QCOMPARE(saveButton->currentTitle(), QString("保存"));
        saveButton->sendTouchUpInside();
        QCOMPARE(taps, 1);

        // Retitling and removing items reaches the bar.
        save->setTitle("完成");
        // The bar's button takes the item's new title without the item being set again.
        QCOMPARE(qobject_cast<Button*>(bar->widgetForItem(save))->currentTitle(), QString("完成"));
        b->navigationItem()->setRightBarButtonItem(nullptr);
        // Removing the item removes its widget from the bar.
        QVERIFY(bar->widgetForItem(save) == nullptr);
        b->setTitle("新标题");
        QCOMPARE(bar->displayedTitle(), QString("新标题"));

        // Left items replace the back button; a negative fixed space pulls the item left.
        BarButtonItem* home = BarButtonItem::withImage(QPixmap(22, 22), [] {});
        b->navigationItem()->setLeftBarButtonItems({BarButtonItem::fixedSpace(-10), home});
        QVERIFY(!bar->isBackButtonVisible());
        // With the fixed space of -10 ahead of it, home sits at edgeMargin - 10 instead of
        // edgeMargin.
        QCOMPARE(bar->widgetForItem(home)->x(), NavigationBar::edgeMargin - 10);
        b->navigationItem()->setLeftBarButtonItems({});
        // An empty left list brings the back button back.
        QVERIFY(bar->isBackButtonVisible());

        // Tapping back pops one screen, animated.
        bar->backButton()->sendTouchUpInside();
        QCOMPARE(navigation->viewControllers().size(), 1);
        QVERIFY(navigation->lastTransitionAnimated());
    }

    void hiddenBarGivesTheScreenTheWholeHeight() {
        NavigationController* navigation = installedStack(1);
        QWidget* content = navigation->topViewController()->view();
        // The content starts below the 64-high bar: 667 - 64 leaves 603.
        QCOMPARE(ViewGeometry::frame(content), QRectF(0, 64, 375, 603));
        // On view, where a resize reaches a widget at once rather than when it is next shown.
        Application::shared()->makeKeyAndVisible();
        auto* screen = static_cast<Screen*>(navigation->topViewController());
        const int layouts = screen->layouts;
        navigation->setNavigationBarHidden(true, true);
        // A screen that places its parts by hand hears of its new size.
        QVERIFY(screen->layouts > layouts);
        QVERIFY(navigation->lastTransitionAnimated());
        QVERIFY(!navigation->navigationBar()->isVisible());
        // With the bar hidden the frame is the full 375 by 667.
        QCOMPARE(ViewGeometry::frame(content), QRectF(0, 0, 375, 667));
    }

    void rendersAPhoneScreen() {
        NavigationController* navigation = installedStack(1);
        auto* detail = new Screen("请假详情", &log);
        auto* body = new QLabel("内容", detail->view());
        body->move(20, 20);
        detail->navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle("编辑"));
        navigation->pushViewController(detail, false);
        Application::shared()->makeKeyAndVisible();
        const QImage shot = Application::shared()->window()->grab().toImage();
        // Dividing by the device pixel ratio gives the size in points.
        QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(375, 667));
        // Also drawn at the phone's scale 2 for a look at it.
        QImage crisp(QSize(750, 1334), QImage::Format_ARGB32_Premultiplied);
        // The image is twice 375 by 667, and its pixel ratio tells render to draw at that scale.
        crisp.setDevicePixelRatio(ScreenMetrics::scale());
        Application::shared()->window()->render(&crisp);
        // Written to the temp directory; the test fails if the file cannot be written.
        QVERIFY(crisp.save(QDir::temp().filePath("sproutway_navigation_bar.png")));
        // The bar is drawn in the main colour, the screen below it white.
        const qreal dpr = shot.devicePixelRatio();
        // Points are scaled to device pixels; y 5 lies inside the 64-high bar, y 400 in the screen
        // below.
        QCOMPARE(shot.pixelColor(QPoint(200, 5) * dpr), QColor(77, 201, 227));
        QCOMPARE(shot.pixelColor(QPoint(200, 400) * dpr), QColor(Qt::white));
    }
};

QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
