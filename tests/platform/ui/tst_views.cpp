#include "platform/foundation/Log.h"
#include "platform/ui/ArtworkView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/KeptArtwork.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThreadPool>
#include <thread>

namespace {
// What another program does to a kept artwork file.
enum class Damage { CutInHalf, CutToNothing, Noise, OneByte };
} // namespace
Q_DECLARE_METATYPE(Damage)

class ViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labelShowsMarkupAsText() {
        QWidget host;
        Label label("<b>x</b><img src=\"http://evil/\">", &host);
        label.resize(300, 30);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        // Rendered as plain text the markup is wide; as rich text it would be one bold "x".
        QVERIFY(label.sizeHint().width() > 5 * label.fontMetrics().horizontalAdvance("x"));
    }

    // A widget takes its parent's text role unless it has its own; inside a button that role is
    // the button's, which would ignore the label's colour.
    void labelColourHoldsInsideAButton() {
        QWidget page;
        page.resize(120, 60);
        auto* button = new Button(&page);
        button->setGeometry(0, 0, 120, 60);
        auto* label = new Label(QStringLiteral("██████"), button);
        label->setGeometry(0, 0, 120, 60);
        label->setTextColor(QColor(153, 153, 153));
        const QImage picture = page.grab().toImage();
        bool grey = false;
        for (int x = 0; x < picture.width() && !grey; ++x)
            grey = picture.pixelColor(x, picture.height() / 2) == QColor(153, 153, 153);
        QVERIFY(grey);
    }

    // A long single line is drawn as a plain label draws the same line cut with "…" where it
    // no longer fits, whatever part of it the label skips as out of sight: the note of a whole
    // class's birthdays.
    void longLineDrawsAsAPlainLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        const QString note = QStringLiteral("王小明-12.15生日; ").repeated(80);
        QTest::newRow("note, left") << note << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("note, top") << note << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("note, right") << note << int(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("note, centred") << note << int(Qt::AlignCenter);
        QTest::newRow("Han only") << QStringLiteral("生日").repeated(300)
                                  << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("Latin at the end")
            << QStringLiteral("生日").repeated(300) + QStringLiteral("abc")
            << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("a line break late")
            << note + QStringLiteral("\n") + note << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("short") << QStringLiteral("王小明-12.15生日")
                               << int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    void longLineDrawsAsAPlainLabel() {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFont font;
        font.setPixelSize(12);
        font.setBold(true);
        const auto draw = [&](QLabel& label) {
            label.setFont(font);
            label.setAlignment(Qt::Alignment(alignment));
            label.setAutoFillBackground(true);
            label.resize(250, 12);
            return label.grab().toImage();
        };
        Label ours(text);
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setForegroundRole(QPalette::WindowText);
        // A line break makes it more than one line, which is drawn whole.
        plain.setText(text.contains(QLatin1Char('\n'))
                          ? text
                          : QFontMetricsF(font).elidedText(text, Qt::ElideRight, 250));
        QCOMPARE(draw(ours), draw(plain));
        QCOMPARE(ours.text(), text);
    }

    // A text that does not fit ends in "…" inside the label, after shrinking no further than a
    // readable size for a shrinking label, in the last line that fits for a wrapping one; a text
    // that fits is drawn whole.
    void labelCutsWhatDoesNotFit_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("shrinks");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("shownLines"); // 0: the text is drawn whole
        QTest::addColumn<bool>("wrapsByQt"); // setWordWrap(true) after the lines
        const int centred = int(Qt::AlignCenter);
        const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("one line, centred") << 1 << false << QSize(120, 20) << centred << 1 << false;
        QTest::newRow("one line, right")
            << 1 << false << QSize(120, 20) << int(Qt::AlignRight | Qt::AlignVCenter) << 1 << false;
        QTest::newRow("shrinking") << 1 << true << QSize(40, 12) << centred << 1 << false;
        QTest::newRow("shrinking, fits") << 1 << true << QSize(1000, 24) << centred << 0 << false;
        QTest::newRow("two lines") << 2 << false << QSize(120, 200) << left << 2 << false;
        QTest::newRow("as many as fit") << 0 << false << QSize(120, 50) << left << 2 << false;
        QTest::newRow("as many as needed") << 0 << false << QSize(120, 1000) << left << 0 << false;
        // A label turned to wrapping by Qt's own call keeps no line limit.
        QTest::newRow("wrapped by Qt, as many as fit")
            << 1 << false << QSize(120, 50) << left << 2 << true;
        QTest::newRow("wrapped by Qt, as many as needed")
            << 1 << false << QSize(120, 1000) << centred << 0 << true;
    }
    void labelCutsWhatDoesNotFit() {
        QFETCH(int, lines);
        QFETCH(bool, shrinks);
        QFETCH(QSize, size);
        QFETCH(int, alignment);
        QFETCH(int, shownLines);
        QFETCH(bool, wrapsByQt);
        const QString text = QStringLiteral("阳光森林实验幼儿园Sunflower国际双语班").repeated(3);
        Label label(text);
        QFont font;
        font.setPixelSize(16);
        label.setFont(font);
        label.setNumberOfLines(lines);
        if (wrapsByQt)
            label.setWordWrap(true);
        label.setAdjustsFontSizeToFitWidth(shrinks);
        label.setAlignment(Qt::Alignment(alignment));
        label.resize(size);
        QCOMPARE(label.text(), text);
        QVERIFY(label.displayFont().pixelSize() >= Label::ReadableFontSize);
        if (shownLines == 0) {
            QCOMPARE(label.shownText(), text);
        } else {
            const QStringList shown = label.shownText().split(QLatin1Char('\n'));
            QCOMPARE(shown.size(), shownLines);
            QVERIFY(shown.last().endsWith(QChar(0x2026)));
            QVERIFY(!shown.last().chopped(1).isEmpty());
        }
        const QRectF inside = QRectF(label.contentsRect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        QVERIFY(inside.contains(label.textRect()));
    }

    // A wrapping label as high as it asks for draws its whole text, a word longer than the
    // width included (broken where it must be).
    void wrappingLabelHoldsWhatItMeasures_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("spacing");
        QTest::newRow("Chinese") << QStringLiteral("米饭、番茄炒蛋、清炒西兰花、紫菜蛋花汤") << 0.0;
        QTest::newRow("a long word") << QStringLiteral("Sunflower2026Sunflower2026 午餐") << 0.0;
        QTest::newRow("a line break") << QStringLiteral("请假记录：12.08病假1天\n老师已读") << 0.0;
        QTest::newRow("a long word, spaced")
            << QStringLiteral("Sunflower2026Sunflower2026 午餐") << 5.0;
    }
    void wrappingLabelHoldsWhatItMeasures() {
        QFETCH(QString, text);
        QFETCH(qreal, spacing);
        Label label(text);
        QFont font;
        font.setPixelSize(15);
        label.setFont(font);
        label.setNumberOfLines(0);
        label.setLineSpacing(spacing);
        label.resize(100, label.heightForWidth(100));
        QCOMPARE(label.shownText(), text);
        QVERIFY(label.height() >= 2 * QFontMetricsF(font).height() - 1);
    }

    // A one-line title ends in "…" within the button, beside its image and inside its insets;
    // one that fits, or a title of several lines, is drawn as given.
    void buttonTitleEndsWithinTheButton_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<bool>("cut");
        const QString name = QStringLiteral("小一班阳光森林实验幼儿园Sunflower2026级");
        QTest::newRow("fits") << QStringLiteral("今日课程") << true << false;
        QTest::newRow("long") << name << false << true;
        QTest::newRow("long, beside an image") << name << true << true;
        QTest::newRow("lines") << QStringLiteral("今天\n12月14日") << false << false;
    }
    void buttonTitleEndsWithinTheButton() {
        QFETCH(QString, title);
        QFETCH(bool, withImage);
        QFETCH(bool, cut);
        Button button;
        button.setContentHorizontalAlignment(Qt::AlignLeft);
        button.setTitleEdgeInsets(QMarginsF(10, 0, 0, 0));
        if (withImage) {
            QPixmap image(20, 20);
            image.fill(Qt::red);
            button.setImage(image);
        }
        button.setTitle(title);
        button.resize(200, 40);
        QCOMPARE(button.shownTitle().endsWith(QChar(0x2026)), cut);
        if (!cut)
            QCOMPARE(button.shownTitle(), title);
        QVERIFY(QRectF(button.rect()).contains(button.titleRect()));
        QVERIFY(!button.titleRect().intersects(button.imageRect()));
    }

    void fractionalFrameIsKept() {
        QWidget parent;
        parent.resize(375, 600);
        const qreal w = (375.0 - 40) / 7;
        QList<QWidget*> cells;
        for (int i = 0; i < 7; ++i) {
            auto* cell = new QWidget(&parent);
            ViewGeometry::setFrame(cell, QRectF(20 + i * w, 10, w, w));
            cells.append(cell);
        }
        QCOMPARE(ViewGeometry::width(cells.at(3)), w);
        QCOMPARE(ViewGeometry::left(cells.at(3)), 20 + 3 * w);
        // Rounded edges: neighbours meet exactly and the row ends on the right margin.
        for (int i = 1; i < 7; ++i)
            QCOMPARE(cells.at(i)->x(), cells.at(i - 1)->geometry().right() + 1);
        QCOMPARE(cells.last()->geometry().right() + 1, 355);
        // Moved by plain Qt means, the widget's geometry wins.
        cells.first()->move(0, 0);
        QCOMPARE(ViewGeometry::frame(cells.first()), QRectF(cells.first()->geometry()));
    }

    void edgeSetters_data() {
        QTest::addColumn<QString>("edge");
        QTest::addColumn<qreal>("value");
        QTest::addColumn<QRectF>("expected");
        const QRectF start(10, 20, 100, 20);
        QTest::newRow("right moves") << "right" << 200.0 << QRectF(100, 20, 100, 20);
        QTest::newRow("bottom moves") << "bottom" << 100.5 << QRectF(10, 80.5, 100, 20);
        QTest::newRow("width keeps left") << "width" << 33.25 << QRectF(10, 20, 33.25, 20);
        QTest::newRow("height keeps top") << "height" << 7.5 << QRectF(10, 20, 100, 7.5);
        QTest::newRow("centre y keeps x") << "centerY" << 50.0 << QRectF(10, 40, 100, 20);
        QTest::newRow("centre x") << "centerX" << 60.0 << QRectF(10, 20, 100, 20);
    }
    void edgeSetters() {
        QFETCH(QString, edge);
        QFETCH(qreal, value);
        QFETCH(QRectF, expected);
        QWidget view;
        ViewGeometry::setFrame(&view, QRectF(10, 20, 100, 20));
        using Setter = void (*)(QWidget*, qreal);
        const QHash<QString, Setter> setters{
            {"right", ViewGeometry::setRight},     {"bottom", ViewGeometry::setBottom},
            {"width", ViewGeometry::setWidth},     {"height", ViewGeometry::setHeight},
            {"centerY", ViewGeometry::setCenterY}, {"centerX", ViewGeometry::setCenterX}};
        setters.value(edge)(&view, value);
        QCOMPARE(ViewGeometry::frame(&view), expected);
    }

    void decorationsAreDrawnNotMasked() {
        QWidget view;
        view.resize(40, 40);
        ViewGeometry::setBackgroundColor(&view, Qt::red);
        ViewGeometry::setBorder(&view, 2, Qt::blue);
        ViewGeometry::setCornerRadius(&view, 10);
        ViewGeometry::setAlpha(&view, 0.5);
        QCOMPARE(ViewGeometry::alpha(&view), 0.5);
        QVERIFY(view.mask().isEmpty());
        ViewGeometry::setAlpha(&view, 1);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // a rounded corner stays see-through
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::red));
        QCOMPARE(image.pixelColor(20, 0), QColor(Qt::blue));
    }

    void tagsFindDescendants() {
        QWidget root;
        auto* row = new QWidget(&root);
        auto* badge = new QWidget(row);
        ViewGeometry::setTag(badge, 101);
        QCOMPARE(ViewGeometry::viewWithTag(&root, 101), badge);
        QVERIFY(ViewGeometry::viewWithTag(&root, 7) == nullptr);
        ViewGeometry::removeAllSubviews(&root);
        QVERIFY(root.children().isEmpty());
    }

    void buttonStatesFallBackToNormal() {
        Button button;
        button.setTitle("登录");
        button.setTitleColor(Qt::white);
        button.setTitle("已选", Button::State::Selected);
        QCOMPARE(button.currentTitle(), QString("登录"));
        button.setSelected(true);
        QCOMPARE(button.currentTitle(), QString("已选"));
        button.setEnabled(false);
        QCOMPARE(button.currentState(), Button::State::Disabled);
        QCOMPARE(button.currentTitle(), QString("登录"));
        QCOMPARE(button.titleColor(Button::State::Highlighted), QColor(Qt::white));
    }

    void buttonActionsRunInOrderOnlyWhenEnabled() {
        QWidget window;
        auto* first = new Button(&window);
        auto* second = new Button(&window);
        first->setGeometry(0, 0, 50, 30);
        second->setGeometry(60, 0, 50, 30);
        QStringList runs;
        first->addTouchUpInside([&] { runs.append("a"); });
        first->addTouchUpInside([&] { runs.append("b"); });
        second->addTouchUpInside([&] { runs.append("second"); });
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(runs, QStringList({"a", "b"}));
        first->setEnabled(false);
        first->sendTouchUpInside();
        QCOMPARE(runs.size(), 2);
        first->setEnabled(true);

        // One touch at a time: a press on another button is ignored while the first is held.
        Button::setExclusiveTouchEverywhere(true);
        QTest::mousePress(first, Qt::LeftButton);
        QTest::mouseClick(second, Qt::LeftButton);
        QTest::mouseRelease(first, Qt::LeftButton);
        QCOMPARE(runs, QStringList({"a", "b", "a", "b"}));
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(runs.last(), QString("second"));
        Button::setExclusiveTouchEverywhere(false);
    }

    // A view with artwork shows what the library's bitmap of its size shows, and the placeholder
    // for a name without artwork; rendered ahead or not, and again once resized.
    void artworkViewDrawsWhatTheBitmapShows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ahead");
        QTest::newRow("background") << QStringLiteral("Login_667h") << false;
        QTest::newRow("background rendered ahead") << QStringLiteral("Login_667h") << true;
        QTest::newRow("missing") << QStringLiteral("no_such_artwork") << false;
    }

    void artworkViewDrawsWhatTheBitmapShows() {
        QFETCH(QString, name);
        QFETCH(bool, ahead);
        ImageLibrary::clearCache();
        ArtworkView view(name);
        for (const QSize& size : {QSize(75, 133), QSize(60, 100)}) {
            if (ahead)
                ImageLibrary::prepare(name, size);
            view.resize(size);
            const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            QImage expected(drawn.size(), QImage::Format_ARGB32);
            expected.setDevicePixelRatio(drawn.devicePixelRatio());
            expected.fill(view.palette().color(QPalette::Window)); // what a grab lays beneath
            {
                QPainter painter(&expected);
                painter.drawPixmap(QRect(QPoint(0, 0), size), ImageLibrary::pixmap(name, size));
            }
            for (const QPoint& point :
                 {QPoint(37, 5), QPoint(5, 66), QPoint(size.width() - 5, size.height() - 5)}) {
                const QPoint pixel = point * drawn.devicePixelRatio();
                QCOMPARE(drawn.pixelColor(pixel).name(QColor::HexArgb),
                         expected.pixelColor(pixel).name(QColor::HexArgb));
            }
        }
    }

    // An image rendered ahead on a worker is the one pixmap() renders itself, at the pixel ratio
    // of the moment it was asked for, and forgetting the cache meanwhile loses nothing.
    void imagesRenderedAheadAreTheOnesRenderedHere_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("artwork with text")
            << QStringLiteral("banjizhuye-daishenhe") << QSizeF() << 1.0;
        QTest::newRow("a screen's background, denser display")
            << QStringLiteral("Login_667h") << QSizeF(75, 133) << 2.0;
    }

    void imagesRenderedAheadAreTheOnesRenderedHere() {
        QFETCH(QString, name);
        QFETCH(QSizeF, points);
        QFETCH(qreal, ratio);
        ImageLibrary::clearCache();
        ScreenMetrics::setPixelRatio(ratio);
        ImageLibrary::prepare(name, points);
        ImageLibrary::prepare(name, points);
        const QPixmap ahead = ImageLibrary::pixmap(name, points);
        ImageLibrary::clearCache();
        const QPixmap here = ImageLibrary::pixmap(name, points);
        ImageLibrary::clearCache();
        ImageLibrary::prepare(name, points);
        ImageLibrary::clearCache();
        const QPixmap afterClearing = ImageLibrary::uncachedPixmap(name, points);
        ScreenMetrics::setPixelRatio(0);
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(ahead.devicePixelRatio(), ratio);
        QCOMPARE(ahead.size(), here.size());
        QCOMPARE(ahead.toImage(), here.toImage());
        QCOMPARE(afterClearing.toImage(), here.toImage());
    }

    // Artwork asked for while every worker is busy elsewhere (at a start, reading the font
    // configuration) is rendered by the thread that asks, not once a worker is free.
    void artworkAskedForWhileEveryWorkerIsBusyIsRenderedHere() {
        ImageLibrary::clearCache();
        // Small: a large fill would itself wait for the pool that the test holds.
        const QString name = QStringLiteral("nav_back");
        const QSizeF points(12, 20);
        const QPixmap expected = ImageLibrary::pixmap(name, points);
        ImageLibrary::clearCache();
        QThreadPool* pool = QThreadPool::globalInstance();
        const int workers = pool->maxThreadCount();
        QSemaphore busy;
        QSemaphore free;
        for (int i = 0; i < workers; ++i)
            pool->start([&busy, &free] {
                busy.release();
                free.acquire();
            });
        busy.acquire(workers);
        ImageLibrary::prepare(name, points);
        QSemaphore answered;
        bool answeredWhileBusy = false;
        // Frees the workers once the image is in, or after two minutes, so that a library that
        // waits for them fails here instead of hanging.
        std::thread watchdog([&] {
            answeredWhileBusy = answered.tryAcquire(1, 120000);
            free.release(workers);
        });
        const QPixmap here = ImageLibrary::pixmap(name, points);
        answered.release();
        watchdog.join();
        pool->waitForDone();
        QVERIFY(answeredWhileBusy);
        QCOMPARE(here.toImage(), expected.toImage());
    }

    // With a folder for rendered artwork, an image is rendered once for good: a later start (the
    // memory cache cleared) reads the kept pixels, ahead on a worker or here; a file that is not
    // whole is rendered anew and kept whole again.
    void renderedArtworkIsKeptForLaterStarts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("ahead");
        QTest::newRow("artwork with text")
            << QStringLiteral("banjizhuye-daishenhe") << QSizeF() << 1.0 << false;
        QTest::newRow("a background at a size, denser display, read ahead")
            << QStringLiteral("Login_667h") << QSizeF(75, 133) << 2.0 << true;
    }

    void renderedArtworkIsKeptForLaterStarts() {
        QFETCH(QString, name);
        QFETCH(QSizeF, points);
        QFETCH(qreal, ratio);
        QFETCH(bool, ahead);
        QTemporaryDir folder;
        ImageLibrary::setDiskCacheDirectory(folder.path());
        ScreenMetrics::setPixelRatio(ratio);
        // The picture shown, once whatever its worker keeps on disk after handing it over is kept.
        const auto shown = [&] {
            ImageLibrary::clearCache();
            if (ahead)
                ImageLibrary::prepare(name, points);
            const QImage image = ImageLibrary::pixmap(name, points).toImage();
            QThreadPool::globalInstance()->waitForDone();
            return image;
        };
        const QImage rendered = shown();
        const QDir kept(folder.path());
        QCOMPARE(kept.entryList(QDir::Files).size(), 1);
        QFile file(kept.filePath(kept.entryList(QDir::Files).first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        QCOMPARE(KeptArtwork::read(file.fileName()).convertToFormat(rendered.format()), rendered);

        // What a later start shows is what the file holds: the same image in a plain colour.
        QImage marked(rendered.size(), QImage::Format_ARGB32_Premultiplied);
        marked.setDevicePixelRatio(ratio);
        marked.fill(QColor(0x33, 0x22, 0x11));
        QVERIFY(KeptArtwork::write(file.fileName(), marked));
        const QImage read = shown();
        QCOMPARE(read.size(), rendered.size());
        QCOMPARE(read.devicePixelRatio(), ratio);
        QCOMPARE(read.pixel(0, 0), qRgb(0x33, 0x22, 0x11));

        // A file cut short is not read: the image is rendered and kept whole again.
        QVERIFY(file.resize(whole.size() - 4));
        QCOMPARE(shown(), rendered);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), whole);

        ImageLibrary::setDiskCacheDirectory(QString());
        ScreenMetrics::setPixelRatio(0);
        ImageLibrary::clearCache();
    }

    // A kept file another program damaged is never drawn and never brings the app down: an image
    // already read from it keeps drawing the artwork (a file cut under it must not take pages away
    // from under the painter), and a later start sees the damage, renders the artwork again and
    // keeps it whole in the file's place.
    void damagedKeptArtworkIsRenderedAgain_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("ahead");
        const QString icon = QStringLiteral("banjizhuye-daishenhe");
        const QString sky = QStringLiteral("Login_667h");
        QTest::newRow("icon cut in half") << icon << QSizeF() << Damage::CutInHalf << false;
        QTest::newRow("sky cut to nothing, read ahead")
            << sky << QSizeF(75, 133) << Damage::CutToNothing << true;
        QTest::newRow("icon overwritten with noise, read ahead")
            << icon << QSizeF() << Damage::Noise << true;
        QTest::newRow("sky overwritten with noise")
            << sky << QSizeF(75, 133) << Damage::Noise << false;
        QTest::newRow("one byte of the sky changed")
            << sky << QSizeF(75, 133) << Damage::OneByte << false;
    }

    void damagedKeptArtworkIsRenderedAgain() {
        QFETCH(QString, name);
        QFETCH(QSizeF, points);
        QFETCH(Damage, damage);
        QFETCH(bool, ahead);
        QTemporaryDir folder;
        ImageLibrary::setDiskCacheDirectory(folder.path());
        ScreenMetrics::setPixelRatio(2);
        const auto start = [&] {
            ImageLibrary::clearCache();
            if (ahead)
                ImageLibrary::prepare(name, points);
            const QPixmap pixmap = ImageLibrary::pixmap(name, points);
            QThreadPool::globalInstance()->waitForDone();
            return pixmap;
        };
        // What a pixmap puts on a page, pixel for pixel.
        const auto drawn = [](const QPixmap& pixmap) {
            QImage page(pixmap.size(), QImage::Format_ARGB32_Premultiplied);
            page.setDevicePixelRatio(pixmap.devicePixelRatio());
            page.fill(Qt::white);
            QPainter painter(&page);
            painter.drawPixmap(QPointF(0, 0), pixmap);
            painter.drawPixmap(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize() / 2), pixmap,
                               QRectF(pixmap.rect()));
            return page;
        };
        const QImage rendered = drawn(start());
        const QDir kept(folder.path());
        QCOMPARE(kept.entryList(QDir::Files).size(), 1);
        QFile file(kept.filePath(kept.entryList(QDir::Files).first()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();

        const QPixmap inUse = start(); // read from the file
        QByteArray damaged;            // in place, the same size, past the file's first bytes
        switch (damage) {
        case Damage::CutInHalf:
            QVERIFY(file.resize(whole.size() / 2));
            break;
        case Damage::CutToNothing:
            QVERIFY(file.resize(0));
            break;
        case Damage::Noise: {
            damaged = whole;
            QRandomGenerator noise(54);
            for (qsizetype i = 32; i < damaged.size(); ++i)
                damaged[i] = char(noise.bounded(256));
            break;
        }
        case Damage::OneByte:
            damaged = whole;
            damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x01);
            break;
        }
        if (!damaged.isEmpty()) {
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(damaged), whole.size());
            QVERIFY(file.flush());
        }
        // Every row damages: a damage the switch left out must not pass as a whole file.
        QVERIFY(file.seek(0));
        QVERIFY(file.readAll() != whole);
        QCOMPARE(drawn(inUse), rendered);

        file.close();
        QCOMPARE(drawn(start()), rendered);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), whole);

        ImageLibrary::setDiskCacheDirectory(QString());
        ScreenMetrics::setPixelRatio(0);
        ImageLibrary::clearCache();
    }

    // A start killed while it kept artwork left the write's temporary beside the kept files. The
    // next start removes such leftovers before it keeps anything there, and keeps the kept
    // files; a temporary that appears once this process keeps artwork there may be one of its
    // own writes under way, and stays.
    void leftoversOfAKilledWriteAreRemovedAtTheNextStart() {
        const QString name = QStringLiteral("banjizhuye-daishenhe");
        ScreenMetrics::setPixelRatio(2);
        // The name this artwork is kept under, as an earlier start found it.
        QString keptName;
        {
            QTemporaryDir earlier;
            ImageLibrary::setDiskCacheDirectory(earlier.path());
            ImageLibrary::clearCache();
            ImageLibrary::pixmap(name);
            QThreadPool::globalInstance()->waitForDone();
            const QStringList files = QDir(earlier.path()).entryList(QDir::Files);
            QCOMPARE(files.size(), 1);
            keptName = files.first();
        }
        // Left as a write leaves it when the process is killed before the rename.
        const auto leaveTemporary = [](const QString& file) {
            QTemporaryFile temporary(file + QStringLiteral(".XXXXXX"));
            temporary.setAutoRemove(false);
            if (!temporary.open() || temporary.write(QByteArray(100, 'x')) != 100)
                return QString();
            return QFileInfo(temporary.fileName()).fileName();
        };
        QTemporaryDir folder;
        const QDir kept(folder.path());
        QImage marked(QSize(26, 42), QImage::Format_ARGB32_Premultiplied);
        marked.setDevicePixelRatio(2);
        marked.fill(QColor(0x33, 0x22, 0x11));
        QVERIFY(KeptArtwork::write(kept.filePath(keptName), marked));
        const QString other = QString(64, QLatin1Char('a'));
        QVERIFY(KeptArtwork::write(kept.filePath(other), marked));
        const QStringList leftovers{leaveTemporary(kept.filePath(keptName)),
                                    leaveTemporary(kept.filePath(QString(64, QLatin1Char('b'))))};
        QVERIFY(!leftovers.contains(QString()));
        QCOMPARE(kept.entryList(QDir::Files).size(), 4);

        ImageLibrary::setDiskCacheDirectory(folder.path());
        ImageLibrary::clearCache();
        QCOMPARE(ImageLibrary::pixmap(name).toImage().pixel(0, 0), qRgb(0x33, 0x22, 0x11));
        QThreadPool::globalInstance()->waitForDone();
        QStringList whole{other, keptName};
        whole.sort();
        QCOMPARE(kept.entryList(QDir::Files, QDir::Name), whole);
        QCOMPARE(KeptArtwork::read(kept.filePath(other)), marked);

        const QString underWay = leaveTemporary(kept.filePath(keptName));
        QVERIFY(!underWay.isEmpty());
        ImageLibrary::setDiskCacheDirectory(QString());
        ImageLibrary::setDiskCacheDirectory(folder.path());
        QVERIFY(kept.exists(underWay));

        ImageLibrary::setDiskCacheDirectory(QString());
        ScreenMetrics::setPixelRatio(0);
        ImageLibrary::clearCache();
    }

    // Artwork is drawn at the display's pixel ratio, whatever the phone's scale.
    void imagesRenderAtThePixelRatioAndMissingOnesLogOnce_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("plain display") << 1.0 << QSize(13, 21);
        QTest::newRow("the phone's") << 2.0 << QSize(26, 42);
        QTest::newRow("denser") << 3.0 << QSize(39, 63);
    }

    void imagesRenderAtThePixelRatioAndMissingOnesLogOnce() {
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        ImageLibrary::clearCache();
        ScreenMetrics::setPixelRatio(ratio);
        const QPixmap back = ImageLibrary::pixmap("nav_back");
        ScreenMetrics::setPixelRatio(0);
        QCOMPARE(ScreenMetrics::scale(), 2.0);
        QCOMPARE(back.devicePixelRatio(), ratio);
        QCOMPARE(back.deviceIndependentSize(), QSizeF(13, 21));
        QCOMPARE(back.size(), pixels);

        int errors = 0;
        Log::setSink([&](QtMsgType type, const QString& line) {
            if (type == QtCriticalMsg && line.contains("no_such_image"))
                ++errors;
        });
        ImageLibrary::prepare("no_such_image");
        const QPixmap missing = ImageLibrary::pixmap("no_such_image");
        ImageLibrary::pixmap("no_such_image");
        Log::setSink({});
        QCOMPARE(errors, 1);
        QVERIFY(!missing.isNull());
        QCOMPARE(missing.cacheKey(), ImageLibrary::placeholder().cacheKey());
    }
};

QTEST_MAIN(ViewsTest)
#include "tst_views.moc"
