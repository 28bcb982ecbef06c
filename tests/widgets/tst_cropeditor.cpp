/*
 * Tests the photo crop editor in two layers. KJImageEditorGeometry does the arithmetic: it fits a
 * photo to the 375 × 667 screen, limits zoom, keeps the pan offset, and maps the frame to a cut
 * rectangle in photo pixels. On top of it sit the editor views. Those tests place a host through
 * Finger, tap the choose or cancel button, and record the delegate calls. They then check the
 * returned pixel size and scale, the handling of camera photos stored on their side, the editor's
 * deferred deletion, and the painted frame. cleanup resets ScreenMetrics and flushes deferred
 * deletes so no editor carries into the next test.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenMetrics.h"
#include "support/Finger.h"
#include "widgets/KJImageEditorGeometry.h"
#include "widgets/KJImageEditorView.h"
#include "widgets/KJPictureEditorScrollView.h"
#include "widgets/SPWImageEditorView.h"
#include "widgets/SPWUserAvatarEditorView.h"

#include <QPainter>
#include <QPointer>
#include <QTest>

namespace {
const QSizeF Phone(375, 667);
const QSizeF Square(375, 375);
// 375 points wide at 16:9: 375 × 9 / 16 = 210.9375.
const QSizeF Banner(375, 210.9375);

// A uniform grey picture at scale 1, for tests where only its dimensions matter.
Image plain(int width, int height, Image::Orientation orientation = Image::Orientation::Up) {
    QImage bitmap(width, height, QImage::Format_ARGB32);
    bitmap.fill(Qt::gray);
    return Image(bitmap, 1.0, orientation);
}

// An upright picture in three horizontal bands: red, green, blue from the top.
QImage bands(int width, int height) {
    QImage bitmap(width, height, QImage::Format_ARGB32);
    QPainter painter(&bitmap);
    // height / 3 rounds down, so the blue band absorbs any leftover rows. At 4032 rows each band
    // is exactly 1344 rows.
    const int third = height / 3;
    painter.fillRect(0, 0, width, third, Qt::red);
    painter.fillRect(0, third, width, third, Qt::green);
    painter.fillRect(0, 2 * third, width, height - 2 * third, Qt::blue);
    return bitmap;
}

// A phone-sized screen on the window for an editor to cover.
bool placeScreen(QWidget& host) {
    host.resize(Phone.toSize());
    // Returns whatever Finger::place reports, so callers can fail the test if the host could not
    // be put on screen.
    return Finger::place(&host);
}

bool near(qreal a, qreal b) {
    return std::abs(a - b) < 1e-6;
}

// Records every finished image and counts cancellations, so tests can check how many calls arrived
// and what they carried.
struct Recorder : QObject, KJImageEditorViewDelegate {
    QList<Image> finished;
    int cancelled = 0;
    void KJImageEditorFinishedEditingImage(const Image& image) override { finished << image; }
    void KJImageEditorCancelEditingImage() override { ++cancelled; }
};

// Answers only what it must.
struct ChoiceOnly : QObject, KJImageEditorViewDelegate {
    QList<Image> finished;
    void KJImageEditorFinishedEditingImage(const Image& image) override { finished << image; }
};
} // namespace

class CropEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        ScreenMetrics::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void cleanupTestCase() { Application::shared()->reset(); }

    void geometry_data() {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QSizeF>("crop");
        QTest::addColumn<QSizeF>("fitted");
        QTest::addColumn<qreal>("minZoom");
        QTest::addColumn<qreal>("maxZoom");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QRectF>("cut");

        // 3024 × 4032 fitted to the 375 width is 375 × 500, which already covers the square, so
        // the minimum zoom is 1. The 125 spare points centre to offset 62.5. At 3024 / 375 = 8.064
        // pixels per point, the cut starts at 62.5 × 8.064 = 504 and is 375 × 8.064 = 3024 pixels
        // square.
        QTest::newRow("portrait photo, square")
            << QSizeF(3024, 4032) << Square << QSizeF(375, 500) << 1.0 << 8.064 << QPointF(0, 62.5)
            << QRectF(0, 504, 3024, 3024);
        // Fitted to the width, a landscape photo is only 281.25 tall. Zoom 375 / 281.25 makes it
        // 500 × 375, whose spare 125 points centre to x 62.5. The maximum is 4032 / 375.
        QTest::newRow("landscape photo zooms to cover the square")
            << QSizeF(4032, 3024) << Square << QSizeF(375, 281.25) << 375 / 281.25 << 10.752
            << QPointF(62.5, 0) << QRectF(504, 0, 3024, 3024);
        QTest::newRow("small photo gets a little zoom room")
            << QSizeF(100, 100) << Square << QSizeF(375, 375) << 1.0 << 1.2 << QPointF(0, 0)
            << QRectF(0, 0, 100, 100);
        // Here the screen height limits the fit: 4000 tall fitted to 667 leaves 166.75 wide. Zoom
        // 375 / 166.75 fills the frame's width, and the offset centres the zoomed height in the
        // 375-point frame. The cut is the middle 1000 × 1000 of the photo.
        QTest::newRow("tall photo narrower than the frame")
            << QSizeF(1000, 4000) << Square << QSizeF(166.75, 667) << 375 / 166.75 << 4000 / 667.0
            << QPointF(0, (667 * 375 / 166.75 - 375) / 2)
            << QRectF(0, 0, 1000, 1000).translated(0, (4000 - 1000) / 2.0);
        // A banner frame on the same photo centres the 210.9375-point frame in 500 points: (500 −
        // 210.9375) / 2 = 144.53125. Times 8.064 that is row 1165.5, with a height of 1701.
        QTest::newRow("portrait photo, banner")
            << QSizeF(3024, 4032) << Banner << QSizeF(375, 500) << 1.0 << 8.064
            << QPointF(0, 144.53125) << QRectF(0, 1165.5, 3024, 1701);
    }
    void geometry() {
        QFETCH(QSizeF, image);
        QFETCH(QSizeF, crop);
        QFETCH(QSizeF, fitted);
        QFETCH(qreal, minZoom);
        QFETCH(qreal, maxZoom);
        QFETCH(QPointF, offset);
        QFETCH(QRectF, cut);
        const KJImageEditorGeometry g(Phone, image, crop);
        QVERIFY2(near(g.fittedSize().width(), fitted.width()) &&
                     near(g.fittedSize().height(), fitted.height()),
                 qPrintable(QStringLiteral("%1 x %2")
                                .arg(g.fittedSize().width())
                                .arg(g.fittedSize().height())));
        // QVERIFY2 is used instead of QCOMPARE so the failure message prints the computed value,
        // and near allows floating-point error up to 1e-6.
        QVERIFY2(near(g.minimumZoom(), minZoom), qPrintable(QString::number(g.minimumZoom())));
        QVERIFY2(near(g.maximumZoom(), maxZoom), qPrintable(QString::number(g.maximumZoom())));
        QVERIFY(near(g.zoom(), minZoom));
        QVERIFY2(near(g.offset().x(), offset.x()) && near(g.offset().y(), offset.y()),
                 qPrintable(QStringLiteral("%1, %2").arg(g.offset().x()).arg(g.offset().y())));
        const QRectF got = g.cutRect();
        QVERIFY2(near(got.x(), cut.x()) && near(got.y(), cut.y()) &&
                     near(got.width(), cut.width()) && near(got.height(), cut.height()),
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(got.x())
                                .arg(got.y())
                                .arg(got.width())
                                .arg(got.height())));
        // The frame is centred on the phone screen at (375 / 2, 667 / 2) whatever the photo or
        // frame shape.
        QCOMPARE(g.cropRect().center(), QPointF(187.5, 333.5));
    }

    void theBannerFrameIsSixteenByNine() {
        SPWImageEditorView editor(QRectF(QPointF(0, 0), Phone), plain(300, 400));
        QCOMPARE(editor.geometry().cropSize(), Banner);
        KJImageEditorView square(QRectF(QPointF(0, 0), Phone), plain(300, 400));
        QCOMPARE(square.geometry().cropSize(), Square);
        SPWUserAvatarEditorView avatar(QRectF(QPointF(0, 0), Phone), plain(300, 400));
        QCOMPARE(avatar.geometry().cropSize(), Square);
    }

    void panningPastTheEdgeSettlesBack() {
        KJImageEditorGeometry g(Phone, QSizeF(3024, 4032), Square);
        g.pan(QPointF(40, 100)); // pull the photo down and right, past its edges
        // pan subtracts the drag from the offset: (0, 62.5) − (40, 100) = (−40, −37.5). That is
        // outside the range, and nothing clamps it until clampOffset is called.
        QCOMPARE(g.offset(), QPointF(-40, -37.5));
        QVERIFY(!g.isOffsetInRange());
        g.clampOffset();
        QCOMPARE(g.offset(), QPointF(0, 0));
        g.pan(QPointF(0, -1000));
        g.clampOffset();
        // A 1000-point drag up clamps to 125 = 500 − 375, the last offset that keeps the photo
        // under the frame, which is row 125 × 8.064 = 1008.
        QCOMPARE(g.offset(), QPointF(0, 125));
        QCOMPARE(g.cutRect(), QRectF(0, 1008, 3024, 3024));
    }

    void zoomStaysInRangeAndKeepsTheFrameCentre() {
        KJImageEditorGeometry g(Phone, QSizeF(3024, 4032), Square);
        // At zoom 2 the photo is 750 × 1000. The centre point (187.5, 250) moves to (375, 500),
        // and subtracting half the frame gives (187.5, 312.5). At 3024 / 750 = 4.032 pixels per
        // point, the cut starts at (756, 1260) and is 1512 wide.
        g.setZoom(2);
        QCOMPARE(g.zoom(), 2.0);
        // The point under the frame's centre, (187.5, 250) at zoom 1, stays there.
        QCOMPARE(g.offset(), QPointF(187.5, 312.5));
        QCOMPARE(g.cutRect(), QRectF(756, 1260, 1512, 1512));
        // Zoom clamps to the maximum, 3024 / 375 = 8.064, where the 375-point frame covers 375
        // photo pixels.
        g.setZoom(100);
        QVERIFY(near(g.zoom(), 8.064));
        // At full detail one photo point shows per screen point.
        QVERIFY(near(g.cutRect().width(), 375));
        // Zoom clamps up to the minimum of 1, and the offset is brought back into range as well.
        g.setZoom(0.1);
        QCOMPARE(g.zoom(), 1.0);
        QVERIFY(g.isOffsetInRange());
    }

    void choosingReturnsTheFrameAtTwiceItsSize_data() {
        // The kind column picks the view: 0 for KJImageEditorView with its square frame, 1 for
        // SPWImageEditorView with its banner.
        QTest::addColumn<int>("kind"); // 0 square, 1 banner
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("portrait, square") << 0 << QSize(3024, 4032) << QSize(1500, 1500) << 2.0;
        QTest::newRow("landscape, square") << 0 << QSize(4032, 3024) << QSize(1500, 1500) << 2.0;
        QTest::newRow("small photo comes back as cut")
            << 0 << QSize(100, 100) << QSize(100, 100) << 1.0;
        // The banner's 375 × 210.9375 points doubled and at scale 2 is 1500 × 843.75 pixels, which
        // the row expects rounded to 844. The 100-pixel photo above comes back at its cut size and
        // scale 1, not enlarged.
        QTest::newRow("portrait, banner") << 1 << QSize(3024, 4032) << QSize(1500, 844) << 2.0;
    }
    void choosingReturnsTheFrameAtTwiceItsSize() {
        QFETCH(int, kind);
        QFETCH(QSize, photo);
        QFETCH(QSize, pixels);
        QFETCH(qreal, scale);
        QWidget host;
        Recorder recorder;
        const QRectF frame(QPointF(0, 0), Phone);
        const Image picture = plain(photo.width(), photo.height());
        // A QPointer turns null once the editor is deleted, which is how the test sees the editor
        // leave after the deferred delete.
        QPointer<KJImageEditorView> editor = kind == 0
                                                 ? new KJImageEditorView(frame, picture, &host)
                                                 : new SPWImageEditorView(frame, picture, &host);
        editor->setProDelegate(&recorder);
        QVERIFY(placeScreen(host));
        QVERIFY(Finger::tap(editor->chooseButton()));
        QCOMPARE(recorder.finished.size(), 1);
        QCOMPARE(recorder.cancelled, 0);
        const Image result = recorder.finished.first();
        QCOMPARE(result.pixelSize(), pixels);
        QCOMPARE(result.scale(), scale);
        // The editor leaves the screen with its choice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editor.isNull());
    }

    void aPhotoTakenUprightIsCutWhereItShows() {
        // Held upright, the camera stores the picture on its side and marks it "right".
        const QImage shown = bands(3024, 4032);
        // Rotating by −90 stores the bitmap 4032 wide and 3024 tall. Orientation Right makes size
        // and uprightBitmap report it as 3024 × 4032 with red at the top.
        const QImage stored = shown.transformed(QTransform().rotate(-90));
        const Image photo(stored, 1.0, Image::Orientation::Right);
        QCOMPARE(photo.size(), QSizeF(3024, 4032));
        QCOMPARE(photo.uprightBitmap().pixelColor(10, 10), QColor(Qt::red));

        // The cut rectangle is given in upright coordinates, and the cut image keeps the Right
        // orientation mark.
        const Image cut = KJImageEditorView::imageOfRect(QRectF(0, 504, 3024, 3024), photo);
        QCOMPARE(cut.orientation(), Image::Orientation::Right);
        QCOMPARE(cut.size(), QSizeF(3024, 3024));
        // The cut spans rows 504 to 3528 of the upright photo. Red ends at 1344, which is 840 rows
        // in, near row 417 of 1500. Green ends at 2688, near row 1083. So rows 100, 750 and 1400
        // fall in red, green and blue.
        const QImage upright = KJImageEditorView::imageWithImage(cut, Square * 2).uprightBitmap();
        QCOMPARE(upright.size(), QSize(1500, 1500));
        QCOMPARE(upright.pixelColor(750, 100), QColor(Qt::red));
        QCOMPARE(upright.pixelColor(750, 750), QColor(Qt::green));
        QCOMPARE(upright.pixelColor(750, 1400), QColor(Qt::blue));
    }

    void choosingWhileThePhotoMovesTakesASettledCut() {
        QWidget host;
        Recorder recorder;
        auto* editor =
            new KJImageEditorView(QRectF(QPointF(0, 0), Phone), Image(bands(3024, 4032)), &host);
        editor->setProDelegate(&recorder);
        QVERIFY(placeScreen(host));
        editor->scrollView()->drag(QPointF(0, 200)); // pulled down past the top
        // The tap comes while the drag is still in progress, so the choice must first settle the
        // offset back into range.
        QVERIFY(editor->scrollView()->isDragging());
        QVERIFY(Finger::tap(editor->chooseButton()));
        QCOMPARE(recorder.finished.size(), 1);
        // Settled at the top: the frame shows rows 0 to 3024, so red turns green at row 1344 of
        // the photo, two ninths down the result (from the middle it would be at a quarter).
        const QImage upright = recorder.finished.first().uprightBitmap();
        QCOMPARE(upright.size(), QSize(1500, 1500));
        QCOMPARE(upright.pixelColor(750, 600), QColor(Qt::red));
        QCOMPARE(upright.pixelColor(750, 700), QColor(Qt::green));
        QCOMPARE(upright.pixelColor(750, 1495), QColor(Qt::blue));
    }

    void cancelling_data() {
        // Selects which delegate the editor gets: the Recorder that counts cancellations, or
        // ChoiceOnly, which does not override the cancel call.
        QTest::addColumn<bool>("answersCancel");
        QTest::newRow("delegate answers cancel") << true;
        QTest::newRow("delegate answers only the choice") << false;
    }
    void cancelling() {
        QFETCH(bool, answersCancel);
        QWidget host;
        Recorder recorder;
        ChoiceOnly choiceOnly;
        QPointer<KJImageEditorView> editor =
            new KJImageEditorView(QRectF(QPointF(0, 0), Phone), plain(300, 400), &host);
        if (answersCancel)
            editor->setProDelegate(&recorder);
        else
            editor->setProDelegate(&choiceOnly);
        QVERIFY(placeScreen(host));
        QVERIFY(Finger::tap(editor->cancelButton()));
        // With ChoiceOnly installed, the recorder is never the delegate, so its count stays 0.
        // Neither delegate may receive a finished image, and the editor must still close.
        QCOMPARE(recorder.cancelled, answersCancel ? 1 : 0);
        QVERIFY(recorder.finished.isEmpty());
        QVERIFY(choiceOnly.finished.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editor.isNull());
    }

    void aDelegateThatWentAwayIsNotCalled() {
        QWidget host;
        QPointer<KJImageEditorView> editor =
            new KJImageEditorView(QRectF(QPointF(0, 0), Phone), plain(300, 400), &host);
        {
            // The recorder is destroyed at the end of this block, after which proDelegate must
            // read as null.
            Recorder gone;
            editor->setProDelegate(&gone);
        }
        QVERIFY(!editor->proDelegate());
        QVERIFY(placeScreen(host));
        // Choosing with no delegate left still has to close the editor.
        QVERIFY(Finger::tap(editor->chooseButton())); // must not reach the destroyed delegate
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editor.isNull());
    }

    void drawsThePhotoUnderABorderedFrame() {
        QWidget host;
        host.resize(Phone.toSize());
        auto* editor =
            new KJImageEditorView(QRectF(QPointF(0, 0), Phone), Image(bands(3024, 4032)), &host);
        editor->show();
        const QImage shot = editor->grab().toImage();
        // If SPW_SNAPSHOT_DIR is set and not empty, the grabbed image is also saved there for
        // inspection.
        if (const QByteArray dir = qgetenv("SPW_SNAPSHOT_DIR"); !dir.isEmpty())
            shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/crop_editor.png"));
        // grab yields device pixels, so point coordinates are multiplied by the pixel ratio before
        // sampling.
        const qreal dpr = shot.devicePixelRatio();
        auto at = [&](qreal x, qreal y) { return shot.pixelColor(int(x * dpr), int(y * dpr)); };
        // The frame's border, its inside (green band) and the black beside the photo's top.
        QCOMPARE(at(187, 146.5), QColor(77, 201, 227));
        QCOMPARE(at(187, 333), QColor(Qt::green));
        QCOMPARE(at(187, 40), QColor(Qt::black));
        QCOMPARE(at(187, 100), QColor(Qt::red));
    }
};

QTEST_MAIN(CropEditorTest)
#include "tst_cropeditor.moc"
