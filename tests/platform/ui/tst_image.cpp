#include "platform/ui/Image.h"
#include "support/HostilePictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>
#include <zlib.h>

using O = Image::Orientation;
Q_DECLARE_METATYPE(Image::Orientation)

namespace {
// Every byte zlib inflates in this process, whoever asks for it (libpng under Qt's reader, or the
// app itself): what a decoding inflated is the rise of this count.
std::atomic<qint64> inflatedBytes{0};
} // namespace

// Stands in front of zlib's own, which it calls.
extern "C" int inflate(z_streamp stream, int flush) {
    using Inflate = int (*)(z_streamp, int);
    static const auto zlibs = reinterpret_cast<Inflate>(dlsym(RTLD_NEXT, "inflate"));
    const uInt room = stream->avail_out;
    const int result = zlibs(stream, flush);
    inflatedBytes += room - stream->avail_out;
    return result;
}

namespace {
// The readings of a thread's CPU time in this process.
std::atomic<int> threadClockReadings{0};
} // namespace

// Stands in front of the C library's, which it calls.
extern "C" int clock_gettime(clockid_t clock, timespec* now) {
    using ClockGettime = int (*)(clockid_t, timespec*);
    static const auto libcs = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
    if (clock == CLOCK_THREAD_CPUTIME_ID)
        ++threadClockReadings;
    return libcs(clock, now);
}

namespace {
// A stored bitmap whose every pixel is distinct: 3 × 2 pixels.
QImage distinctBitmap(int w = 3, int h = 2) {
    QImage bitmap(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap.setPixel(x, y, qRgb(x * 40, y * 40, 200));
    return bitmap;
}

// Where stored pixel (x, y) of a w × h bitmap appears when displayed, written out from what each
// orientation means (independently of the code under test).
QPoint displayedPosition(O orientation, int x, int y, int w, int h) {
    switch (orientation) {
    case O::Up:
        return {x, y};
    case O::UpMirrored:
        return {w - 1 - x, y};
    case O::Down:
        return {w - 1 - x, h - 1 - y};
    case O::DownMirrored:
        return {x, h - 1 - y};
    case O::Right: // stored top row shown as the right column
        return {h - 1 - y, x};
    case O::Left: // stored top row shown as the left column, read upwards
        return {y, w - 1 - x};
    case O::LeftMirrored:
        return {y, x};
    case O::RightMirrored:
        return {h - 1 - y, w - 1 - x};
    }
    return {};
}

void addOrientationRows() {
    QTest::addColumn<O>("orientation");
    const char* names[] = {"up",         "down",         "left",         "right",
                           "upMirrored", "downMirrored", "leftMirrored", "rightMirrored"};
    for (int i = 0; i < 8; ++i)
        QTest::newRow(names[i]) << O(i);
}

QByteArray encoded(const QImage& bitmap, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, format);
    return bytes;
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian(quint32 value, int size) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes.left(size);
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The process's highest resident size so far: what a decode took shows as a rise of it.
long peakResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Forgets the highest resident size so far, so that the next rise of it is what follows (a test
// before may have held more than a decoding would rise to).
void forgetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A whole PNG of w × h black pixels, one bit a pixel (which Qt keeps at one bit) or RGB: a few
// kilobytes, as its rows of zeros compress. `before` and `after` are chunks around its pixels.
QByteArray blackPng(int w, int h, bool oneBit, const QByteArray& before = {},
                    const QByteArray& after = {}) {
    const auto chunk = pngChunk;
    const qsizetype row = oneBit ? (w + 7) / 8 : 3 * qsizetype(w);
    const QByteArray rows(h * (row + 1), '\0');
    const QByteArray header = bigEndian(quint32(w)) + bigEndian(quint32(h)) +
                              QByteArray(1, oneBit ? 1 : 8) + QByteArray(1, oneBit ? 0 : 2) +
                              QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + before +
           chunk("IDAT", qCompress(rows, 9).mid(4)) + after + chunk("IEND", {});
}

// A 16 × 16 JPEG whose frame header claims w × h: the decoder fills what the data leaves out.
QByteArray claimingJpeg(int w, int h) {
    QImage bitmap(16, 16, QImage::Format_RGB32);
    bitmap.fill(Qt::gray);
    QByteArray bytes = encoded(bitmap, "JPEG");
    const qsizetype frame = bytes.indexOf("\xff\xc0");
    bytes.replace(frame + 5, 4, bigEndian(quint32(h) << 16 | quint32(w)));
    return bytes;
}

// 35 bytes of GIF whose screen and only frame are w × h.
QByteArray claimingGif(int w, int h) {
    const QByteArray size = littleEndian(quint32(w), 2) + littleEndian(quint32(h), 2);
    return "GIF89a" + size + QByteArray("\x80\0\0\0\0\0\xff\xff\xff", 9) + ',' +
           QByteArray(4, '\0') + size + QByteArray("\0\x02\x02\x44\x01\x00;", 7);
}

// 34 bytes of GIF (no trailer) whose logical screen is `screen` and whose only frame, of one
// colour, lies at `frame` in it.
QByteArray gifOnScreen(const QSize& screen, const QRect& frame) {
    const auto side = [](int value) { return littleEndian(quint32(value), 2); };
    return "GIF89a" + side(screen.width()) + side(screen.height()) +
           QByteArray("\x80\0\0\0\0\0\xff\xff\xff", 9) + ',' + side(frame.x()) + side(frame.y()) +
           side(frame.width()) + side(frame.height()) + QByteArray("\0\x02\x02\x44\x01\x00", 6);
}

// A GIF of four colours (red, green, blue, white) whose logical screen is `screen`, its background
// the colour `background`, and whose first frame lies at `frame`, its first `pixels` pixels
// green (all of them when -1; a decoder leaves the rest as it filled the screen). With
// `transparent`, red is the frame's transparent colour.
QByteArray gifAround(const QSize& screen, const QRect& frame, int background, bool transparent,
                     qint64 pixels = -1) {
    const auto side = [](int value) { return littleEndian(quint32(value), 2); };
    QByteArray bytes = "GIF89a" + side(screen.width()) + side(screen.height()) + '\x81' +
                       char(background) + '\0' +
                       QByteArray("\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff", 12);
    if (transparent)
        bytes += QByteArray("!\xf9\x04\x01\0\0\0\0", 8);
    bytes +=
        ',' + side(frame.x()) + side(frame.y()) + side(frame.width()) + side(frame.height()) + '\0';
    // Codes of three bits (minimum code size 2): a clear code after every second pixel keeps the
    // table from growing past them.
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    const auto code = [&](quint32 value) {
        bits |= value << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xff);
    };
    constexpr quint32 Clear = 4, End = 5, Green = 1;
    code(Clear);
    if (pixels < 0)
        pixels = qint64(frame.width()) * frame.height();
    for (qint64 pixel = 0; pixel < pixels; ++pixel) {
        code(Green);
        if (pixel % 2 == 1)
            code(Clear);
    }
    code(End);
    if (count > 0)
        data += char(bits & 0xff);
    bytes += '\x02';
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        bytes += char(block.size()) + block;
    }
    return bytes + '\0' + ';';
}

// A PNG of w × h pixels of `channels` channels at `depth` bits, Adam7-interlaced or not, whose
// pixel data inflates to rows of noise (filter byte 0) and then `past` zero bytes more.
QByteArray noisePng(int w, int h, int channels, int depth, bool interlaced, int past) {
    static constexpr int colourTypes[] = {0, 0, 4, 2, 6};
    // The columns and rows each pass takes, counted pixel by pixel: (first, step) per pass.
    static constexpr int passes[7][4] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                         {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};
    const auto taken = [](int size, int first, int step) {
        int count = 0;
        for (int i = 0; i < size; ++i)
            count += i % step == first ? 1 : 0;
        return count;
    };
    QRandomGenerator noise(63);
    QByteArray rows;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const int pw = interlaced ? taken(w, passes[pass][0], passes[pass][1]) : w;
        const int ph = interlaced ? taken(h, passes[pass][2], passes[pass][3]) : h;
        for (int y = 0; pw > 0 && y < ph; ++y) {
            rows += '\0';
            for (int b = 0; b < (pw * channels * depth + 7) / 8; ++b)
                rows += char(noise.bounded(256));
        }
    }
    rows += QByteArray(past, '\0');
    const QByteArray header = bigEndian(quint32(w)) + bigEndian(quint32(h)) + char(depth) +
                              char(colourTypes[channels]) + QByteArray(2, '\0') +
                              char(interlaced ? 1 : 0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", qCompress(rows, 1).mid(4)) + pngChunk("IEND", {});
}

// A PNG of w × h pixels of one colour, `channels` channels at `depth` bits: grey (0x80), grey
// and alpha, RGB (0x40, 0x80, 0xc0) or RGBA, its alpha half (0x80).
QByteArray flatPng(int w, int h, int channels, int depth) {
    static constexpr int colourTypes[] = {0, 0, 4, 2, 6};
    static constexpr std::array<std::array<char, 4>, 5> samples{{{},
                                                                 {'\x80'},
                                                                 {'\x80', '\x80'},
                                                                 {'\x40', '\x80', '\xc0'},
                                                                 {'\x40', '\x80', '\xc0', '\x80'}}};
    QByteArray pixel;
    for (int channel = 0; channel < channels; ++channel)
        pixel += QByteArray(depth / 8, samples[size_t(channels)][size_t(channel)]);
    const QByteArray row = '\0' + pixel.repeated(w);
    const QByteArray header = bigEndian(quint32(w)) + bigEndian(quint32(h)) + char(depth) +
                              char(colourTypes[channels]) + QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", qCompress(row.repeated(h), 1).mid(4)) + pngChunk("IEND", {});
}

// A w × h picture of noise, as Qt writes it in `format` (progressive, for a JPEG, when asked).
QByteArray noisePicture(int w, int h, const char* format, bool progressive = false) {
    QImage bitmap(w, h, QImage::Format_RGB32);
    QRandomGenerator noise(64);
    for (int y = 0; y < h; ++y)
        noise.fillRange(reinterpret_cast<quint32*>(bitmap.scanLine(y)), w);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(bitmap);
    return bytes;
}

QByteArray gzipped(const QByteArray& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The process's resident size now.
qint64 residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    return status.readAll().split(' ').value(1).toLongLong() * (getpagesize() / 1024);
}
} // namespace

class ImageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void orientationSizesAndPixels_data() { addOrientationRows(); }
    void orientationSizesAndPixels() {
        QFETCH(O, orientation);
        const QImage stored = distinctBitmap();
        const Image image(stored, 2.0, orientation);
        const bool sideways = Image::swapsSides(orientation);
        QCOMPARE(image.size(), sideways ? QSizeF(1, 1.5) : QSizeF(1.5, 1));
        QCOMPARE(image.pixelSize(), sideways ? QSize(2, 3) : QSize(3, 2));

        const QImage upright = image.uprightBitmap();
        QCOMPARE(upright.size(), image.pixelSize());
        const QTransform toDisplay = Image::displayTransform(orientation, stored.size());
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const QPoint shown = displayedPosition(orientation, x, y, 3, 2);
                QCOMPARE(upright.pixel(shown), stored.pixel(x, y));
                QCOMPARE(toDisplay.map(QPointF(x + 0.5, y + 0.5)),
                         QPointF(shown) + QPointF(0.5, 0.5));
            }
        }
        const Image fixed = image.fixOrientation();
        QCOMPARE(fixed.orientation(), O::Up);
        QCOMPARE(fixed.scale(), 2.0);
        QCOMPARE(fixed.size(), image.size());
        QCOMPARE(fixed.bitmap(), upright);
    }

    void quarterTurnsTurnTheDisplayedPicture_data() { addOrientationRows(); }
    void quarterTurnsTurnTheDisplayedPicture() {
        QFETCH(O, orientation);
        const Image image(distinctBitmap(), 3.0, orientation);
        const Image turned = image.rotatedClockwise();
        QCOMPARE(turned.bitmap(), image.bitmap()); // orientation only
        QCOMPARE(turned.scale(), 1.0);
        QCOMPARE(turned.uprightBitmap(),
                 image.uprightBitmap().transformed(QTransform().rotate(90)));
        QCOMPARE(Image::turnedAnticlockwise(Image::turnedClockwise(orientation)), orientation);
        O round = orientation;
        for (int i = 0; i < 4; ++i)
            round = Image::turnedClockwise(round);
        QCOMPARE(round, orientation);
    }

    void cutIsTheIntersectionInEveryOrientation_data() {
        QTest::addColumn<O>("orientation");
        QTest::addColumn<QRect>("rect");
        const QList<QRect> rects{QRect(1, 1, 2, 3), QRect(3, 5, 10, 10), QRect(-2, -1, 4, 3),
                                 QRect(0, 0, 6, 8)};
        for (int o = 0; o < 8; ++o)
            for (const QRect& rect : rects)
                QTest::addRow("o%d %d,%d %dx%d", o, rect.x(), rect.y(), rect.width(), rect.height())
                    << O(o) << rect;
    }
    void cutIsTheIntersectionInEveryOrientation() {
        QFETCH(O, orientation);
        QFETCH(QRect, rect);
        const Image image(distinctBitmap(5, 7), 2.0, orientation);
        const QImage upright = image.uprightBitmap();
        const Image piece = image.cut(rect);
        if ((rect & upright.rect()).isEmpty()) {
            QVERIFY(piece.isNull());
            return;
        }
        QCOMPARE(piece.orientation(), orientation);
        QCOMPARE(piece.scale(), 2.0);
        QCOMPARE(piece.uprightBitmap(), upright.copy(rect & upright.rect()));
    }

    void cutOutsideThePictureIsEmpty() {
        const Image image(distinctBitmap(), 1.0, O::Right);
        QVERIFY(image.cut(QRect(10, 10, 5, 5)).isNull());
        QVERIFY(image.cut(QRect()).isNull());
    }

    void scaledToFillShowsTheMiddle() {
        // 100 × 50: left half red, right half blue. Filling 300 × 300 draws it 600 wide at x -150,
        // so the middle square shows: red left, blue right.
        QImage halves(100, 50, QImage::Format_RGB32);
        halves.fill(Qt::blue);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                halves.setPixel(x, y, qRgb(255, 0, 0));
        const Image filled = Image(halves, 2.0).scaledToFill(QSize(300, 300));
        QCOMPARE(filled.bitmap().size(), QSize(300, 300));
        QCOMPARE(filled.scale(), 1.0);
        QCOMPARE(filled.bitmap().pixelColor(20, 150), QColor(Qt::red));
        QCOMPARE(filled.bitmap().pixelColor(280, 150), QColor(Qt::blue));
        QCOMPARE(filled.bitmap().pixelColor(150, 2).alpha(), 255); // no empty band

        // A picture shown sideways (taken with the phone upright) fills upright.
        const Image sideways(halves.transformed(QTransform().rotate(270)), 1.0, O::Right);
        const Image upright = sideways.scaledToFill(QSize(300, 300));
        QCOMPARE(upright.bitmap().pixelColor(20, 150), QColor(Qt::red));
        QCOMPARE(upright.bitmap().pixelColor(280, 150), QColor(Qt::blue));
    }

    void resizeRoundSplit() {
        const Image image(distinctBitmap(40, 20), 2.0, O::Left);
        for (auto quality :
             {Image::InterpolationQuality::None, Image::InterpolationQuality::High}) {
            const Image resized = image.resized(QSize(10, 30), quality);
            QCOMPARE(resized.bitmap().size(), QSize(10, 30));
            QCOMPARE(resized.orientation(), O::Up);
            QCOMPARE(resized.scale(), 1.0);
        }

        QImage white(40, 40, QImage::Format_RGB32);
        white.fill(Qt::white);
        const Image rounded = Image(white).roundedCorners(10, 2);
        QCOMPARE(rounded.bitmap().pixelColor(0, 0).alpha(), 0);     // corner
        QCOMPARE(rounded.bitmap().pixelColor(20, 1).alpha(), 0);    // border
        QCOMPARE(rounded.bitmap().pixelColor(20, 20).alpha(), 255); // inside
        QCOMPARE(rounded.bitmap().pixelColor(3, 3).alpha(), 0);     // cut by the corner arc

        const QList<Image> pieces = Image(distinctBitmap(5, 3)).split(2, 2);
        QCOMPARE(pieces.size(), 4);
        QCOMPARE(pieces[0].bitmap().size(), QSize(2, 1));
        QCOMPARE(pieces[1].bitmap().size(), QSize(3, 1));
        QCOMPARE(pieces[3].bitmap().size(), QSize(3, 2));
        QCOMPARE(pieces[3].bitmap().pixel(0, 0), distinctBitmap(5, 3).pixel(2, 1));
        QVERIFY(Image(distinctBitmap()).split(0, 2).isEmpty());
    }

    void jpegOfTheDisplayedPicture() {
        const Image image(distinctBitmap(40, 20), 2.0, O::Right);
        for (qreal quality : {0.0, 0.5, 1.0, 1.7}) {
            const QByteArray bytes = image.jpegData(quality);
            QVERIFY(bytes.startsWith(QByteArray::fromHex("FFD8FF")));
            const Image decoded = Image::fromData(bytes);
            QCOMPARE(decoded.bitmap().size(), QSize(20, 40));
            QCOMPARE(decoded.orientation(), O::Up);
        }
        QVERIFY(image.jpegData(0.1).size() < image.jpegData(1.0).size());
    }

    void decodingKeepsTheRecordedOrientation_data() {
        QTest::addColumn<int>("exif");
        QTest::addColumn<O>("orientation");
        const O expected[] = {O::Up,           O::UpMirrored, O::Down,          O::DownMirrored,
                              O::LeftMirrored, O::Right,      O::RightMirrored, O::Left};
        for (int exif = 1; exif <= 8; ++exif)
            QTest::addRow("exif %d", exif) << exif << expected[exif - 1];
    }
    void decodingKeepsTheRecordedOrientation() {
        QFETCH(int, exif);
        QFETCH(O, orientation);
        // A JPEG of 40 × 20 stored pixels with an Exif block holding only the orientation tag.
        QByteArray bytes = Image(distinctBitmap(40, 20)).jpegData(0.9);
        const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008"
                                                    "0001"
                                                    "011200030000000100") +
                                char(exif) +
                                QByteArray::fromHex("0000"
                                                    "00000000");
        const QByteArray segment = QByteArray::fromHex("ffe1") + char(0) +
                                   char(2 + 6 + tiff.size()) + QByteArray("Exif\0\0", 6) + tiff;
        bytes.insert(2, segment);
        const Image image = Image::fromData(bytes, 2.0);
        QCOMPARE(image.orientation(), orientation);
        QCOMPARE(image.bitmap().size(), QSize(40, 20));
        QCOMPARE(image.size(), Image::swapsSides(orientation) ? QSizeF(10, 20) : QSizeF(20, 10));
        QVERIFY(Image::fromData("not a picture").isNull());
    }

    // A picture is decoded at the size asked for only when that is smaller on both sides; its
    // proportions and recorded orientation stay. For a caller that scales it anyway, one that
    // cannot be decoded smaller (a small PNG) is handed on as read, not scaled twice; a JPEG is
    // still decoded small.
    void decodingAtAsmallerSize_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<bool>("scaledLater");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("JPEG at a quarter") << "JPEG" << QSize(40, 30) << false << QSize(40, 30);
        QTest::newRow("JPEG at a size not a power of two")
            << "JPEG" << QSize(100, 75) << false << QSize(100, 75);
        QTest::newRow("PNG at a quarter") << "PNG" << QSize(40, 30) << false << QSize(40, 30);
        QTest::newRow("larger: its own size")
            << "JPEG" << QSize(320, 240) << false << QSize(160, 120);
        QTest::newRow("wider only: its own size")
            << "JPEG" << QSize(200, 60) << false << QSize(160, 120);
        QTest::newRow("nothing asked") << "JPEG" << QSize() << false << QSize(160, 120);
        QTest::newRow("PNG scaled later: as read")
            << "PNG" << QSize(40, 30) << true << QSize(160, 120);
        QTest::newRow("JPEG scaled later: at a quarter")
            << "JPEG" << QSize(40, 30) << true << QSize(40, 30);
    }
    void decodingAtAsmallerSize() {
        QFETCH(QString, format);
        QFETCH(QSize, asked);
        QFETCH(bool, scaledLater);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(distinctBitmap(160, 120).save(&buffer, qPrintable(format)));
        QSize seen;
        Image::Decoding decoding;
        decoding.size = [&](const QSize& stored) {
            seen = stored;
            return asked;
        };
        decoding.scaledLater = scaledLater;
        const Image image = Image::fromData(bytes, decoding);
        QCOMPARE(seen, QSize(160, 120));
        QFETCH(QSize, decoded);
        QCOMPARE(image.pixelSize(), decoded);
        QCOMPARE(image.orientation(), O::Up);
    }

    // Qt's GIF reader allocates the first picture at the logical screen (a side of zero taken
    // from the frame), yet reports the frame's extent where the screen is ten times larger: 34
    // bytes then cost a bitmap of tens of megabytes, filled over seconds, before the decoded size
    // is refused. The screen is judged before decoding, and so is a frame past the budget (its
    // decoding runs over every pixel it claims); one within it is decoded, and at a smaller
    // size, by the screen's size.
    void gifsAreJudgedByTheirScreen_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("decoded"); // empty: refused, at no cost
        const QSize refused(0, 0);
        QTest::newRow("screen of 514 x 35,074 around one pixel")
            << gifOnScreen({514, 35074}, {0, 0, 1, 1}) << refused;
        QTest::newRow("no screen, a frame of 514 x 35,074")
            << gifOnScreen({0, 0}, {0, 0, 514, 35074}) << refused;
        QTest::newRow("screen of 16 x 16 around a frame of 60,000 x 60,000")
            << gifOnScreen({16, 16}, {0, 0, 60000, 60000}) << refused;
        QTest::newRow("screen of 16 x 16 around a frame of 8 x 8")
            << gifOnScreen({16, 16}, {4, 4, 8, 8}) << QSize(16, 16);
        QTest::newRow("no screen, a frame of 8 x 8 at 4, 4")
            << gifOnScreen({0, 0}, {4, 4, 8, 8}) << QSize(12, 12);
        QTest::newRow("screen of 4,000 x 3,000 around one pixel")
            << gifOnScreen({4000, 3000}, {0, 0, 1, 1}) << QSize(4000, 3000);
    }
    void gifsAreJudgedByTheirScreen() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, decoded);
        QCOMPARE(bytes.size(), 34);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("picture.gif"));
        QVERIFY(writeFile(path, bytes));
        const long peakBefore = peakResidentKilobytes();
        QCOMPARE(Image::fromData(bytes).pixelSize(), decoded);
        QCOMPARE(Image::fromFile(path).pixelSize(), decoded);
        if (decoded.isEmpty())
            QCOMPARE_LT(peakResidentKilobytes() - peakBefore, 16 * 1024);
        const auto quarter = [](const QSize& stored) { return stored / 4; };
        QCOMPARE(Image::fromData(bytes, quarter).pixelSize(), decoded / 4);
        QCOMPARE(Image::fromFile(path, quarter).pixelSize(), decoded / 4);
    }

    // Qt's GIF reader allocates the whole logical screen and cannot decode at a smaller size, so
    // a GIF of a few bytes whose screen is 4800 x 4800 cost 88 MB however small its view. Asked
    // for smaller, one whose first frame covers at most half of its screen is decoded at that
    // frame: under a reader limit far below the screen's bytes it still decodes, and it shows
    // what the whole screen scaled down shows (the frame at its place, the background or
    // transparency around it). One whose frame covers more is decoded whole as before, and is
    // refused under that limit.
    void gifsAskedSmallerDecodeTheirFirstFrameOnly_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("wholeScreen");
        QTest::addColumn<QSize>("canvas"); // the screen, or the frame's extent where it says none
        const QSize screen(4800, 4800);
        const QRect frame(1200, 2000, 400, 400);
        const QColor red(Qt::red), blue(Qt::blue), transparent(Qt::transparent);
        QTest::newRow("frame of 400 x 400 on a red background")
            << gifAround(screen, frame, 0, false) << frame << red << false << screen;
        QTest::newRow("frame of 400 x 400 on a blue background")
            << gifAround(screen, frame, 2, false) << frame << blue << false << screen;
        QTest::newRow("frame of 400 x 400 with a transparent colour")
            << gifAround(screen, frame, 2, true) << frame << transparent << false << screen;
        const QRect pastTheEdge(4600, 200, 400, 400);
        QTest::newRow("frame of 400 x 400 cut by the screen's right edge")
            << gifAround(screen, pastTheEdge, 0, false) << pastTheEdge << red << false << screen;
        const QRect onNoScreen(4000, 4000, 400, 400);
        QTest::newRow("no screen, a frame of 400 x 400 at 4,000, 4,000")
            << gifAround({0, 0}, onNoScreen, 0, false) << onNoScreen << red << false
            << QSize(4400, 4400);
        const QRect large(0, 0, 3600, 3600);
        QTest::newRow("frame of 3,600 x 3,600, more than half the screen")
            << gifAround(screen, large, 0, false, 2) << large << red << true << screen;
    }
    void gifsAskedSmallerDecodeTheirFirstFrameOnly() {
        QFETCH(QByteArray, bytes);
        QFETCH(QRect, frame);
        QFETCH(QColor, fill);
        QFETCH(bool, wholeScreen);
        QFETCH(QSize, canvas);
        const auto fortieth = [&canvas](const QSize& stored) {
            return stored == canvas ? stored / 40 : QSize();
        };
        // What the whole screen gives, scaled down by Qt's own reader.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader whole(&buffer);
        whole.setScaledSize(canvas / 40);
        const QImage expected = whole.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(expected.size(), canvas / 40);

        // Qt's limit is the app's from the first picture decoded on.
        Image::fromData(claimingGif(1, 1));
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(32);
        if (wholeScreen)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("exceeds the current allocation"));
        const Image underLimit = Image::fromData(bytes, fortieth);
        QImageReader::setAllocationLimit(limit);
        QCOMPARE(underLimit.isNull(), wholeScreen);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("picture.gif"));
        QVERIFY(writeFile(path, bytes));
        for (const Image& image :
             {Image::fromData(bytes, fortieth), Image::fromFile(path, fortieth)}) {
            QCOMPARE(image.pixelSize(), canvas / 40);
            const QImage shown =
                image.bitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QRectF place(QPointF(frame.topLeft()) / 40, QSizeF(frame.size()) / 40);
            if (!wholeScreen) {
                const QPoint middle = (place & QRectF(shown.rect())).center().toPoint();
                QCOMPARE(shown.pixelColor(middle), QColor(Qt::green));
                QCOMPARE(shown.pixelColor(0, 0), fill);
            }
            // Pixel for pixel as the whole screen scaled down, but where the frame's edge blends.
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QRectF pixel(x, y, 1, 1);
                    if (!place.adjusted(1, 1, -1, -1).contains(pixel) &&
                        place.adjusted(-1, -1, 1, 1).intersects(pixel))
                        continue;
                    const QRgb got = shown.pixel(x, y);
                    const QRgb want = expected.pixel(x, y);
                    for (const int shift : {0, 8, 16, 24})
                        QVERIFY2(qAbs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)) <=
                                     2,
                                 qPrintable(QStringLiteral("at %1, %2: %3 against %4")
                                                .arg(x)
                                                .arg(y)
                                                .arg(got, 8, 16)
                                                .arg(want, 8, 16)));
                }
            }
        }
    }

    // Mutations of a GIF whose screen is 4800 x 4800 around a frame of 2 x 2 (a fuzzing seed), each
    // of which took seconds: Qt's reader allocates and fills the screen before it reads a pixel.
    // Asked for smaller, as a list asks, each is decoded at that size or refused, whatever the time
    // a decode is given. A first frame that does not decode is refused on that frame, without the
    // screen: under a limit far below the screen's bytes Qt rejects no allocation. (An empty first
    // frame is still drawn from the whole screen.)
    void slowGifsFoundByFuzzing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("decoded"); // empty: refused
        const QSize refused(0, 0);
        // The seed's first 36 bytes: the screen, four colours (the background blue), red as the
        // transparent colour, and the first frame's left edge at 3,000. Then the frame's top,
        // width, height and flags, and what follows them.
        const auto gif4800 = [](const char* rest) {
            return QByteArray::fromHex(
                       "474946383961 c012 c012 81 02 00  ff0000 00ff00 0000ff ffffff"
                       "  21f904 01 0000 00 00  2c b80b") +
                   QByteArray::fromHex(rest);
        };
        QTest::newRow("frame of 2 x 0")
            << gif4800("e803 0200 0000 02  000200ccff034c98b0003b") << QSize(4800, 4800);
        // 32 colours announced, 7 bytes left.
        QTest::newRow("local colour table past the end")
            << gif4800("e803 0200 0200 cc  ff034c98b0003b") << refused;
        QTest::newRow("local colour table, then no pixels")
            << gif4800("e803 0200 0200 b0  ac0200306000 00") << refused;
        QTest::newRow("codes past the decoder's table")
            << gif4800("e803 0200 0200 00  0203bfffdc5fdfffdc3f0000283f1fffdc3f3fff283f44ae425fff"
                       "dc3f7fff283f9fffdc3fbfff283fdfff281f0000dc1f1fff6082281f3fffdc1f5fff281f"
                       "7fffdc1f9fff281fbfffdc1fdfffdc00000028001fffdc003fff28005fffdc7c007fff28"
                       "009fffdc00bfff2800dfff80006700800070008000710080006900800000008000004c98"
                       "b0003b")
            << refused;
    }
    void slowGifsFoundByFuzzing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, decoded);
        const auto quarter = [](const QSize& stored) { return stored / 4; };
        const Image smaller = Image::fromData(bytes, quarter);
        QVERIFY(smaller.isNull() || smaller.pixelSize() == decoded / 4);
        if (!decoded.isEmpty())
            return;
        const auto restore = qScopeGuard(
            [limit = QImageReader::allocationLimit()] { QImageReader::setAllocationLimit(limit); });
        QImageReader::setAllocationLimit(32);
        QTest::failOnWarning(QRegularExpression("exceeds the current allocation"));
        QVERIFY(Image::fromData(bytes, quarter).isNull());
    }

    // No screen needs more than MaximumPixels (24 megapixels; the camera's photos have 12) or a
    // side longer than MaximumSide: a picture with more is refused, by its header before a pixel
    // is decoded (an icon by the PNG it holds, whatever its directory says), or, where the header
    // tells less than the picture holds, by the decoder's allocation limit or the decoded size.
    // Each refused one here is a few bytes that Qt alone decodes to tens of megabytes, over
    // seconds. One within the budget is decoded, whatever Qt's own limit would have said.
    void picturesPastThePixelBudgetAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("decoded"); // empty: refused
        const QSize refused(0, 0);
        QTest::newRow("GIF of 512 x 50,000") << claimingGif(512, 50000) << refused;
        QTest::newRow("JPEG claiming 6,000 x 5,000") << claimingJpeg(6000, 5000) << refused;
        QTest::newRow("one-bit PNG a row past the budget") << blackPng(5120, 4916, true) << refused;
        QTest::newRow("icon of 16 x 16 holding a PNG of 5,200 x 5,200")
            << iconAround(blackPng(5200, 5200, false)) << refused;
        QTest::newRow("icon of 16 x 16 holding a one-bit PNG past the budget")
            << iconAround(blackPng(5120, 4916, true)) << refused;
        QTest::newRow("icon of 16 x 16 holding a PNG at the budget")
            << iconAround(blackPng(4096, 6144, false)) << QSize(4096, 6144);
        QTest::newRow("one-bit PNG at the budget")
            << blackPng(5120, 4915, true) << QSize(5120, 4915);
        QTest::newRow("GIF of 20,000 x 3") << claimingGif(20000, 3) << refused;
        // 63 bytes that took Qt seconds to read and its scaler past the end of the bitmap.
        QTest::newRow("BMP of 5 x 4,194,307")
            << QByteArray::fromBase64(
                   "Qk1+AAIAAAAAAAAAAAAoAAAABQAAAAMAQAABAAQAAAAAAAwAAADEAA4AUw4AAA"
                   "cAAAAPAAByAAAAKAADAH4AAQAEAAAwANyqZgAoqpkA3KrMAKs=")
            << refused;
        QTest::newRow("strip of 16,384 x 4") << claimingGif(16384, 4) << QSize(16384, 4);
        QTest::newRow("camera photo of 4,032 x 3,024")
            << claimingJpeg(4032, 3024) << QSize(4032, 3024);
    }
    void picturesPastThePixelBudgetAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, decoded);
        QVERIFY(bytes.size() < 100 * 1024);
        QCOMPARE(Image::fromData(bytes).pixelSize(), decoded);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("picture"));
        QVERIFY(writeFile(path, bytes));
        QCOMPARE(Image::fromFile(path).pixelSize(), decoded);
        // Asked for smaller, a refused picture is still refused, and one within the budget
        // comes at the size asked.
        const auto quarter = [](const QSize& stored) { return stored / 4; };
        QCOMPARE(Image::fromData(bytes, quarter).pixelSize(), decoded / 4);
        QCOMPARE(Image::fromFile(path, quarter).pixelSize(), decoded / 4);
    }

    // libpng takes a text chunk's memory at the length its header declares, before reading it: a
    // hundred bytes announcing a comment of 2 GB would cost 2 GB, on the server's word alone, also
    // inside an icon.
    void chunksLongerThanTheirPictureAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("decoded"); // empty: refused
        const QByteArray comment = pngChunk("tEXt", QByteArray("Comment\0seed", 12));
        QByteArray announcing = comment;
        announcing.replace(0, 4, bigEndian(0x7600000c));
        QTest::newRow("comment announcing 2 GB before the pixels")
            << blackPng(3, 3, false, announcing) << QSize(0, 0);
        QTest::newRow("comment announcing 2 GB after the pixels")
            << blackPng(3, 3, false, {}, announcing) << QSize(0, 0);
        QTest::newRow("icon holding a PNG whose comment announces 2 GB")
            << iconAround(blackPng(3, 3, false, announcing)) << QSize(0, 0);
        QTest::newRow("comment as long as it says")
            << blackPng(3, 3, false, comment, comment) << QSize(3, 3);
        QTest::newRow("icon holding a PNG whose comment is as long as it says")
            << iconAround(blackPng(3, 3, false, comment, comment)) << QSize(3, 3);
    }
    void chunksLongerThanTheirPictureAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, decoded);
        const long peakBefore = peakResidentKilobytes();
        QCOMPARE(Image::fromData(bytes).pixelSize(), decoded);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("picture.png"));
        QVERIFY(writeFile(path, bytes));
        QCOMPARE(Image::fromFile(path).pixelSize(), decoded);
        QCOMPARE_LT(peakResidentKilobytes() - peakBefore, 64 * 1024);
    }

    // A PNG's pixel data holds its rows and no more, yet libpng inflated whatever followed them
    // before it handed the picture over: 4 MB of deflated zeros past the rows of a 4800 × 4800
    // picture kept its decoding thread 12.8 s. Such a picture is refused once its rows are
    // inflated, the rest neither inflated nor read, alone or inside an icon; a few kilobytes
    // past the rows, which libpng takes with a warning, still decode.
    void pixelDataEndsWithItsRows_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("decoded"); // empty: refused
        QTest::addColumn<qint64>("mostInflated");
        constexpr qint64 Kilobytes = 1024;
        constexpr qint64 Gigabytes = 1024 * 1024 * 1024;
        const QSize huge(4800, 4800);
        const QByteArray deep = runawayPng(huge, 16, 7 * Gigabytes / 2);
        const qint64 deepRows = rgbRowBytes(huge, 16);
        // Refused once the rows are inflated, a few kilobytes past them at most.
        QTest::newRow("16-bit PNG of 4800 x 4800, 3.5 GB of zeros past its rows")
            << deep << QSize(0, 0) << deepRows + 64 * Kilobytes;
        QTest::newRow("8-bit PNG of 4800 x 4800, 3.5 GB of zeros past its rows")
            << runawayPng(huge, 8, 7 * Gigabytes / 2) << QSize(0, 0)
            << rgbRowBytes(huge, 8) + 64 * Kilobytes;
        QTest::newRow("icon around the 16-bit PNG")
            << iconAround(deep) << QSize(0, 0) << deepRows + 64 * Kilobytes;
        // Inflated twice, to the end of its rows here and whole by libpng.
        QTest::newRow("PNG of noise, 4 KB past its rows")
            << noisePng(300, 200, 3, 8, false, 4096) << QSize(300, 200)
            << qint64(2 * (200 * (1 + 900) + 4096));
        const qint64 interlacedRows = 97 * (1 + 97 * 8) + 7 * 97; // at most
        QTest::newRow("interlaced 16-bit PNG of noise with alpha, 4 KB past its rows")
            << noisePng(97, 97, 4, 16, true, 4096) << QSize(97, 97) << 2 * (interlacedRows + 4096);
    }
    void pixelDataEndsWithItsRows() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, decoded);
        QFETCH(qint64, mostInflated);
        QCOMPARE_LT(bytes.size(), 4 * 1024 * 1024); // under the reply cap
        forgetPeak();
        const long peakBefore = peakResidentKilobytes();
        const qint64 before = inflatedBytes;
        QCOMPARE(Image::fromData(bytes).pixelSize(), decoded);
        QCOMPARE_LE(inflatedBytes - before, mostInflated);
        if (decoded.isEmpty())
            QCOMPARE_LT(peakResidentKilobytes() - peakBefore, 16 * 1024);
    }

    // A decoding that runs past its time is given up at its reader's next read of the picture's
    // bytes, in every format a picture comes in, and what it had allocated goes with it. The
    // clock here counts those reads: it stands still for half of those a whole decoding makes,
    // then leaps past any bound.
    void decodingsPastTheirTimeAreGivenUp_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("PNG") << noisePicture(300, 300, "png") << QSize(300, 300);
        QTest::newRow("interlaced 16-bit PNG")
            << noisePng(200, 200, 4, 16, true, 0) << QSize(200, 200);
        QTest::newRow("JPEG") << noisePicture(400, 400, "jpeg") << QSize(400, 400);
        QTest::newRow("progressive JPEG")
            << noisePicture(400, 400, "jpeg", true) << QSize(400, 400);
        QTest::newRow("GIF") << gifAround({400, 400}, {0, 0, 400, 400}, 0, false)
                             << QSize(400, 400);
        QTest::newRow("BMP") << noisePicture(200, 200, "bmp") << QSize(200, 200);
        QTest::newRow("icon holding a PNG")
            << iconAround(noisePicture(300, 300, "png")) << QSize(300, 300);
        // 44 MB as decoded, allocated before its rows are read.
        QImage deep(2400, 2400, QImage::Format_RGBA64);
        deep.fill(Qt::darkCyan);
        QTest::newRow("16-bit PNG of 2400 x 2400") << encoded(deep, "PNG") << QSize(2400, 2400);
    }
    void decodingsPastTheirTimeAreGivenUp() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, decoded);
        int reads = 0;
        Image::Decoding still;
        still.clock = [&reads] {
            ++reads;
            return std::chrono::nanoseconds(0);
        };
        QCOMPARE(Image::fromData(bytes, still).pixelSize(), decoded);
        const int half = reads / 2;
        QCOMPARE_GT(half, 10);
        int calls = 0;
        Image::Decoding leaping;
        leaping.clock = [&calls, half]() -> std::chrono::nanoseconds {
            return ++calls > half ? std::chrono::hours(1) : std::chrono::nanoseconds(0);
        };
        const qint64 residentBefore = residentKilobytes();
        QVERIFY(Image::fromData(bytes, leaping).isNull());
        QCOMPARE_LE(calls, half + 3);
        QCOMPARE_LT(residentKilobytes() - residentBefore, 16 * 1024);
    }

    // Reading the thread's CPU time is a system call (2.6 µs on a virtual machine), and Qt's
    // readers read a few bytes at a time, a text PGM one a read: a decoding of 16 KB read that
    // clock at each of some 16,000 reads. The bound is still checked at every read (counted here
    // on a clock of the test's own), but the CPU time is read again only once the coarse clock
    // leaves the bound in doubt: a few times a decoding.
    void decodingsReadTheCpuClockOnlyWhenTheBoundIsInDoubt() {
        QByteArray pgm = "P2\n64 64\n255\n";
        for (int pixel = 0; pixel < 64 * 64; ++pixel)
            pgm += QByteArray::number(pixel % 256) + (pixel % 16 == 15 ? '\n' : ' ');
        int checks = 0;
        Image::Decoding counted;
        counted.clock = [&checks] {
            ++checks;
            return std::chrono::nanoseconds(0);
        };
        QCOMPARE(Image::fromData(pgm, counted).pixelSize(), QSize(64, 64));
        QCOMPARE_GT(checks, 64 * 64);
        const int before = threadClockReadings;
        QCOMPARE(Image::fromData(pgm).pixelSize(), QSize(64, 64));
        QCOMPARE_LT(threadClockReadings - before, checks / 64);
    }

    // At the end of the bytes a reader gets nothing whatever the time, so the bound is not
    // checked there: libjpeg, skipping a marker longer than what is left, asks for more two bytes
    // at a time, tens of thousands of times for these seven.
    void readsPastTheEndLeaveTheBoundAlone() {
        int checks = 0;
        Image::Decoding counted;
        counted.clock = [&checks] {
            ++checks;
            return std::chrono::nanoseconds(0);
        };
        QVERIFY(Image::fromData(QByteArray::fromHex("ffd8ffe0ffe0d9"), counted).isNull());
        QCOMPARE_LT(checks, 100);
    }

    // A decoding's time goes by its picture's pixels, twice as much at 16 bits a channel, whose
    // largest picture took half the bound on a desktop. The clock here stands at the time given
    // from its first reading on.
    void deepPicturesHaveTwiceTheTime_data() {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<bool>("drawn");
        // 1,000 x 1,000 pixels: a sixteenth of the bound (250 ms), the least a picture has.
        QTest::newRow("8 bits, within") << 8 << 200 << true;
        QTest::newRow("8 bits, past") << 8 << 300 << false;
        QTest::newRow("16 bits, past the 8-bit time") << 16 << 300 << true;
        QTest::newRow("16 bits, past") << 16 << 600 << false;
    }
    void deepPicturesHaveTwiceTheTime() {
        QFETCH(int, depth);
        QFETCH(int, milliseconds);
        QFETCH(bool, drawn);
        QCOMPARE(Image::LongestDecoding, std::chrono::milliseconds(4000));
        const QByteArray bytes = noisePng(1000, 1000, 4, depth, false, 0);
        bool started = false;
        Image::Decoding decoding;
        decoding.clock = [&started, milliseconds]() -> std::chrono::nanoseconds {
            if (!std::exchange(started, true))
                return std::chrono::nanoseconds(0);
            return std::chrono::milliseconds(milliseconds);
        };
        QCOMPARE(Image::fromData(bytes, decoding).isNull(), !drawn);
    }

    // Qt's reader decodes a PNG it cannot scale row by row (16 bits a channel, grey) whole and
    // then scales it, and its scaler converts a bitmap of any form but its own into a full-size
    // copy first: a 16-bit picture with alpha asked small peaked at twice its memory decoded
    // whole, a grey one of 16 bits at five times. Asked small, each peaks at no more than
    // decoded whole, and shows its colour to the last row. Each decoding runs in a process of
    // its own (this test run again), so that no memory an earlier one freed hides a rise.
    void picturesAskedSmallPeakNoHigherThanWhole_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("depth");
        QTest::newRow("8 bits") << 3 << 8;
        QTest::newRow("8 bits with alpha") << 4 << 8;
        QTest::newRow("16 bits") << 3 << 16;
        QTest::newRow("16 bits with alpha") << 4 << 16;
        QTest::newRow("grey, 8 bits") << 1 << 8;
        QTest::newRow("grey, 16 bits") << 1 << 16;
    }
    void picturesAskedSmallPeakNoHigherThanWhole() {
        const QSize stored(2048, 3072);
        const QSize small(80, 120);
        const QString picture = qEnvironmentVariable("SPW_IMAGE_PEAK_PICTURE");
        if (!picture.isEmpty()) {
            // The child: one decoding, whole or small, its peak's rise and what it shows.
            QFile file(picture);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // Qt's plugins and the allocation limit are in place before the peak is taken.
            QVERIFY(!Image::fromData(flatPng(4, 4, 4, 16)).isNull());
            forgetPeak();
            const long before = peakResidentKilobytes();
            const bool whole = qEnvironmentVariableIntValue("SPW_IMAGE_PEAK_WHOLE") == 1;
            const Image image =
                whole ? Image::fromData(bytes)
                      : Image::fromData(bytes, [small](const QSize&) { return small; });
            const long rise = peakResidentKilobytes() - before;
            const QImage shown = image.bitmap().convertToFormat(QImage::Format_ARGB32);
            std::printf("decoded %dx%d rise %ld colours %08x %08x\n", shown.width(), shown.height(),
                        rise, shown.isNull() ? 0 : shown.pixel(0, 0),
                        shown.isNull() ? 0 : shown.pixel(shown.width() - 1, shown.height() - 1));
            std::fflush(stdout);
            return;
        }
        QFETCH(int, channels);
        QFETCH(int, depth);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("picture.png"));
        QVERIFY(writeFile(path, flatPng(stored.width(), stored.height(), channels, depth)));
        const auto decodedInAChild = [&path](bool whole) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("SPW_IMAGE_PEAK_PICTURE", path);
            environment.insert("SPW_IMAGE_PEAK_WHOLE", whole ? "1" : "0");
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("picturesAskedSmallPeakNoHigherThanWhole:%1")
                             .arg(QString::fromUtf8(QTest::currentDataTag()))});
            const bool finished = child.waitForFinished(-1);
            return std::pair(
                finished && child.exitCode() == 0,
                QRegularExpression(R"(decoded (\d+)x(\d+) rise (\d+) colours (\w+) (\w+))")
                    .match(QString::fromUtf8(child.readAllStandardOutput())));
        };
        const auto [wholeRan, whole] = decodedInAChild(true);
        QVERIFY(wholeRan && whole.hasMatch());
        QCOMPARE(QSize(whole.captured(1).toInt(), whole.captured(2).toInt()), stored);
        const auto [smallRan, asked] = decodedInAChild(false);
        QVERIFY(smallRan && asked.hasMatch());
        QCOMPARE(QSize(asked.captured(1).toInt(), asked.captured(2).toInt()), small);
        const long wholeRise = whole.captured(3).toLong();
        QCOMPARE_LE(asked.captured(3).toLong(), wholeRise + wholeRise / 8 + 2 * 1024);
        // The colour, at the first pixel and the last, as decoded whole.
        const QRgb colour = whole.captured(4).toUInt(nullptr, 16);
        for (const int at : {4, 5}) {
            const QRgb seen = asked.captured(at).toUInt(nullptr, 16);
            for (const int shift : {0, 8, 16, 24})
                QVERIFY2(qAbs(int((seen >> shift) & 0xff) - int((colour >> shift) & 0xff)) <= 2,
                         qPrintable(
                             QStringLiteral("%1 against %2").arg(seen, 8, 16).arg(colour, 8, 16)));
        }
    }

    // Qt's conversion of 16-bit pixels with alpha to their premultiplied form, which its smooth
    // scaler takes, multiplied the alpha by itself as well: such a picture (a PNG no larger than
    // a megapixel, which a view's form scales itself) came out a quarter opaque, its colours
    // clipped. Decoded, it scales to its own colours.
    void deepPicturesWithAlphaKeepTheirColoursScaled() {
        const Image decoded = Image::fromData(flatPng(200, 300, 4, 16));
        QCOMPARE(decoded.pixelSize(), QSize(200, 300));
        const QImage small = decoded.resized(QSize(20, 30), Image::InterpolationQuality::High)
                                 .bitmap()
                                 .convertToFormat(QImage::Format_ARGB32);
        const QRgb colour = qRgba(0x40, 0x80, 0xc0, 0x80);
        const QRgb seen = small.pixel(10, 15);
        for (const int shift : {0, 8, 16, 24})
            QVERIFY2(qAbs(int((seen >> shift) & 0xff) - int((colour >> shift) & 0xff)) <= 2,
                     qPrintable(QString::number(seen, 16)));
    }

    // A picture by address is a raster: Qt's SVG reader inflates a compressed one whole (200 KB
    // of it took 630 MB), renders it in one call that no bound reaches, and reads the local files
    // its image elements name.
    void vectorPicturesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                               "height=\"40\"><rect width=\"40\" height=\"40\"/></svg>";
        QTest::newRow("SVG") << svg;
        QTest::newRow("SVG naming a local file")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" "
                          "height=\"40\"><image width=\"40\" height=\"40\" "
                          "xlink:href=\"/etc/hostname\"/></svg>");
        // 48 MB of comment, compressed.
        const QByteArray comment = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" "
                                   "height=\"4\"><!--" +
                                   QByteArray(48 * 1024 * 1024, ' ') + "--></svg>";
        QTest::newRow("compressed SVG of 48 MB") << gzipped(comment);
    }
    void vectorPicturesAreRefused() {
        QFETCH(QByteArray, bytes);
        forgetPeak();
        const long peakBefore = peakResidentKilobytes();
        QVERIFY(Image::fromData(bytes).isNull());
        QVERIFY(Image::fromData(bytes, [](const QSize& stored) { return stored / 2; }).isNull());
        QCOMPARE_LT(peakResidentKilobytes() - peakBefore, 16 * 1024);
    }
};

QTEST_MAIN(ImageTest)
#include "tst_image.moc"
