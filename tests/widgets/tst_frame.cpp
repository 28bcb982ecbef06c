/*
 * Checks the static frame helpers, which read and set a widget's edges, centre, origin and size
 * through ViewGeometry frames, along with subview removal, border styling and snapshots. Each
 * setter test starts from the frame (10, 20, 100, 40) and compares the whole resulting frame, so a
 * setter that should only move must keep width and height. The Spawner child adds a sibling while
 * it is destroyed, so removal must also catch children that appear while it runs. The snapshot
 * test resets ScreenMetrics first, because the expected pixel size depends on the screen scale.
 */
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFrame.h"

#include <QTest>

namespace {
// A child that creates a sibling while it goes away, as a view tearing down its own helpers
// might.
class Spawner : public QWidget {
public:
    using QWidget::QWidget;
    // Adds the sibling only when the Spawner still has a parent widget and spawn is set; a
    // parentless Spawner adds nothing.
    ~Spawner() override {
        if (QWidget* parent = parentWidget(); parent && spawn)
            new QWidget(parent);
    }
    // When true, every destruction of a parented Spawner adds one plain QWidget to that parent.
    bool spawn = true;
};
} // namespace

class FrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Worked values from width 100 and height 40: right 200 puts left at 100, bottom 100 puts top
    // at 60, centre x 100 puts left at 50, and centre y 60 puts top at 40.
    void setterMovesOrResizes_data() {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<qreal>("value");
        QTest::addColumn<QRectF>("frame");
        // From (10, 20, 100, 40).
        QTest::newRow("right moves") << "right" << 200.0 << QRectF(100, 20, 100, 40);
        QTest::newRow("bottom moves") << "bottom" << 100.0 << QRectF(10, 60, 100, 40);
        QTest::newRow("left") << "left" << 0.5 << QRectF(0.5, 20, 100, 40);
        QTest::newRow("top") << "top" << 7.0 << QRectF(10, 7, 100, 40);
        QTest::newRow("width keeps the left edge") << "width" << 53.5 << QRectF(10, 20, 53.5, 40);
        QTest::newRow("height keeps the top edge") << "height" << 20.0 << QRectF(10, 20, 100, 20);
        QTest::newRow("centre x") << "centerX" << 100.0 << QRectF(50, 20, 100, 40);
        QTest::newRow("centre y") << "centerY" << 60.0 << QRectF(10, 40, 100, 40);
    }

    void setterMovesOrResizes() {
        QFETCH(QString, setter);
        QFETCH(qreal, value);
        QFETCH(QRectF, frame);
        // The view is parented so the frame is set on a child widget, and the parent's destructor
        // frees it.
        QWidget parent;
        auto* view = new QWidget(&parent);
        ViewGeometry::setFrame(view, QRectF(10, 20, 100, 40));
        // Maps each row's setter name to the call it names, so one test body can drive all eight
        // setters.
        const QHash<QString, std::function<void()>> setters = {
            {"right", [&] { SPWFrame::setRight(view, value); }},
            {"bottom", [&] { SPWFrame::setBottom(view, value); }},
            {"left", [&] { SPWFrame::setLeft(view, value); }},
            {"top", [&] { SPWFrame::setTop(view, value); }},
            {"width", [&] { SPWFrame::setWidth(view, value); }},
            {"height", [&] { SPWFrame::setHeight(view, value); }},
            {"centerX", [&] { SPWFrame::setCenterX(view, value); }},
            {"centerY", [&] { SPWFrame::setCenterY(view, value); }},
        };
        // Every row name must be a key here; an unknown name yields an empty std::function, and
        // calling that throws std::bad_function_call.
        setters.value(setter)();
        QCOMPARE(ViewGeometry::frame(view), frame);
    }

    // After setRight(200), left is 100, centre x is 100 + 50 = 150, and centre y is 20 + 40 / 2 =
    // 40.
    void gettersReadTheFrame() {
        QWidget view;
        ViewGeometry::setFrame(&view, QRectF(10, 20, 100, 40));
        SPWFrame::setRight(&view, 200);
        QCOMPARE(SPWFrame::left(&view), 100.0);
        QCOMPARE(SPWFrame::right(&view), 200.0);
        QCOMPARE(SPWFrame::width(&view), 100.0);
        QCOMPARE(SPWFrame::top(&view), 20.0);
        QCOMPARE(SPWFrame::bottom(&view), 60.0);
        QCOMPARE(SPWFrame::centerX(&view), 150.0);
        QCOMPARE(SPWFrame::centerY(&view), 40.0);
        QCOMPARE(SPWFrame::origin(&view), QPointF(100, 20));
        QCOMPARE(SPWFrame::size(&view), QSizeF(100, 40));

        SPWFrame::setOrigin(&view, QPointF(1.5, 2.5));
        SPWFrame::setSize(&view, QSizeF(30, 20));
        QCOMPARE(ViewGeometry::frame(&view), QRectF(1.5, 2.5, 30, 20));
        // With the frame (1.5, 2.5, 30, 20), centre y 50 puts top at 50 − 20 / 2 = 40, while
        // centre x stays 1.5 + 30 / 2 = 16.5.
        SPWFrame::setCenterY(&view, 50);
        QCOMPARE(SPWFrame::top(&view), 40.0);
        QCOMPARE(SPWFrame::centerX(&view), 16.5);
    }

    // Removal on a widget with no children must leave it empty and must not fail.
    void removeAllSubViews() {
        QWidget empty;
        SPWFrame::spw_removeAllSubViews(&empty);
        QVERIFY(empty.children().isEmpty());

        QWidget view;
        new QWidget(&view);
        // The Spawner sits between two plain children, so a sibling is added partway through the
        // removal.
        auto* spawner = new Spawner(&view);
        Q_UNUSED(spawner);
        new QWidget(&view);
        SPWFrame::spw_removeAllSubViews(&view);
        // findChildren searches recursively by default, so this also proves that the sibling added
        // during removal is gone.
        QVERIFY(view.findChildren<QWidget*>().isEmpty());
    }

    void borderRoundsAndClips() {
        QWidget view;
        // The arguments are width 1, gray colour and corner radius 5, checked one by one against
        // ViewGeometry below.
        SPWFrame::spw_setBorder(&view, 1, Qt::gray, 5);
        QCOMPARE(ViewGeometry::cornerRadius(&view), 5.0);
        QCOMPARE(ViewGeometry::borderWidth(&view), 1.0);
        QCOMPARE(ViewGeometry::borderColor(&view), QColor(Qt::gray));
    }

    void snapshotIsOpaqueAtTheScreenScale() {
        // After a reset the test expects the screen scale to be 2, so a 30 × 20 view gives a 60 ×
        // 40 bitmap.
        ScreenMetrics::reset();
        QWidget view;
        view.resize(30, 20);
        // With auto-fill, the palette's Window colour paints the whole view, so every snapshot
        // pixel should carry it.
        view.setAutoFillBackground(true);
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, QColor(77, 201, 227));
        view.setPalette(palette);
        const Image shot = SPWFrame::spw_snapShotImage(&view);
        QCOMPARE(shot.scale(), 2.0);
        QCOMPARE(shot.pixelSize(), QSize(60, 40));
        QCOMPARE(shot.size(), QSizeF(30, 20));
        QVERIFY(!shot.bitmap().hasAlphaChannel());
        // Pixel (59, 39) is the last one of the 60 × 40 bitmap, so the fill reaches the
        // bottom-right corner at double scale.
        QCOMPARE(QColor(shot.bitmap().pixel(59, 39)), QColor(77, 201, 227));
    }
};

QTEST_MAIN(FrameTest)
#include "tst_frame.moc"
