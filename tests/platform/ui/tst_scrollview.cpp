#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchRouter.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <optional>

class ScrollViewTest : public QObject {
    Q_OBJECT
private:
    // A 320 × 480 view over three screens of content, animations off.
    static std::unique_ptr<ScrollView> makeView(QSizeF content = QSizeF(320, 1440)) {
        auto view = std::make_unique<ScrollView>();
        view->resize(320, 480);
        view->setAnimationsEnabled(false);
        view->setContentSize(content);
        return view;
    }

    // A list shown as a window, as a person meets it: 320 × 480 over three screens of content,
    // with a pull to refresh, a button in its content, a plain widget (a cell) beside it and a
    // strip that scrolls sideways over twice its width, with a button of its own.
    struct Shown {
        std::unique_ptr<ScrollView> list;
        RefreshControl* refresh = nullptr;
        Button* button = nullptr;
        QWidget* cell = nullptr;
        ScrollView* strip = nullptr;
        Button* stripButton = nullptr;
        QWindow* window() const { return list->windowHandle(); }
        // The middle of `widget` in the window.
        QPoint at(QWidget* widget) const {
            return widget->mapTo(list.get(), widget->rect().center());
        }
    };
    static Shown showList() {
        Shown shown;
        shown.list = makeView();
        ScrollView* list = shown.list.get();
        shown.refresh = new RefreshControl(list);
        list->setAlwaysBounceVertical(true);
        shown.button = new Button(list->contentView());
        shown.button->setGeometry(20, 100, 120, 60);
        shown.cell = new QWidget(list->contentView());
        shown.cell->setGeometry(180, 100, 120, 60);
        shown.strip = new ScrollView(list->contentView());
        shown.strip->setAnimationsEnabled(false);
        shown.strip->setGeometry(0, 200, 320, 90);
        shown.strip->setContentSize(QSizeF(640, 90));
        shown.stripButton = new Button(shown.strip->contentView());
        shown.stripButton->setGeometry(20, 15, 60, 60);
        list->show();
        if (!QTest::qWaitForWindowExposed(list))
            return {};
        list->activateWindow();
        if (!QTest::qWaitForWindowActive(list))
            return {};
        return shown;
    }
    // The pointer put at `at` (in the window), as a display moves it with the mouse.
    static void pointTo(QWindow* window, const QPoint& at) {
        QCursor::setPos(window->mapToGlobal(at));
        QCoreApplication::processEvents();
    }
    static void moveTo(QWindow* window, const QPoint& at) {
        QTest::mouseMove(window, at);
        pointTo(window, at);
    }
    // A finger put down at `from`, moved by `by` in ten steps; not lifted.
    static void pressAndMove(QWindow* window, const QPoint& from, const QPoint& by) {
        pointTo(window, from);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 10; ++step)
            moveTo(window, from + by * step / 10);
    }

private Q_SLOTS:
    // The app's start makes the application object, which routes the presses.
    void initTestCase() { Application::shared(); }

    void offsetMovesContentAndReports() {
        auto view = makeView();
        QSignalSpy scrolled(view.get(), &ScrollView::didScroll);
        QSignalSpy ended(view.get(), &ScrollView::didEndScrollingAnimation);
        view->setContentOffset(QPointF(0, 100));
        QCOMPARE(view->contentOffset(), QPointF(0, 100));
        QCOMPARE(view->contentView()->pos(), QPoint(0, -100));
        QCOMPARE(scrolled.count(), 1);
        QCOMPARE(ended.count(), 0);
        // Animated with animations off: a jump that still reports its end.
        view->setContentOffset(QPointF(0, 300), true);
        QCOMPARE(view->contentOffset(), QPointF(0, 300));
        QCOMPARE(scrolled.count(), 2);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(view->maximumContentOffset(), QPointF(0, 960));
    }

    void pullDownGoesNegativeThenSettles() {
        auto view = makeView();
        QList<qreal> seen;
        connect(view.get(), &ScrollView::didScroll, this,
                [&] { seen.append(view->contentOffset().y()); });
        QSignalSpy endDragging(view.get(), &ScrollView::didEndDragging);
        QSignalSpy endDecelerating(view.get(), &ScrollView::didEndDecelerating);
        view->drag(QPointF(0, 50));
        view->drag(QPointF(0, 30));
        QCOMPARE(view->contentOffset().y(), -80.0);
        QVERIFY(view->isDragging());
        QCOMPARE(seen, (QList<qreal>{-50, -80}));
        view->endDrag();
        QCOMPARE(endDragging.count(), 1);
        QCOMPARE(endDragging.at(0).at(0).toBool(), true);
        QCOMPARE(endDecelerating.count(), 1);
        QCOMPARE(view->contentOffset().y(), 0.0);
        QCOMPARE(seen.last(), 0.0);

        // A drag that ends inside the range does not decelerate.
        view->drag(QPointF(0, -120));
        view->endDrag();
        QCOMPARE(endDragging.at(1).at(0).toBool(), false);
        QCOMPARE(endDecelerating.count(), 1);
        QCOMPARE(view->contentOffset().y(), 120.0);
    }

    void pagedSwipeEndsOnPageBoundary_data() {
        QTest::addColumn<int>("startPage");
        QTest::addColumn<qreal>("fingerDx");
        QTest::addColumn<qreal>("velocity");
        QTest::addColumn<int>("endPage");
        QTest::newRow("short drag springs back") << 0 << -100.0 << 0.0 << 0;
        QTest::newRow("past the middle") << 0 << -200.0 << 0.0 << 1;
        QTest::newRow("flick to next") << 1 << -40.0 << -500.0 << 2;
        QTest::newRow("flick back") << 1 << 40.0 << 500.0 << 0;
        QTest::newRow("flick past the last page") << 2 << -40.0 << -500.0 << 2;
        QTest::newRow("flick before the first page") << 0 << 60.0 << 500.0 << 0;
    }
    void pagedSwipeEndsOnPageBoundary() {
        QFETCH(int, startPage);
        QFETCH(qreal, fingerDx);
        QFETCH(qreal, velocity);
        QFETCH(int, endPage);
        auto view = makeView(QSizeF(960, 480));
        view->setPagingEnabled(true);
        view->setContentOffset(QPointF(startPage * 320, 0));
        QSignalSpy endDecelerating(view.get(), &ScrollView::didEndDecelerating);
        view->drag(QPointF(fingerDx, 0));
        view->endDrag(QPointF(velocity, 0));
        QCOMPARE(view->contentOffset(), QPointF(endPage * 320, 0));
        QCOMPARE(endDecelerating.count(), 1);
    }

    void zoomClampsAndTargetsRect() {
        auto view = makeView(QSizeF());
        auto* photo = new QWidget(view->contentView());
        photo->resize(200, 100);
        view->setZoomView(photo);
        view->setMinimumZoomScale(1);
        view->setMaximumZoomScale(4);
        QSignalSpy zoomed(view.get(), &ScrollView::didZoom);
        view->setZoomScale(10);
        QCOMPARE(view->zoomScale(), 4.0);
        QCOMPARE(photo->size(), QSize(800, 400));
        QCOMPARE(view->contentSize(), QSizeF(800, 400));
        QCOMPARE(zoomed.count(), 1);
        view->setZoomScale(1);
        view->zoomToRect(QRectF(100, 25, 40, 50));
        // 320/40 and 480/50 both exceed the maximum: scale 4, the rect's centre (120, 50) × 4
        // centred horizontally, vertically clamped to the top.
        QCOMPARE(view->zoomScale(), 4.0);
        QCOMPARE(view->contentOffset(), QPointF(480 - 160, 0));
    }

    void refreshTriggersOnlyPastThreshold_data() {
        QTest::addColumn<qreal>("pull");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("short pull") << 40.0 << false;
        QTest::newRow("exactly the threshold") << 60.0 << true;
        QTest::newRow("long pull") << 90.0 << true;
    }
    void refreshTriggersOnlyPastThreshold() {
        QFETCH(qreal, pull);
        QFETCH(bool, refreshes);
        auto view = makeView();
        auto* refresh = new RefreshControl(view.get());
        QSignalSpy requested(refresh, &RefreshControl::refreshRequested);
        view->drag(QPointF(0, pull));
        QCOMPARE(refresh->pullAlpha(), std::min(1.0, pull / 60.0));
        QCOMPARE(requested.count(), 0); // nothing before the finger lets go
        view->endDrag();
        QCOMPARE(requested.count(), refreshes ? 1 : 0);
        QCOMPARE(refresh->isRefreshing(), refreshes);
        // While refreshing the control's space stays open above the content.
        QCOMPARE(view->contentOffset().y(), refreshes ? -60.0 : 0.0);
        QCOMPARE(refresh->pullAlpha(), refreshes ? 1.0 : 0.0);
    }

    void refreshEndsAndDoesNotRetriggerWhileRunning() {
        auto view = makeView();
        auto* refresh = new RefreshControl(view.get());
        QSignalSpy requested(refresh, &RefreshControl::refreshRequested);
        view->drag(QPointF(0, 80));
        view->endDrag();
        QCOMPARE(requested.count(), 1);
        view->drag(QPointF(0, 80));
        view->endDrag();
        QCOMPARE(requested.count(), 1);
        refresh->endRefreshing();
        QVERIFY(!refresh->isRefreshing());
        QCOMPARE(view->contentOffset().y(), 0.0);
        QCOMPARE(view->adjustedContentInset().top(), 0.0);
        QCOMPARE(refresh->pullAlpha(), 0.0);
        // Starting in code shows the state without asking for data.
        refresh->beginRefreshing();
        QVERIFY(refresh->isRefreshing());
        QCOMPARE(requested.count(), 1);
    }

    // A screen sets its own inset while a refresh runs (floating buttons shown again by the
    // pull, a bar laid out anew): the control's space stays open above the content, and when
    // the refresh ends the content rests at the screen's inset, not above or below it.
    void theScreensInsetLeavesTheRefreshSpaceAlone_data() {
        QTest::addColumn<QMarginsF>("screenInset");
        QTest::addColumn<bool>("beforeTheSettle"); // set inside the refresh request, else after
        QTest::newRow("bottom room set from the request") << QMarginsF(0, 0, 0, 80) << true;
        QTest::newRow("bottom room set while loading") << QMarginsF(0, 0, 0, 80) << false;
        QTest::newRow("top room set while loading") << QMarginsF(0, 44, 0, 0) << false;
    }
    void theScreensInsetLeavesTheRefreshSpaceAlone() {
        QFETCH(QMarginsF, screenInset);
        QFETCH(bool, beforeTheSettle);
        auto view = makeView();
        auto* refresh = new RefreshControl(view.get());
        if (beforeTheSettle)
            connect(refresh, &RefreshControl::refreshRequested, view.get(),
                    [&view, screenInset] { view->setContentInset(screenInset); });
        view->drag(QPointF(0, 90));
        view->endDrag();
        if (!beforeTheSettle)
            view->setContentInset(screenInset);
        QVERIFY(refresh->isRefreshing());
        QCOMPARE(view->contentInset(), screenInset);
        QCOMPARE(view->refreshInset(), 60.0);
        QCOMPARE(view->adjustedContentInset().top(), screenInset.top() + 60);
        if (beforeTheSettle)
            QCOMPARE(view->contentOffset().y(), -(screenInset.top() + 60));
        QCOMPARE(refresh->pullAlpha(), 1.0);

        refresh->endRefreshing();
        QCOMPARE(view->contentInset(), screenInset);
        QCOMPARE(view->adjustedContentInset(), screenInset);
        QCOMPARE(view->contentOffset().y(), -screenInset.top());
        QCOMPARE(refresh->pullDistance(), 0.0);
        QCOMPARE(refresh->pullAlpha(), 0.0);
        // The range is the screen's again: the content scrolls to its end above the bottom room.
        QCOMPARE(view->maximumContentOffset().y(), 1440 + screenInset.bottom() - 480);
    }

    // A press on a control moves the list once it moves past the drag distance, the same as a
    // press on the list's own content, and the control fires nothing and is left unpressed (and
    // takes its next tap). A list inside the list keeps the drags of its own direction and
    // leaves the others to the list around it.
    void aDragFromAControlIsTheLists_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<qreal>("listY"); // the list's offset once it has settled
        QTest::addColumn<qreal>("stripX");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<int>("clicks"); // of the button pressed
        QTest::newRow("a tap on a button") << "button" << QPoint() << 0.0 << 0.0 << 0 << 1;
        QTest::newRow("pushed up from a button")
            << "button" << QPoint(0, -150) << 150.0 << 0.0 << 0 << 0;
        QTest::newRow("pulled down from a button")
            << "button" << QPoint(0, 100) << -60.0 << 0.0 << 1 << 0;
        QTest::newRow("pulled a little from a button")
            << "button" << QPoint(0, 30) << 0.0 << 0.0 << 0 << 0;
        QTest::newRow("sideways from a button")
            << "button" << QPoint(-80, 6) << 0.0 << 0.0 << 0 << 0;
        QTest::newRow("pulled down from the strip")
            << "strip" << QPoint(0, 100) << -60.0 << 0.0 << 1 << 0;
        QTest::newRow("sideways on the strip")
            << "strip" << QPoint(-120, 0) << 0.0 << 120.0 << 0 << 0;
        QTest::newRow("a tap on the strip's button")
            << "stripButton" << QPoint() << 0.0 << 0.0 << 0 << 1;
        QTest::newRow("pulled down from the strip's button")
            << "stripButton" << QPoint(0, 100) << -60.0 << 0.0 << 1 << 0;
        QTest::newRow("sideways from the strip's button")
            << "stripButton" << QPoint(-120, 0) << 0.0 << 120.0 << 0 << 0;
    }
    void aDragFromAControlIsTheLists() {
        QFETCH(QString, from);
        QFETCH(QPoint, by);
        QFETCH(qreal, listY);
        QFETCH(qreal, stripX);
        QFETCH(int, refreshes);
        QFETCH(int, clicks);
        Shown shown = showList();
        QVERIFY(shown.list);
        QSignalSpy requested(shown.refresh, &RefreshControl::refreshRequested);
        Button* button = from == "stripButton" ? shown.stripButton : shown.button;
        int clicked = 0;
        button->addTouchUpInside([&clicked] { ++clicked; });
        // The strip is pressed beside its button.
        const QPoint start =
            from == "strip" ? shown.at(shown.strip) + QPoint(60, 0) : shown.at(button);
        pressAndMove(shown.window(), start, by);
        // Once the press is the list's, the button shows no press.
        QCOMPARE(button->isDown(), by.isNull());
        QTest::mouseRelease(shown.window(), Qt::LeftButton, Qt::NoModifier, start + by);
        QCOMPARE(requested.count(), refreshes);
        QCOMPARE(clicked, clicks);
        QVERIFY(!button->isDown());
        QVERIFY(!shown.list->isDragging() && !shown.strip->isDragging());
        QCOMPARE(shown.list->contentOffset(), QPointF(0, listY));
        QCOMPARE(shown.strip->contentOffset(), QPointF(stripX, 0));
        // Nothing of the press stays: the button takes the next tap.
        if (refreshes)
            shown.refresh->endRefreshing();
        shown.list->setContentOffset(QPointF());
        shown.strip->setContentOffset(QPointF());
        QTest::mouseClick(shown.window(), Qt::LeftButton, Qt::NoModifier, shown.at(button));
        QCOMPARE(clicked, clicks + 1);
    }

    // A click whose hand wobbled is still a click: a press on a button inside a list stays the
    // button's until it has moved as far as the drag distance, as on a plain page, where the
    // button fires wherever inside it the press ends.
    void aClickThatBarelyMovesFires_data() {
        QTest::addColumn<bool>("inList");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<bool>("fires");
        const int d = TouchRouter::dragDistance();
        QVERIFY(d >= 5); // the rows below need room under it
        const struct {
            const char* name;
            QPoint by;
            bool under;
        } moves[] = {
            {"2 px each way", QPoint(2, 2), true},
            {"4 px one way", QPoint(0, 4), true},
            {"3 px up and back", QPoint(-3, -3), true},
            {"a pixel short of the distance", QPoint(d - 1, 0), true},
            {"the distance down", QPoint(0, d), false},
            {"the distance, half each way", QPoint(d / 2, -(d - d / 2)), false},
        };
        for (const auto& move : moves) {
            QTest::addRow("in a list, %s", move.name) << true << move.by << move.under;
            QTest::addRow("on a plain page, %s", move.name) << false << move.by << true;
        }
    }
    void aClickThatBarelyMovesFires() {
        QFETCH(bool, inList);
        QFETCH(QPoint, by);
        QFETCH(bool, fires);
        Shown shown;
        QWidget page;
        Button* button = nullptr;
        QWindow* window = nullptr;
        if (inList) {
            shown = showList();
            QVERIFY(shown.list);
            button = shown.button;
            window = shown.window();
        } else {
            page.resize(320, 480);
            button = new Button(&page);
            button->setGeometry(20, 100, 120, 60);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            page.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&page));
            window = page.windowHandle();
        }
        int clicked = 0;
        button->addTouchUpInside([&clicked] { ++clicked; });
        std::optional<QSignalSpy> dragged;
        if (inList)
            dragged.emplace(shown.list.get(), &ScrollView::willBeginDragging);
        const QPoint start = button->mapTo(button->window(), button->rect().center());
        pressAndMove(window, start, by);
        QCOMPARE(button->isDown(), fires);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + by);
        QCOMPARE(clicked, fires ? 1 : 0);
        // The list drags exactly when the button lets the press go.
        if (dragged) {
            QCOMPARE(dragged->count(), fires ? 0 : 1);
            QVERIFY(!shown.list->isDragging());
        }
    }

    // A drag ends however its press ends, and the list refreshes when pulled past the threshold
    // and springs back otherwise: let go inside the window or below it, the widget pressed
    // hidden meanwhile (a cell scrolled away), the mouse taken by another widget, the window no
    // longer active, the list hidden. The last three end the drag before any release.
    void aDragEndsHoweverThePressEnds_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("pull");
        for (const char* end : {"let go inside", "let go below the window", "the cell hidden",
                                "the cell hidden below the window", "the mouse taken",
                                "the window deactivated", "the list hidden"}) {
            QTest::addRow("%s, past the threshold", end) << QString(end) << 100;
            QTest::addRow("%s, short of it", end) << QString(end) << 30;
        }
    }
    void aDragEndsHoweverThePressEnds() {
        QFETCH(QString, end);
        QFETCH(int, pull);
        Shown shown = showList();
        QVERIFY(shown.list);
        ScrollView* list = shown.list.get();
        QSignalSpy requested(shown.refresh, &RefreshControl::refreshRequested);
        // Let go below the window, the finger goes down on a cell near the list's bottom.
        const bool below = end.endsWith("below the window");
        if (below)
            shown.cell->move(shown.cell->x(), list->height() - pull / 2 - shown.cell->height() / 2);
        const QPoint start = shown.at(shown.cell);
        const QPoint at = start + QPoint(0, pull);
        pressAndMove(shown.window(), start, QPoint(0, pull));
        QVERIFY(list->isDragging());
        QWidget other;
        auto* taker = new QWidget(list);
        taker->show();
        if (end.startsWith("the cell hidden")) {
            shown.cell->hide();
        } else if (end == "the mouse taken") {
            taker->grabMouse();
            moveTo(shown.window(), at + QPoint(0, 1));
        } else if (end == "the window deactivated") {
            other.resize(100, 100);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (end == "the list hidden") {
            list->hide();
        }
        const bool pastIt = pull >= RefreshControl::DefaultThreshold;
        const auto ended = [&] {
            return !list->isDragging() && requested.count() == (pastIt ? 1 : 0) &&
                   list->contentOffset() == QPointF(0, pastIt ? -60 : 0);
        };
        if (end != "let go inside" && !below && !end.startsWith("the cell hidden"))
            QVERIFY(ended());
        taker->releaseMouse();
        QTest::mouseRelease(shown.window(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(ended());
    }
};

QTEST_MAIN(ScrollViewTest)
#include "tst_scrollview.moc"
