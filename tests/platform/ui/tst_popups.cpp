/*
 * Tests the popup panels (ActionSheet, AlertView, StringPickerSheet) and the UiTestHooks that list
 * and tap them. It checks how each kind orders its button indices and that a sheet covers the
 * whole window. It checks that an answered popup closes and deletes itself, and that the newest
 * popup takes a tap. It also checks that Window::clearOverlays removes everything but the content
 * and one kept popup without calling back. cleanup dismisses leftover popups, resets the shared
 * application and flushes deferred deletes, so each test starts from an empty window.
 */
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"

#include <QTest>

class PopupsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        UiTestHooks::dismissAllPopups();
        Application::shared()->reset();
        // Flushed last, so popups dismissed just above are really deleted before the next test
        // runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shown from a screen's view, a sheet still dims the whole window, navigation bar included:
    // a touch on the bar lands on the sheet and cancels it.
    void sheetDimsTheWholeWindow() {
        auto* screen = new ViewController;
        // The navigation controller gives the window a bar above the screen's view, which the tap
        // below aims at.
        Application::shared()->setRootViewController(new NavigationController(screen));
        Application::shared()->makeKeyAndVisible();
        // Arguments run title, cancel, destructive (empty: none), then the others.
        auto* sheet = new ActionSheet("审核", "取消", "", {"同意", "拒绝"});
        // Starts at -2 so that no callback can be told apart from a callback with -1.
        int tapped = -2;
        sheet->setCallback([&](int index) { tapped = index; });
        sheet->show(screen->view());
        Window* window = Application::shared()->window();
        QCOMPARE(sheet->geometry(), window->rect());
        // Although shown over the screen's view, the sheet is what lies at the bar's point, so it
        // spans the window.
        QCOMPARE(window->childAt(QPoint(20, 40)), sheet);
        QVERIFY(Finger::tapAt(QPoint(20, 40)));
        // Sheet order is the others (0, 1), then cancel at 2.
        QCOMPARE(tapped, 2); // the cancel button, last
    }

    void buttonIndices_data() {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("destructive");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("cancelIndex");
        // Alerts put cancel first. Sheets put destructive first and cancel last. Without a cancel
        // title the list is just the others and cancelButtonIndex is -1.
        QTest::newRow("alert: cancel first")
            << false << "取消"
            << "" << QStringList{"更新"} << QStringList{"取消", "更新"} << 0;
        QTest::newRow("alert: only others")
            << false << ""
            << "" << QStringList{"好的", "再说"} << QStringList{"好的", "再说"} << -1;
        QTest::newRow("sheet: cancel last") << true << "取消"
                                            << "" << QStringList{"拍照", "从相册选择"}
                                            << QStringList{"拍照", "从相册选择", "取消"} << 2;
        QTest::newRow("sheet: destructive first")
            << true << "取消"
            << "删除" << QStringList{"编辑"} << QStringList{"删除", "编辑", "取消"} << 2;
    }
    void buttonIndices() {
        QFETCH(bool, sheet);
        QFETCH(QString, cancel);
        QFETCH(QString, destructive);
        QFETCH(QStringList, others);
        QFETCH(QStringList, expected);
        QFETCH(int, cancelIndex);
        // Both kinds are driven through the PopupPanel base, so one body checks either.
        PopupPanel* panel =
            sheet ? static_cast<PopupPanel*>(new ActionSheet("标题", cancel, destructive, others))
                  : new AlertView("提示", "消息", cancel, others);
        QList<int> tapped;
        panel->setCallback([&](int index) { tapped.append(index); });
        panel->show();
        QCOMPARE(panel->buttonTitles(), expected);
        QCOMPARE(panel->cancelButtonIndex(), cancelIndex);

        // Tapping each title by name reaches the callback with its index, once.
        const QString last = expected.last();
        QVERIFY(UiTestHooks::tapPopupButton(last));
        QCOMPARE(tapped, QList<int>{int(expected.size()) - 1});
        QVERIFY(!panel->isShowing());
        // The panel has closed, so a second tap by index is refused and the callback count stays
        // 1.
        QVERIFY(!UiTestHooks::tapPopupButton(0));
        QCOMPARE(tapped.size(), 1);
    }

    void hooksListWhatIsVisibleAndShowNeverBlocks() {
        // QPointer turns null once the alert is deleted, which is checked at the end.
        QPointer<AlertView> alert = new AlertView("提示", "账号在另一处登录，请重新登录", "确定");
        alert->show();
        auto* sheet = new ActionSheet("", "取消", "", {"男", "女"});
        sheet->show();
        const auto popups = UiTestHooks::visiblePopups();
        QCOMPARE(popups.size(), 2);
        // visiblePopups lists oldest first: the alert shown first comes first and the sheet last.
        QCOMPARE(popups.first().kind, UiTestHooks::Popup::Kind::Alert);
        QCOMPARE(popups.first().message, QString("账号在另一处登录，请重新登录"));
        QCOMPARE(popups.last().buttonTitles, QStringList({"男", "女", "取消"}));
        // show() without a view parents the popup to the application window.
        QCOMPARE(alert->parentWidget(), static_cast<QWidget*>(Application::shared()->window()));

        // The newest one takes the tap; unknown titles are refused.
        QVERIFY(!UiTestHooks::tapPopupButton("确定"));
        QVERIFY(UiTestHooks::tapPopupButton("女"));
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QVERIFY(!UiTestHooks::isPopupVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alert); // a closed popup deletes itself
    }

    void alertWithoutCallbackIgnoresTaps() {
        // Shown with no callback set, a tap still succeeds and closes the alert.
        auto* alert = new AlertView("提示", "亲,网络出现故障,请检查一下您的网络设置", "好的");
        alert->show();
        QVERIFY(alert->tapButton(0));
        QVERIFY(!UiTestHooks::isPopupVisible());
    }

    void sheetCancelsOnTapOutside() {
        auto* sheet = new ActionSheet("", "取消", "", {"拍照"});
        int index = -1;
        sheet->setCallback([&](int i) { index = i; });
        sheet->show();
        // The click at (100, 50) answers as cancel, index 1, after the single other button.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(index, 1);
    }

    // What lay over an ended session goes, each kind without calling back, and the window
    // takes taps again; the content and the one popup kept stay.
    void clearingTheWindowLeavesOnlyTheContentAndTheKept() {
        auto* screen = new ViewController;
        Application::shared()->setRootViewController(new NavigationController(screen));
        Application::shared()->makeKeyAndVisible();
        Window* window = Application::shared()->window();
        // The Now variants put the overlays up at once, so they exist without running the event
        // loop before clearOverlays.
        ProgressOverlay::showProgressNow(window);
        ProgressOverlay::showToastNow("保存成功", window);
        // No cancel title, so "确定" is this alert's only button; it is the one popup to be kept.
        auto* kept = new AlertView("提示", "账号在另一处登录，请重新登录", "", {"确定"});
        kept->show();
        auto* other = new AlertView("提示", "确定删除吗？", "取消", {"确定"});
        int called = 0;
        other->setCallback([&](int) { ++called; });
        other->show();
        auto* sheet = new ActionSheet("", "取消", "", {"拍照"});
        sheet->setCallback([&](int) { ++called; });
        sheet->show();
        (new StringPickerSheet("选择一个年份", {"2025级", "2026级"}, 0))->show();
        // A plain child widget of the window, which clearing must hide as well.
        auto* floating = new QWidget(window);
        floating->setGeometry(0, 0, 80, 80);
        floating->show();

        // Progress, toast, both other popups and the picker sheet go without any callback (called
        // stays 0), and the floating widget is hidden; only kept stays.
        window->clearOverlays(kept);
        QVERIFY(ProgressOverlay::overlays(window).isEmpty());
        QCOMPARE(UiTestHooks::visiblePopups().size(), 1);
        QCOMPARE(UiTestHooks::visiblePopups().first().message,
                 QString("账号在另一处登录，请重新登录"));
        QVERIFY(UiTestHooks::visiblePickers().isEmpty());
        QVERIFY(!floating->isVisible());
        QVERIFY(screen->view()->isVisible());
        QCOMPARE(called, 0);
        // The kept alert still answers taps.
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        // A touch reaches the screen again.
        QWidget* under = window->childAt(QPoint(20, 300));
        // The widget under a point below the bar belongs to the content view, so no dimming layer
        // is left catching touches.
        QVERIFY(under &&
                (under == window->contentView() || window->contentView()->isAncestorOf(under)));
        delete floating;
    }
};

QTEST_MAIN(PopupsTest)
#include "tst_popups.moc"
