#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "widgets/Block.h"
#include "widgets/Resolutions.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/TapGesture.h"

#include <QLineEdit>
#include <QThread>
#include <QtTest>

// A screen whose class carries the table-view controller's name, as the host rule asks by name.
class TableViewController : public ViewController {
    Q_OBJECT
};

namespace {
class PlainScreen : public ViewController {
    Q_OBJECT
};

class ViewModel : public QObject {
    Q_OBJECT
};

class FormScreen : public ViewController {
    Q_OBJECT
public:
    QLineEdit* field = nullptr;

protected:
    QWidget* createView() override {
        QWidget* view = ViewController::createView();
        field = new QLineEdit(view);
        field->setGeometry(20, 100, 200, 30);
        return view;
    }
};
} // namespace

class UiCategoriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Animation::setDurationFactor(0); }
    void cleanup() {
        UiTestHooks::dismissAllPopups();
        Application::shared()->reset();
        ProgressOverlay::clearRecentToasts();
    }

    // Progress and toast

    void hostView_data() {
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("host");
        QTest::newRow("table-view controller") << "table"
                                               << "window";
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
        PlainScreen screen;
        QWidget view;
        ViewModel model;
        const QHash<QString, QObject*> receivers = {{"table", &table},
                                                    {"screen", &screen},
                                                    {"view", &view},
                                                    {"model", &model},
                                                    {"none", nullptr}};
        const QHash<QString, QWidget*> hosts = {{"window", Application::shared()->window()},
                                                {"screen view", screen.view()},
                                                {"view", &view}};
        QObject* asker = receivers.value(receiver);
        QCOMPARE(spw_showView(asker), hosts.value(host));

        spw_showToastMessage("已保存", asker);
        QVERIFY(ProgressOverlay::overlays(hosts.value(host)).isEmpty());
        QCoreApplication::processEvents();
        const QList<ProgressOverlay*> shown = ProgressOverlay::overlays(hosts.value(host));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->mode(), ProgressOverlay::Mode::Toast);
        QCOMPARE(shown.first()->text(), QString("已保存"));
    }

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
        screen.view();
        QThread* worker = QThread::create([&screen] {
            spw_showProgress(&screen);
            spw_showToastMessage("上传完成");
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::isProgressVisible(screen.view()));
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList{"上传完成"});
    }

    void aReceiverGoneMeanwhileShowsNothing() {
        auto* screen = new PlainScreen;
        QWidget* view = screen->view();
        Q_UNUSED(view);
        spw_showToastMessage("已删除", screen);
        delete screen;
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void toastInViewDoesNotHop() {
        QWidget view;
        spw_showToastMessageInView("已复制", &view);
        QCOMPARE(ProgressOverlay::overlays(&view).size(), 1);
    }

    // Tap to end editing

    void tapEndsEditingAndRemovesTheRecogniser() {
        FormScreen screen;
        QWidget* view = screen.view();
        Application::shared()->window()->setContentView(view);
        Application::shared()->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowActive(Application::shared()->window()));

        for (int i = 0; i < 3; ++i)
            addTapGesture(&screen);
        QCOMPARE(tapGesture(&screen)->view(), view);
        screen.field->setFocus();
        QVERIFY(screen.field->hasFocus());

        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 400));
        QCoreApplication::processEvents();
        QVERIFY(!screen.field->hasFocus());
        QCOMPARE(tapGesture(&screen)->view(), nullptr);
    }

    void returnKeyPathLeavesNoRecogniser() {
        FormScreen screen;
        QWidget* view = screen.view();
        TapGestureRecognizer* recognizer = tapGesture(&screen);
        QCOMPARE(tapGesture(&screen), recognizer);
        addTapGesture(&screen);
        addTapGesture(&screen);
        removeTapGesture(&screen);
        QCOMPARE(recognizer->view(), nullptr);
        // Nothing watches the view any more: a tap does not trigger.
        int triggered = 0;
        setTapGesture(&screen,
                      new TapGestureRecognizer([&](TapGestureRecognizer*) { ++triggered; }));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        QCOMPARE(triggered, 0);
        addTapGesture(&screen);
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

    void alertCallbackGetsEveryButton() {
        QFETCH(QString, button);
        QFETCH(int, index);
        auto* alert = new AlertView("提示", "确定删除吗?", "取消", {"确定"});
        QList<int> taps;
        AlertView* seen = nullptr;
        callBlock(alert, [&](AlertView*, int) { taps.append(-1); });
        alert->show();
        // Set after show, replacing the first.
        callBlock(alert, [&](AlertView* a, int i) {
            seen = a;
            taps.append(i);
        });
        QVERIFY(UiTestHooks::tapPopupButton(button));
        QCOMPARE(taps, QList<int>{index});
        QCOMPARE(seen, alert);
    }

    void alertWithoutCallbackIgnoresTaps() {
        auto* alert = new AlertView("提示", "", "取消", {"确定"});
        callBlock(alert, {});
        alert->show();
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        QVERIFY(!UiTestHooks::isPopupVisible());
    }

    // Resolution class

    void resolution_data() {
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

    void resolutionOfTheAppsScreen() { QCOMPARE(Resolutions::resolution(), 4u); }
};

QTEST_MAIN(UiCategoriesTest)
#include "tst_uicategories.moc"
