/*
 * Tests the widget helpers for progress overlays, toasts, alerts, tap-to-end-editing, alert button
 * callbacks and screen resolution classes, driving each through the UI platform and reading
 * results back through ProgressOverlay and UiTestHooks queries. The show, hide and toast calls
 * that take a receiver are expected to be queued, so tests call processEvents before counting
 * overlays, and often check for emptiness first. The application window, its content view, the
 * open popups and the recent-toast list are shared across tests, and cleanup resets them after
 * each test. FormScreen stands in for a real form, so the tap recogniser is added when a field
 * starts editing.
 */
#include "platform/foundation/Error.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "widgets/Block.h"
#include "widgets/Resolutions.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWViewAlerts.h"
#include "widgets/TapGesture.h"

#include <QTest>
#include <QThread>

namespace {
// A bare view controller with no overrides, used as a receiver whose own view should host its
// overlays.
class PlainScreen : public ViewController {
    Q_OBJECT
};

// A subclass of the table-view controller, used to check that subclasses get the same host (the
// window) as the base class.
class ListScreen : public TableViewController {
    Q_OBJECT
};

// A plain QObject that is neither a view nor a controller, used to check the fallback to the
// window.
class ViewModel : public QObject {
    Q_OBJECT
};

// A form as screens build it: two fields that add the recogniser when they begin editing.
class FormScreen : public ViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    // Null until view() first runs createView; tests call view() before they touch the fields.
    TextField* field = nullptr;
    TextField* second = nullptr;
    // Each field whose editing ended, in the order the delegate heard of it.
    QList<TextField*> ended;

    // Called on every begin-editing, so moving between fields adds the recogniser again; the tests
    // expect repeated adds to leave a single attached recogniser.
    void didBeginEditing(TextField*) override { addTapGesture(this); }
    void didEndEditing(TextField* f) override { ended.append(f); }

protected:
    // The fields span y 100–130 and 150–180, so a tap at (200, 400) falls outside both of them and
    // on the bare view.
    QWidget* createView() override {
        QWidget* view = ViewController::createView();
        field = new TextField(view);
        field->setGeometry(20, 100, 200, 30);
        second = new TextField(view);
        second->setGeometry(20, 150, 200, 30);
        // Both fields show a clear button only while editing and report to this screen as their
        // delegate.
        for (TextField* f : {field, second}) {
            f->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
            f->setDelegate(this);
        }
        return view;
    }
};
} // namespace

class UiCategoriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Animation::setDurationFactor(0); }
    // Runs after each test and each data row, so counts such as "exactly one recent toast" start
    // from an empty state.
    void cleanup() {
        TextField::resignFirstResponder();
        UiTestHooks::dismissAllPopups();
        Application::shared()->reset();
        ProgressOverlay::clearRecentToasts();
    }

    // Progress and toast

    void hostView_data() {
        // Each row pairs a receiver key with the key of the widget expected to host its overlays;
        // both keys index the hashes built in hostView.
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("host");
        QTest::newRow("table-view controller") << "table"
                                               << "window";
        QTest::newRow("table-view controller's subclass") << "list"
                                                          << "window";
        // Only a plain screen hosts on its own view; table controllers, models and a null receiver
        // all fall back to the window.
        QTest::newRow("plain screen") << "screen"
                                      << "screen view";
        QTest::newRow("view") << "view"
                              << "view";
        QTest::newRow("view model") << "model"
                                    << "window";
        QTest::newRow("nobody") << "none"
                                << "window";
    }

    void hostView() {
        QFETCH(QString, receiver);
        QFETCH(QString, host);
        TableViewController table;
        ListScreen list;
        PlainScreen screen;
        QWidget view;
        ViewModel model;
        // "none" maps to nullptr, so the asker is null for that row.
        const QHash<QString, QObject*> receivers = {{"table", &table},   {"list", &list},
                                                    {"screen", &screen}, {"view", &view},
                                                    {"model", &model},   {"none", nullptr}};
        // Calling screen.view() here creates the screen's view before spw_showView is asked for a
        // host.
        const QHash<QString, QWidget*> hosts = {{"window", Application::shared()->window()},
                                                {"screen view", screen.view()},
                                                {"view", &view}};
        QObject* asker = receivers.value(receiver);
        // The host is returned synchronously, unlike the toast that follows.
        QCOMPARE(spw_showView(asker), hosts.value(host));

        spw_showToastMessage("已保存", asker);
        // The toast is queued: there is no overlay yet, and it appears only after processEvents.
        QVERIFY(ProgressOverlay::overlays(hosts.value(host)).isEmpty());
        QCoreApplication::processEvents();
        const QList<ProgressOverlay*> shown = ProgressOverlay::overlays(hosts.value(host));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->mode(), ProgressOverlay::Mode::Toast);
        QCOMPARE(shown.first()->text(), QString("已保存"));
    }

    // Two progress shows make two overlays rather than merging, and one hide removes all three
    // overlays, the toast included.
    void hideRemovesProgressAndToastsAlike() {
        PlainScreen screen;
        spw_showProgress(&screen);
        spw_showProgress(&screen);
        spw_showToastMessage("提交失败", &screen);
        QCoreApplication::processEvents();
        QCOMPARE(ProgressOverlay::overlays(screen.view()).size(), 3);
        spw_hideProgress(&screen);
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::overlays(screen.view()).isEmpty());
    }

    // Queued calls run in call order: show, hide, toast leaves only the toast; toast then hide
    // leaves nothing.
    void queuedCallsKeepTheirOrder() {
        PlainScreen screen;
        spw_showProgress(&screen);
        spw_hideProgress(&screen);
        spw_showToastMessage("网络错误", &screen);
        QCoreApplication::processEvents();
        QList<ProgressOverlay*> shown = ProgressOverlay::overlays(screen.view());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->mode(), ProgressOverlay::Mode::Toast);

        spw_showToastMessage("网络错误", &screen);
        spw_hideProgress(&screen);
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::overlays(screen.view()).isEmpty());
    }

    void callsFromAnotherThreadReachTheMainThread() {
        PlainScreen screen;
        // The view is created on the main thread before the worker uses the screen, because Qt
        // widgets must be created on the GUI thread.
        screen.view();
        QThread* worker = QThread::create([&screen] {
            spw_showProgress(&screen);
            // A toast with no receiver; it is checked through the recent-toast list rather than by
            // host.
            spw_showToastMessage("上传完成");
        });
        worker->start();
        // The wait is bounded at 5 s so a hung worker fails the test instead of blocking it; the
        // thread object is deleted by hand afterwards.
        QVERIFY(worker->wait(5000));
        delete worker;
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::isProgressVisible(screen.view()));
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList{"上传完成"});
    }

    // The receiver is deleted after the toast is queued but before it runs, and nothing may be
    // shown.
    void aReceiverGoneMeanwhileShowsNothing() {
        auto* screen = new PlainScreen;
        // Forcing the view to exist gives the toast a host at the moment it is queued.
        QWidget* view = screen->view();
        Q_UNUSED(view);
        spw_showToastMessage("已删除", screen);
        delete screen;
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // The in-view variant acts at once: the overlay is counted without processEvents.
    void toastInViewDoesNotHop() {
        QWidget view;
        spw_showToastMessageInView("已复制", &view);
        QCOMPARE(ProgressOverlay::overlays(&view).size(), 1);
    }

    void alertsOnAView() {
        PlainScreen screen;
        // Placing the screen's view in the window gives the alerts a visible host.
        Application::shared()->window()->setContentView(screen.view());
        ShowAlert(screen.view(), "已保存");
        ShowErrorAlert(screen.view(), Error("SERVER_ERROR_DOMAIN", 1012, QString("班级不存在")));
        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        QCOMPARE(popups.size(), 2);
        QCOMPARE(popups[0].kind, UiTestHooks::Popup::Kind::Alert);
        QCOMPARE(popups[0].title, QString("提示"));
        QCOMPARE(popups[0].message, QString("已保存"));
        QCOMPARE(popups[0].buttonTitles, QStringList{"确定"});
        // The error alert uses its own title and takes its message from the error's text, not from
        // the domain or code.
        QCOMPARE(popups[1].title, QString("提示Error"));
        QCOMPARE(popups[1].message, QString("班级不存在"));
        QCOMPARE(popups[1].buttonTitles, QStringList{"确定"});
        // Each tap closes one popup, so two taps are needed before none is visible.
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QVERIFY(!UiTestHooks::isPopupVisible());
    }

    // A subview passed directly hosts its own overlay; the screen's view stays empty.
    void progressOnTheViewItself() {
        PlainScreen screen;
        auto* part = new QWidget(screen.view());
        ShowProgressHUD(part);
        QVERIFY(!ProgressOverlay::isProgressVisible(part));
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::isProgressVisible(part));
        QVERIFY(!ProgressOverlay::isProgressVisible(screen.view()));
        // The toast and the hide are queued in the same batch, so the hide removes the toast as
        // well.
        spw_showToastMessage("已发送", part);
        HideProgressHUD(part);
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::overlays(part).isEmpty());
    }

    // Tap to end editing

    void tapEndsEditingAndRemovesTheRecogniser() {
        FormScreen screen;
        QWidget* view = screen.view();
        Application::shared()->window()->setContentView(view);
        // Three adds before any editing; later checks show the recogniser is attached once and
        // detached in a single step.
        for (int i = 0; i < 3; ++i)
            addTapGesture(&screen);
        QVERIFY(Finger::tap(screen.field));
        QVERIFY(Finger::type("abc"));
        QCOMPARE(screen.field->text(), QString("abc"));
        QCOMPARE(tapGesture(&screen)->view(), view);
        QVERIFY(screen.field->isClearButtonVisible());

        // A tap outside both fields ends editing through the field itself, not by dropping focus
        // silently.
        QVERIFY(Finger::tapAt(QPoint(200, 400)));
        // Editing ended through the field: it no longer edits, its clear button went and its
        // delegate heard of it; typed keys reach nothing.
        QVERIFY(!screen.field->isFirstResponder());
        QVERIFY(!screen.field->isClearButtonVisible());
        QCOMPARE(screen.ended, QList<TextField*>{screen.field});
        QCOMPARE(tapGesture(&screen)->view(), nullptr);
        // Typing still succeeds with no focused field, but the keys land nowhere.
        QVERIFY(Finger::type("d"));
        QCOMPARE(screen.field->text(), QString("abc"));
    }

    void tapIntoTheNextFieldEditsIt() {
        FormScreen screen;
        Application::shared()->window()->setContentView(screen.view());
        QVERIFY(Finger::tap(screen.field));
        QVERIFY(Finger::type("one"));
        // Tapping the second field moves editing there, and the first keeps its text.
        QVERIFY(Finger::tap(screen.second));
        QVERIFY(Finger::type("two"));
        QCOMPARE(screen.field->text(), QString("one"));
        QCOMPARE(screen.second->text(), QString("two"));
        QVERIFY(screen.second->isFirstResponder());
        QCOMPARE(Finger::keyboardFocus(), screen.second);
        // The page still ends editing with the next tap.
        QCOMPARE(tapGesture(&screen)->view(), screen.view());
        // A tap on the clear button of the editing field keeps it editing.
        QVERIFY(Finger::tap(screen.second, QPoint(screen.second->width() - 14, 15)));
        QCOMPARE(screen.second->text(), QString());
        QVERIFY(screen.second->isFirstResponder());
        QVERIFY(Finger::type("2"));
        QCOMPARE(screen.second->text(), QString("2"));
    }

    void returnKeyPathLeavesNoRecogniser() {
        FormScreen screen;
        QWidget* view = screen.view();
        // tapGesture returns one recogniser per screen; the second call yields the same pointer.
        TapGestureRecognizer* recognizer = tapGesture(&screen);
        QCOMPARE(tapGesture(&screen), recognizer);
        // Adds do not accumulate: after two adds, a single remove still detaches the recogniser.
        addTapGesture(&screen);
        addTapGesture(&screen);
        removeTapGesture(&screen);
        QCOMPARE(recognizer->view(), nullptr);
        // Nothing watches the view any more: a tap does not trigger.
        int triggered = 0;
        // The replacement recogniser counts its triggers and is not attached until addTapGesture
        // is called.
        setTapGesture(&screen,
                      new TapGestureRecognizer([&](TapGestureRecognizer*) { ++triggered; }));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        QCOMPARE(triggered, 0);
        addTapGesture(&screen);
        // The field is a child of the watched view, so a click on it triggers the attached
        // recogniser.
        QTest::mouseClick(screen.field, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(triggered, 1);
    }

    // Alert callbacks

    void alertCallbackGetsEveryButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("index");
        QTest::newRow("cancel") << "取消" << 0;
        QTest::newRow("other") << "确定" << 1;
    }

    // Rows map the cancel button to index 0 and the first other button to index 1.
    void alertCallbackGetsEveryButton() {
        QFETCH(QString, button);
        QFETCH(int, index);
        auto* alert = new AlertView("提示", "确定删除吗?", "取消", {"确定"});
        QList<int> taps;
        AlertView* seen = nullptr;
        // This first callback would record -1; its absence shows that the later callback replaced
        // it.
        callBlock(alert, [&](AlertView*, int) { taps.append(-1); });
        alert->show();
        // Set after show, replacing the first.
        callBlock(alert, [&](AlertView* a, int i) {
            seen = a;
            taps.append(i);
        });
        QVERIFY(UiTestHooks::tapPopupButton(button));
        QCOMPARE(taps, QList<int>{index});
        // The callback receives the alert itself.
        QCOMPARE(seen, alert);
    }

    void alertWithoutCallbackIgnoresTaps() {
        auto* alert = new AlertView("提示", "", "取消", {"确定"});
        // With an empty callback, a tap still dismisses the alert.
        callBlock(alert, {});
        alert->show();
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QVERIFY(!UiTestHooks::isPopupVisible());
    }

    // Resolution class

    void resolution_data() {
        // Pixel size is points times scale, so the 375×667 row at 2x is 750×1334, as its name
        // says. Landscape keeps the code at 2x on a phone, but gives 0 at 1x and on a tablet, and
        // an unlisted 3x size gives 0.
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<unsigned>("expected");
        QTest::newRow("2x 1334 portrait") << 2.0 << QSizeF(375, 667) << true << 4u;
        QTest::newRow("2x 1334 landscape") << 2.0 << QSizeF(667, 375) << true << 4u;
        QTest::newRow("2x 1136") << 2.0 << QSizeF(320, 568) << true << 3u;
        QTest::newRow("2x 960") << 2.0 << QSizeF(320, 480) << true << 2u;
        QTest::newRow("3x 2208") << 3.0 << QSizeF(414, 736) << true << 5u;
        QTest::newRow("3x other") << 3.0 << QSizeF(375, 812) << true << 0u;
        QTest::newRow("1x 480") << 1.0 << QSizeF(320, 480) << true << 1u;
        QTest::newRow("1x landscape") << 1.0 << QSizeF(480, 320) << true << 0u;
        QTest::newRow("2x tablet portrait") << 2.0 << QSizeF(768, 1024) << false << 7u;
        QTest::newRow("2x tablet landscape") << 2.0 << QSizeF(1024, 768) << false << 0u;
        QTest::newRow("1x tablet") << 1.0 << QSizeF(768, 1024) << false << 6u;
    }

    void resolution() {
        QFETCH(qreal, scale);
        QFETCH(QSizeF, points);
        QFETCH(bool, phone);
        QFETCH(unsigned, expected);
        QCOMPARE(Resolutions::resolution(scale, points, phone), expected);
    }

    // The no-argument form classifies the test application's own screen, which is expected to
    // match the 2x 375×667 row.
    void resolutionOfTheAppsScreen() { QCOMPARE(Resolutions::resolution(), 4u); }
};

QTEST_MAIN(UiCategoriesTest)
#include "tst_uicategories.moc"
