/*
 * Tests the image helpers that fill, cut, rotate, size, shrink to a memory budget, split and pad
 * pictures. Two builders make known pictures: coordinates stores each pixel's x and y in its red
 * and green values, so a cut shows where it came from, and bands lays out three colour stripes, so
 * a scaled fill shows which part was kept. Several tests set ScreenMetrics to check that results
 * take on the screen scale, and cleanup resets it after each test so later tests start from the
 * default. Orientation cases check that cuts and fills follow how a picture is displayed, not how
 * its pixels are stored.
 */
#include "platform/ui/ScreenMetrics.h"
#include "widgets/Cut.h"
#include "widgets/Resize.h"
#include "widgets/Rotate.h"
#include "widgets/SplitImageIntoTwoParts.h"

#include <QTest>

namespace {
// Each pixel's red value is its x, its green value its y (mod 256), so a cut tells where it came
// from.
Image coordinates(int width, int height, Image::Orientation orientation = Image::Orientation::Up) {
    // The picture is ARGB32 at scale 1.0, so pixel and point sizes match unless a helper rescales.
    QImage bitmap(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    return Image(bitmap, 1.0, orientation);
}

// Three vertical bands: red, green, blue; green runs a little past the middle square.
Image bands(int width, int height) {
    // For width 100, columns 0–19 are red, 20–79 green and 80–99 blue.
    QImage bitmap(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y,
                            x < width / 5       ? qRgb(255, 0, 0)
                            : x < width * 4 / 5 ? qRgb(0, 255, 0)
                                                : qRgb(0, 0, 255));
    return Image(bitmap);
}
} // namespace

class ImageCategoriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Resets the scale that cuts, tornInTwo and pictureOnAnEmptyCanvas set, so it cannot leak into
    // the next test.
    void cleanup() { ScreenMetrics::reset(); }

    // Covering 300 × 300 from 100 × 50 takes factor 6, giving 600 × 300. Keeping the middle 300
    // columns keeps source x 25 to 75, all inside the green band 20 to 79, so both opposite
    // corners are green.
    void scaledFillShowsTheEnlargedMiddle() {
        const Image result = clipImageWithScaleWithsize(bands(100, 50), QSizeF(300, 300));
        QCOMPARE(result.pixelSize(), QSize(300, 300));
        QCOMPARE(result.scale(), 1.0);
        QCOMPARE(QColor(result.bitmap().pixel(2, 2)), QColor(0, 255, 0));
        QCOMPARE(QColor(result.bitmap().pixel(297, 297)), QColor(0, 255, 0));
    }

    // Orientation Right turns the 40 × 20 store into a 20 × 40 upright picture whose top rows come
    // from the 10 red stored columns. The result must be stored upright, red near its top and blue
    // near its bottom.
    void scaledFillIsUpright() {
        // Stored sideways with its top on the left, as a camera held upright records it.
        QImage stored(40, 20, QImage::Format_ARGB32);
        stored.fill(Qt::blue);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x)
                stored.setPixel(x, y, qRgb(255, 0, 0));
        const Image result = clipImageWithScaleWithsize(
            Image(stored, 1.0, Image::Orientation::Right), QSizeF(20, 40));
        QCOMPARE(result.orientation(), Image::Orientation::Up);
        QCOMPARE(QColor(result.bitmap().pixel(10, 2)), QColor(Qt::red));
        QCOMPARE(QColor(result.bitmap().pixel(10, 37)), QColor(Qt::blue));
    }

    // Worked cuts: the square of 300 × 400 starts at y (400 − 300) / 2 = 50. A 3:4 cut of height
    // 300 is 225 wide, centred at x 87.5, and widened to 87 through 313, which makes it 226 wide.
    void cuts_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("operation"); // 0 biggest square, 1 3:4 from the top
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QSize>("cutSize");
        QTest::newRow("square of a portrait picture")
            << QSize(300, 400) << 0 << QPoint(0, 50) << QSize(300, 300);
        QTest::newRow("square of a landscape picture")
            << QSize(400, 300) << 0 << QPoint(50, 0) << QSize(300, 300);
        // 87.5 widens outward to whole pixels.
        QTest::newRow("3:4 of a wide picture")
            << QSize(400, 300) << 1 << QPoint(87, 0) << QSize(226, 300);
        QTest::newRow("3:4 of a tall picture")
            << QSize(300, 600) << 1 << QPoint(0, 0) << QSize(300, 400);
    }
    void cuts() {
        QFETCH(QSize, size);
        QFETCH(int, operation);
        QFETCH(QPoint, origin);
        QFETCH(QSize, cutSize);
        // A screen scale of 2 must be carried into the cut's scale, while the pixel size stays the
        // source's pixels.
        ScreenMetrics::setScale(2);
        const Image source = coordinates(size.width(), size.height());
        const Image cut =
            operation == 0 ? clipImagefromBiggestSquare(source) : clipImageAs3to4FromTop(source);
        QCOMPARE(cut.pixelSize(), cutSize);
        QCOMPARE(cut.scale(), 2.0);
        // All origins here are below 256, so red and green give the source x and y without
        // wrapping.
        const QRgb first = cut.bitmap().pixel(0, 0);
        QCOMPARE(QPoint(qRed(first), qGreen(first)), origin);
    }

    void cutKeepsOnlyThePartInsideThePicture() {
        // The rectangle (60, 50, 100, 100) overlaps the 100 × 80 picture only in (60, 50, 40, 30).
        const Image cut = clipImageInRect(coordinates(100, 80), QRectF(60, 50, 100, 100));
        QCOMPARE(cut.pixelSize(), QSize(40, 30));
        // A rectangle wholly outside the picture gives a null image rather than an empty bitmap.
        QVERIFY(clipImageInRect(coordinates(100, 80), QRectF(200, 0, 10, 10)).isNull());
    }

    void cutOfAMirroredPictureFollowsItsDisplay() {
        // Mirrored left to right: the displayed left edge is the stored right edge.
        const Image mirrored = coordinates(100, 80, Image::Orientation::UpMirrored);
        const Image cut = clipImageInRect(mirrored, QRectF(0, 0, 10, 10));
        QCOMPARE(cut.pixelSize(), QSize(10, 10));
        // Displayed x 0 to 9 come from stored x 99 down to 90, so the upright bitmap starts with
        // red 99 and ends with red 90.
        const QImage shown = cut.uprightBitmap();
        QCOMPARE(qRed(shown.pixel(0, 0)), 99);
        QCOMPARE(qRed(shown.pixel(9, 0)), 90);
    }

    void rotationTables_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("clockwise");
        QTest::addColumn<int>("anticlockwise");
        QTest::addColumn<int>("index");
        // The expected values for orientation values 0 to 7, indexed by orientation.
        const int cw[] = {3, 2, 0, 1, 7, 6, 4, 5};
        const int acw[] = {2, 3, 1, 0, 6, 7, 5, 4};
        const int idx[] = {1, 3, 4, 2, 1, 3, 4, 2};
        for (int o = 0; o < 8; ++o)
            QTest::addRow("orientation %d", o) << o << cw[o] << acw[o] << idx[o];
    }
    void rotationTables() {
        QFETCH(int, orientation);
        QFETCH(int, clockwise);
        QFETCH(int, anticlockwise);
        QFETCH(int, index);
        const auto o = Image::Orientation(orientation);
        QCOMPARE(int(GetCW90DegreeOrienation(o)), clockwise);
        QCOMPARE(int(GetACW90DegreeOrienation(o)), anticlockwise);
        QCOMPARE(GetIndexFromImageOrientation(orientation), index);
        // Four quarter turns bring the picture back; a turn and its opposite cancel.
        Image image(QImage(4, 2, QImage::Format_ARGB32), 2.0, o);
        const Image turned = RotateCW90Degree(image);
        QCOMPARE(turned.scale(), 1.0);
        QCOMPARE(RotateACW90Degree(turned).orientation(), o);
        // Together with the turn above, these are four clockwise turns in all.
        QCOMPARE(RotateCW90Degree(RotateCW90Degree(RotateCW90Degree(turned))).orientation(), o);
    }

    // Value 8 is past the eight orientations tabled above.
    void indexOfAnUnknownOrientationIsZero() { QCOMPARE(GetIndexFromImageOrientation(8), 0); }

    void sizes() {
        // 400 × 300 fits 100 × 100 at factor 0.25, giving 100 × 75; the portrait case mirrors it.
        QCOMPARE(SizeThatAdaptImageInSize(coordinates(400, 300), QSizeF(100, 100)),
                 QSizeF(100, 75));
        QCOMPARE(SizeThatAdaptImageInSize(coordinates(300, 400), QSizeF(100, 100)),
                 QSizeF(75, 100));
    }

    void sizeBudgetHoldsTheArea() {
        // 2048 × 1024 four-byte pixels are 8 MB; a budget of 2 MB halves each side.
        const Image resized = resizedImageWithUncompressedSizeInMB(
            coordinates(2048, 1024), 2.0, Image::InterpolationQuality::Default);
        // At 1024 × 512 the picture takes 1024 × 512 × 4 = 2,097,152 bytes, exactly the budget, so
        // the check below passes at equality.
        QCOMPARE(resized.pixelSize(), QSize(1024, 512));
        // The product is taken in qint64 so that larger sizes cannot overflow int.
        QVERIFY(qint64(resized.pixelSize().width()) * resized.pixelSize().height() * 4 <=
                2 * 1024 * 1024);
    }

    void tornInTwo() {
        ScreenMetrics::setScale(2);
        QImage bitmap(100, 60, QImage::Format_ARGB32);
        bitmap.fill(Qt::red);
        const QList<Image> parts = splitImageIntoTwoParts(Image(bitmap));
        QCOMPARE(parts.size(), 2);
        for (const Image& part : parts) {
            // Each part keeps the 100 × 60 size at scale 2, so its bitmap is 200 pixels wide and x
            // 195 lies near its right edge.
            QCOMPARE(part.size(), QSizeF(100, 60));
            QCOMPARE(part.scale(), 2.0);
        }
        // Part 0 is opaque on the left and clear on the right; part 1 is the reverse, so together
        // they cover the picture.
        QCOMPARE(qAlpha(parts[0].bitmap().pixel(4, 4)), 255);
        QCOMPARE(qAlpha(parts[0].bitmap().pixel(195, 4)), 0);
        QCOMPARE(qAlpha(parts[1].bitmap().pixel(4, 4)), 0);
        QCOMPARE(qAlpha(parts[1].bitmap().pixel(195, 4)), 255);
    }

    void pictureOnAnEmptyCanvas() {
        ScreenMetrics::setScale(1);
        QImage bitmap(10, 10, QImage::Format_ARGB32);
        bitmap.fill(Qt::red);
        // The 10 × 10 picture on a 30 × 20 canvas at scale 1 must leave (1, 1) clear and show red
        // at the centre (15, 10).
        const Image result = ClipImageWithEmptyBorderInSize(Image(bitmap), QSizeF(30, 20));
        QCOMPARE(result.pixelSize(), QSize(30, 20));
        QCOMPARE(qAlpha(result.bitmap().pixel(1, 1)), 0);
        QCOMPARE(QColor(result.bitmap().pixel(15, 10)), QColor(Qt::red));
    }
};

QTEST_MAIN(ImageCategoriesTest)
#include "tst_imagecategories.moc"
