/*
 * Tests the full-screen picture viewer: how pictures of each shape are fitted and zoomed, taps,
 * double taps and long presses, closing, and saving to the photo album. Each case gets a fresh
 * environment, zero-length animations, manual timers that the test fires itself, a 320×568 screen
 * and an album with access granted. cleanup dismisses popups and runs deferred deletions before
 * undoing all of this.
 */
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ManualTimer.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TouchRouter.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/TestEnvironment.h"
#include "widgets/ZVCheckBigImageView.h"

#include <QCursor>
#include <QDir>
#include <QTest>
#include <QWindow>

namespace {
// A solid-colour bitmap; only its width and height matter to the checks.
Image picture(int width, int height) {
    QImage bitmap(width, height, QImage::Format_ARGB32);
    bitmap.fill(QColor(200, 120, 40));
    return Image(bitmap);
}

void settle() {
    QCoreApplication::processEvents();
    // Runs pending deleteLater() calls, which the closing tests then observe through a QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Tells the long-press timer from the double-tap wait by interval alone; nullptr when none with
// that interval runs.
ManualTimer* activeTimer(int interval) {
    for (ManualTimer* timer : ManualTimer::active()) {
        if (timer->interval() == interval)
            return timer;
    }
    return nullptr;
}
} // namespace

class BigImageViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_env = std::make_unique<TestEnvironment>();
        Animation::setDurationFactor(0);
        // With the manual factory no timer fires by itself; each case fires the one activeTimer()
        // finds.
        Timer::setFactory(ManualTimer::factory());
        // Matches the 320×568 frame every viewer here is built with.
        ScreenMetrics::setSize(QSizeF(320, 568));
        PhotoAlbum::setDirectory(QString());
        PhotoAlbum::setAccessDenied(false);
    }
    void cleanup() {
        UiTestHooks::dismissAllPopups();
        settle();
        Timer::setFactory({});
        ScreenMetrics::reset();
        PhotoAlbum::setAccessDenied(false);
        // The environment goes last, after the popups and deferred deletions that may still reach
        // it.
        m_env.reset();
    }

    void fitsThePicture_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<qreal>("maximumZoom");
        QTest::addColumn<qreal>("offsetY");
        // 640×480 scaled by 0.5 to fit 320 wide gives 320×240, centred at y = (568−240)/2 = 164.
        QTest::newRow("wider than the screen: to its width, centred")
            << QSize(640, 480) << QRectF(0, 164, 320, 240) << 3.0 << 0.0;
        // 100×100 keeps its size: x = (320−100)/2 = 110, y = (568−100)/2 = 234.
        QTest::newRow("smaller than the screen: natural size, centred")
            << QSize(100, 100) << QRectF(110, 234, 100, 100) << 3.0 << 0.0;
        // 400×1000 scaled to 320 wide becomes 320×800, taller than 568, so it starts at y 0.
        QTest::newRow("tall and wide: to the screen's width, from the top")
            << QSize(400, 1000) << QRectF(0, 0, 320, 800) << 3.0 << 0.0;
        // 200×500 fits both ways: x = (320−200)/2 = 60, y = (568−500)/2 = 34.
        QTest::newRow("tall and narrow: natural size, centred")
            << QSize(200, 500) << QRectF(60, 34, 200, 500) << 3.0 << 0.0;
        // 300×1200 is narrower than 320 and keeps its size, so x = 10; being taller than the
        // screen, it starts at the top.
        QTest::newRow("tall, narrow, longer than the screen: natural size from the top")
            << QSize(300, 1200) << QRectF(10, 0, 300, 1200) << 3.0 << 0.0;
        // 1200×400 fitted to 320 wide is 320×106.67, centred at 284 − 53.33. The largest zoom
        // becomes 568/106.67 ≈ 5.33, above the usual 3, so the picture can fill the height.
        QTest::newRow("very wide: zooms until it fills the height")
            << QSize(1200, 400) << QRectF(0, 568 / 2.0 - 320 / 6.0, 320, 320 / 3.0)
            << 568 / (320 / 3.0) << 0.0;
        // 400×780 scaled to 320 wide would be taller than 568, so it is scaled to 568 high
        // instead: the width becomes about 291.3 and x about 14.4.
        QTest::newRow("higher than the screen once fitted: to its height")
            << QSize(400, 780) << QRectF((320 - 400 * 568 / 780.0) / 2, 0, 400 * 568 / 780.0, 568)
            << 3.0 << 0.0;
    }
    void fitsThePicture() {
        QFETCH(QSize, size);
        QFETCH(QRectF, frame);
        QFETCH(qreal, maximumZoom);
        QFETCH(qreal, offsetY);
        ZVCheckBigImageView viewer(QRectF(0, 0, 320, 568));
        viewer.setPropImage(picture(size.width(), size.height()));
        const QRectF shown = ViewGeometry::frame(viewer.imageView());
        // Compared within 0.01 because fitted sizes come from divisions; the message prints the
        // frame actually shown.
        QVERIFY2(qAbs(shown.x() - frame.x()) < 0.01 && qAbs(shown.y() - frame.y()) < 0.01 &&
                     qAbs(shown.width() - frame.width()) < 0.01 &&
                     qAbs(shown.height() - frame.height()) < 0.01,
                 qPrintable(QStringLiteral("shown %1,%2 %3x%4")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())));
        QVERIFY(qAbs(viewer.maximumZoomScale() - maximumZoom) < 0.01);
        QCOMPARE(viewer.zoomScale(), 1.0);
        QCOMPARE(viewer.contentOffset().y(), offsetY);
    }

    void doubleTapZoomsInThenOut() {
        ZVCheckBigImageView viewer(QRectF(0, 0, 320, 568));
        viewer.setPropImage(picture(640, 480));
        // A tap at the centre zooms from 1 to this picture's maximum of 3; the second tap,
        // anywhere, zooms back to 1 and the picture is centred again at y 164.
        viewer.zoomInOrOut(QPointF(160, 284));
        QCOMPARE(viewer.zoomScale(), 3.0);
        // Zoomed larger than the viewer, the picture starts at the content's origin.
        QCOMPARE(ViewGeometry::frame(viewer.imageView()).topLeft(), QPointF(0, 0));
        viewer.zoomInOrOut(QPointF(10, 10));
        QCOMPARE(viewer.zoomScale(), 1.0);
        QCOMPARE(ViewGeometry::frame(viewer.imageView()).topLeft(), QPointF(0, 164));
    }

    void gestures() {
        // Made with new because a closing viewer goes away by itself, which the QPointer shows.
        auto* viewer = new ZVCheckBigImageView(QRectF(0, 0, 320, 568));
        QPointer<ZVCheckBigImageView> alive(viewer);
        viewer->setPropImage(picture(640, 480));

        // A long press offers saving; letting go afterwards is no tap.
        QTest::mousePress(viewer, Qt::LeftButton, {}, QPoint(100, 300));
        // Firing the LongPressMs timer by hand plays the part of holding the finger.
        ManualTimer* longPress = activeTimer(ZVCheckBigImageView::LongPressMs);
        QVERIFY(longPress);
        longPress->fire();
        QTest::mouseRelease(viewer, Qt::LeftButton, {}, QPoint(100, 300));
        QCOMPARE(UiTestHooks::visiblePopups().size(), 1);
        // Releasing after the sheet opened starts no double-tap wait, so that release cannot close
        // the viewer.
        QVERIFY(!activeTimer(QApplication::doubleClickInterval()));
        QVERIFY(UiTestHooks::tapPopupButton("取消"));

        // A double tap zooms and cancels the pending single tap.
        QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(160, 284));
        // A first click only starts a wait of doubleClickInterval; the viewer cannot act until it
        // knows whether a second click comes.
        QVERIFY(activeTimer(QApplication::doubleClickInterval()));
        QTest::mouseDClick(viewer, Qt::LeftButton, {}, QPoint(160, 284));
        QCOMPARE(viewer->zoomScale(), 3.0);
        QVERIFY(!activeTimer(QApplication::doubleClickInterval()));

        // A single tap closes once no second tap followed: the viewer fades and goes away.
        QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(160, 284));
        // Ending the wait with no second tap starts the close, and alpha is already 0 because
        // animations have zero length.
        activeTimer(QApplication::doubleClickInterval())->fire();
        QVERIFY(viewer->isClosing());
        QCOMPARE(ViewGeometry::alpha(viewer), 0.0);
        settle();
        settle();
        QVERIFY(alive.isNull());
    }

    // A finger held on the picture offers saving though the hand wobbled a few pixels; one that
    // moved as far as the drag distance pans instead, as a click in a list does.
    void aLongPressSurvivesAWobble_data() {
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<bool>("offers");
        // The rows are derived from the router's own drag distance, so they hold whatever that
        // distance is on the platform.
        const int d = TouchRouter::dragDistance();
        QVERIFY(d >= 5); // the rows below need room under it
        QTest::newRow("held still") << QPoint() << true;
        QTest::newRow("3 px each way") << QPoint(3, -3) << true;
        // d − 1 along one axis is still under the distance; d sideways reaches it and cancels the
        // long press.
        QTest::newRow("a pixel short of the distance") << QPoint(0, d - 1) << true;
        QTest::newRow("the distance sideways") << QPoint(-d, 0) << false;
        QTest::newRow("well past it") << QPoint(40, 40) << false;
    }
    void aLongPressSurvivesAWobble() {
        QFETCH(QPoint, by);
        QFETCH(bool, offers);
        auto* viewer = new ZVCheckBigImageView(QRectF(0, 0, 320, 568));
        viewer->setPropImage(picture(640, 480));
        QVERIFY(Finger::place(viewer));
        QWindow* window = Application::shared()->window()->windowHandle();
        // Positions are mapped into the window because the events go through its QWindow rather
        // than to the viewer directly.
        const QPoint at = viewer->mapTo(viewer->window(), QPoint(100, 300));
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        // The pointer follows the hand, as on a display.
        for (int step = 1; step <= 5; ++step) {
            QTest::mouseMove(window, at + by * step / 5);
            QCursor::setPos(window->mapToGlobal(at + by * step / 5));
            QCoreApplication::processEvents();
        }
        ManualTimer* longPress = activeTimer(ZVCheckBigImageView::LongPressMs);
        // The timer still runs only where the finger stayed under the drag distance.
        QCOMPARE(bool(longPress), offers);
        if (longPress)
            longPress->fire();
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + by);
        QCOMPARE(UiTestHooks::visiblePopups().size(), offers ? 1 : 0);
        // Neither is a tap that closes the viewer.
        QVERIFY(!activeTimer(QApplication::doubleClickInterval()));
        // Taken out of the window before deletion, so the window keeps no view that is gone.
        Application::shared()->window()->setContentView(nullptr);
        delete viewer;
    }

    void failedLoadStopsTheSpinnerAndStillCloses() {
        LogCapture log;
        auto* viewer = new ZVCheckBigImageView(QRectF(0, 0, 320, 568));
        QPointer<ZVCheckBigImageView> alive(viewer);
        // A null image with a URL that leads nowhere, so the load fails.
        viewer->StartReviewImages(Image(), QUrl("file:///nowhere/picture.png"));
        settle();
        QVERIFY(!viewer->activityIndicator()->isAnimating());
        QVERIFY(viewer->imageView()->image().isNull());
        // Nothing shown: nothing to save.
        viewer->SaveImageToAlbum();
        QVERIFY(!UiTestHooks::isPopupVisible());
        viewer->CancelReviewImage();
        settle();
        settle();
        QVERIFY(alive.isNull());
        // The capture collects this line from the viewer's release across the whole case.
        QVERIFY(log.text().contains("页面释放了"));
    }

    void savesAgainAfterEachAnswer() {
        ZVCheckBigImageView viewer(QRectF(0, 0, 320, 568));
        viewer.setPropImage(picture(64, 48));
        for (int round = 1; round <= 2; ++round) {
            viewer.SaveImageToAlbum();
            // A second call while the sheet is open must not add another sheet.
            viewer.SaveImageToAlbum(); // a long press going on opens no second sheet
            QCOMPARE(UiTestHooks::visiblePopups().size(), 1);
            QCOMPARE(UiTestHooks::visiblePopups().first().buttonTitles,
                     QStringList({"保存图片到相册", "取消"}));
            QVERIFY(UiTestHooks::tapPopupButton("保存图片到相册"));
            settle();
            const auto popups = UiTestHooks::visiblePopups();
            QCOMPARE(popups.size(), 1);
            QCOMPARE(popups.first().kind, UiTestHooks::Popup::Kind::Alert);
            QCOMPARE(popups.first().title, QString());
            QCOMPARE(popups.first().message, QString("已保存至照片库"));
            QCOMPARE(popups.first().buttonTitles, QStringList{"好的"});
            QVERIFY(UiTestHooks::tapPopupButton("好的"));
            settle();
            const QStringList files =
                QDir(PhotoAlbum::directory()).entryList(QDir::Files, QDir::Name);
            // One more file each round, so the second save writes a new file instead of replacing
            // the first.
            QCOMPARE(files.size(), round);
        }
        // The first file in the album is read back and must keep the picture's 64×48 size.
        const QImage saved(
            QDir(PhotoAlbum::directory())
                .filePath(QDir(PhotoAlbum::directory()).entryList(QDir::Files).first()));
        QCOMPARE(saved.size(), QSize(64, 48));
    }

    void deniedAlbumShowsTheBlockedAlert() {
        PhotoAlbum::setAccessDenied(true);
        ZVCheckBigImageView viewer(QRectF(0, 0, 320, 568));
        viewer.setPropImage(picture(64, 48));
        viewer.SaveImageToAlbum();
        // Index 0 is the sheet's save button; with access denied, the blocked alert appears
        // instead.
        QVERIFY(UiTestHooks::tapPopupButton(0));
        settle();
        const auto popups = UiTestHooks::visiblePopups();
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().title, QString("保存图片被阻止了"));
        QCOMPARE(popups.first().message,
                 QString("请到系统->“设置”->“隐私”->“照片”中开启“小苗圃”访问权限"));
        // Nothing may be written: the album folder is either absent or empty.
        QVERIFY(!QDir(PhotoAlbum::directory()).exists() || QDir(PhotoAlbum::directory()).isEmpty());
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_MAIN(BigImageViewTest)
#include "tst_bigimageview.moc"
