#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"

#include <QSignalSpy>
#include <QTest>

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

private Q_SLOTS:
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
};

QTEST_MAIN(ScrollViewTest)
#include "tst_scrollview.moc"
