#include "platform/ui/ImageDecoding.h"

#include "platform/ui/BoundedDevice.h"
#include "platform/ui/ImageHeaders.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>
#include <QRgba64>
#include <QScopeGuard>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>
#include <zlib.h>

namespace ImageDecoding {
namespace {
using ImageHeaders::GifHeader;
using ImageHeaders::Header;
using ImageHeaders::headerOf;
using ImageHeaders::iconPngStart;
using ImageHeaders::pngRowBytes;
using ImageHeaders::pngSignature;
using ImageHeaders::withinBudget;

Image::Orientation orientationOf(QImageIOHandler::Transformations transformation) {
    using O = Image::Orientation;
    switch (int(transformation)) {
    case QImageIOHandler::TransformationMirror:
        return O::UpMirrored;
    case QImageIOHandler::TransformationFlip:
        return O::DownMirrored;
    case QImageIOHandler::TransformationRotate180:
        return O::Down;
    case QImageIOHandler::TransformationRotate90:
        return O::Right;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return O::RightMirrored;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return O::LeftMirrored;
    case QImageIOHandler::TransformationRotate270:
        return O::Left;
    default:
        return O::Up;
    }
}

// The bytes a pixel of the deepest bitmap a reader may give takes: sixteen for four channels of
// floating point, eight for the four 16-bit channels of a deep PNG.
qint64 deepestPixelBytes() {
    int deepest = 0;
    for (int format = QImage::Format_Invalid + 1; format < QImage::NImageFormats; ++format)
        deepest =
            std::max(deepest, int(QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel()));
    return deepest / 8;
}

// Every decoder that allocates through Qt's image handlers stops at the bytes of the largest
// picture in the deepest form: the guard for a header that says less than it holds (an icon's
// directory against the picture inside it) or a reader that cannot tell the size beforehand. At
// four bytes a pixel, a 16-bit PNG of 18 megapixels (eight bytes each) was refused by Qt although
// the pixel budget admits it; only the app's own rules refuse a picture.
void limitAllocations() {
    static const bool limited = [] {
        QImageReader::setAllocationLimit(
            int(Image::MaximumPixels * deepestPixelBytes() / (1024 * 1024)));
        return true;
    }();
    Q_UNUSED(limited);
}

// Qt's GIF reader allocates the whole logical screen for the first picture and cannot decode at
// a smaller size: 35 bytes whose screen is 4800 x 4800 around a frame of one pixel cost 88 MB
// however small the picture is drawn. Asked for smaller than its screen, a GIF whose first frame
// covers at most half of it is decoded at that frame alone: the reader gets a copy whose screen
// is the frame's size and one column more, the frame at its top left, so that the column holds
// what Qt fills the screen with outside the frame (the background colour, transparent where the
// frame has a transparent colour). The picture is then made at the size asked as the whole
// screen would have been scaled down to it: that fill, and the frame scaled at its scaled place,
// cut at the screen's edge as Qt cuts it. A copy that gives no picture at all is refused (a null
// image): Qt's reader fails on the frame's colour table and codes, which the copy keeps byte for
// byte, wherever the frame lies and whatever the screen, so the whole screen would fail as well,
// and only after Qt had allocated and filled it in one step no bound on the decoding can cut
// short (fuzzing found a few bytes of such GIFs that took seconds each). Nothing when the copy
// decodes to another size than the header says, or when its decoding ran past its time (the
// device is then ended, so the caller reports it as such); the whole screen is then decoded as
// before.
std::optional<QImage> gifFirstFrame(BoundedDevice& device, const GifHeader& gif,
                                    const QSize& wanted) {
    const QSize canvas = gif.canvas();
    if (gif.descriptor < 0 || gif.frame.isEmpty() ||
        2 * qint64(gif.frame.width()) * gif.frame.height() >
            qint64(canvas.width()) * canvas.height())
        return std::nullopt;
    const qint64 start = device.pos();
    QByteArray bytes = device.read(device.size() - start);
    device.seek(start);
    if (bytes.size() < gif.descriptor + 9)
        return std::nullopt;
    const auto put = [&bytes](qint64 at, int value) {
        bytes[at] = char(value & 0xff);
        bytes[at + 1] = char((value >> 8) & 0xff);
    };
    // The frame's sides are within the budget's longest side, so one more still fits the field.
    const QSize screen(gif.frame.width() + 1, gif.frame.height());
    put(6, screen.width());
    put(8, screen.height());
    put(gif.descriptor + 1, 0);
    put(gif.descriptor + 3, 0);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BoundedDevice copy(buffer, 0, -1, device);
    QImageReader reader(&copy, "gif");
    const QImage frame = reader.read();
    if (copy.ranLong()) {
        device.end();
        return std::nullopt;
    }
    if (frame.isNull())
        return QImage();
    if (frame.size() != screen)
        return std::nullopt;
    QImage picture(wanted, frame.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                   : QImage::Format_RGB32);
    if (picture.isNull())
        return std::nullopt;
    picture.fill(QColor::fromRgba(frame.pixel(gif.frame.width(), 0)));
    const qreal x = qreal(wanted.width()) / canvas.width();
    const qreal y = qreal(wanted.height()) / canvas.height();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(gif.origin.x() * x, gif.origin.y() * y, gif.frame.width() * x,
                             gif.frame.height() * y),
                      frame, QRectF(QPointF(0, 0), QSizeF(gif.frame)));
    painter.end();
    return picture;
}

// libpng inflates a PNG's pixel data row by row and, once the rows are complete, goes on
// inflating whatever the data still holds, a kilobyte at a time, before it hands the picture
// over: 4 MB of deflated zeros past the rows of a 4800 x 4800 picture kept it for 12.8 s. The
// data of a PNG holds its rows and no more, so one whose data runs on past them is broken: it is
// refused as soon as its rows are inflated here (into a small buffer that keeps nothing), and the
// rest is neither inflated nor read. A few kilobytes past the rows, which libpng takes with a
// warning, pass. Data too short to inflate to much more than the rows however it is made (one
// deflated byte gives at most 1,032) is not inflated here at all.
bool pngRunsPastItsRows(BoundedDevice& device) {
    constexpr qint64 PastTheRows = 64 * 1024;
    constexpr qint64 MostPerByte = 1032;
    constexpr qint64 CheapPastTheRows = 16 * 1024 * 1024;
    // The picture starts the device; a reader that read its header left it further on.
    const qint64 resume = device.pos();
    const auto restore = qScopeGuard([&device, resume] { device.seek(resume); });
    device.seek(0);
    qint64 png = 0;
    if (const std::optional<qint64> inner = iconPngStart(device))
        png = *inner;
    else if (device.peek(8) != pngSignature)
        return false;
    const qint64 end = device.size();
    // The header, then the pixel data: the chunks of it that follow one another.
    device.seek(png + 8);
    const QByteArray first = device.read(8 + 13);
    if (first.size() < 8 + 13 || QByteArrayView(first).sliced(4, 4) != "IHDR")
        return false;
    const std::optional<qint64> rowBytes = pngRowBytes(first.sliced(8));
    if (!rowBytes)
        return false;
    QList<std::pair<qint64, qint64>> data; // where each piece of pixel data lies, its length
    qint64 compressed = 0;
    for (qint64 at = png + 8; at + 8 <= end && device.seek(at);) {
        const QByteArray head = device.read(8);
        if (head.size() < 8)
            break;
        const qint64 length = qFromBigEndian<quint32>(head.data());
        if (QByteArrayView(head).sliced(4, 4) == "IDAT") {
            data.append({at + 8, std::min(length, end - at - 8)});
            compressed += data.last().second;
        } else if (!data.isEmpty()) {
            break;
        }
        at += 12 + length;
    }
    const qint64 limit = *rowBytes + PastTheRows;
    if (compressed * MostPerByte <= *rowBytes + CheapPastTheRows)
        return false;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    const auto done = qScopeGuard([&stream] { inflateEnd(&stream); });
    std::vector<char> input(64 * 1024);
    std::vector<char> output(64 * 1024);
    qint64 inflated = 0;
    for (const auto& [at, length] : data) {
        for (qint64 taken = 0; taken < length;) {
            if (device.ranLong() || !device.seek(at + taken))
                return false;
            const qint64 read =
                device.read(input.data(), std::min<qint64>(qint64(input.size()), length - taken));
            if (read <= 0)
                return false;
            taken += read;
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = uInt(read);
            while (stream.avail_in > 0) {
                const auto room = uInt(std::min<qint64>(qint64(output.size()), limit - inflated));
                stream.next_out = reinterpret_cast<Bytef*>(output.data());
                stream.avail_out = room;
                const int result = inflate(&stream, Z_NO_FLUSH);
                inflated += room - stream.avail_out;
                if (result == Z_STREAM_END)
                    return false;
                // With no room left, zlib still reads what gives no pixels (a block's end, the
                // stream's end and check) and stops at the first byte past the limit.
                if (result == Z_BUF_ERROR && room == 0)
                    return true;
                if (result != Z_OK)
                    return false; // broken data: libpng tells it
            }
        }
    }
    return false; // cut short: libpng tells it
}

// libpng takes the memory for a text, profile or unknown chunk at the length its header declares,
// before it reads a byte of it: a hundred bytes announcing a 2 GB comment cost 2 GB and seconds.
// No chunk can hold more than the bytes after its header, so a PNG that says one does is broken
// and refused unread. Pixel data is read as a stream and not taken at its declared length. The
// PNG an icon holds is read by libpng too.
bool pngChunksFit(QIODevice& device) {
    const qint64 start = device.pos();
    qint64 png = start;
    if (const std::optional<qint64> inner = iconPngStart(device))
        png = *inner;
    else if (device.peek(8) != pngSignature)
        return true;
    const qint64 end = device.size();
    bool fits = true;
    for (qint64 at = png + 8; fits && at + 8 <= end && device.seek(at);) {
        std::array<char, 8> head{};
        if (device.read(head.data(), 8) != 8)
            break;
        const quint32 length = qFromBigEndian<quint32>(head.data());
        const QByteArrayView type(head.data() + 4, 4);
        if (type == "IEND")
            break;
        fits = type == "IDAT" || length <= end - at - 8;
        at += 12 + qint64(length);
    }
    device.seek(start);
    return fits;
}

// The share of `longest` a picture of `stored` pixels may take, twice that at 16 bits a channel
// (see Image::LongestDecoding).
std::chrono::nanoseconds boundFor(const QSize& stored, bool deep,
                                  std::chrono::nanoseconds longest) {
    const double share =
        stored.isValid()
            ? std::clamp(double(stored.width()) * stored.height() / double(Image::MaximumPixels),
                         1.0 / 16, 1.0)
            : 1.0;
    return std::chrono::nanoseconds(qint64(double(longest.count()) * share * (deep ? 2 : 1)));
}

// A vector picture is drawn, not decoded: Qt's SVG reader inflates a compressed one whole into
// memory (200 KB of it took 630 MB), renders it in one call that no read interrupts, and loads
// the local files its image elements name.
bool isVector(QImageReader& reader) {
    const QByteArray format = reader.format();
    return format == "svg" || format == "svgz";
}

// Qt's PNG reader can scale a picture as it reads it, never holding it whole, but that scaling
// costs more than the decoding itself: each avatar of the teacher's home (160 pixels asked for
// at 100) took some 5 M instructions instead of 2 M. A PNG of up to this many pixels (4 MiB at 8
// bits a channel, 8 at 16) is decoded whole and then scaled (or handed on whole to a caller that
// scales it anyway), as the formats that cannot scale as they read are; a larger one is scaled
// as it is read where Qt's reader can (Header::rowByRow).
constexpr qint64 PngPixelsDecodedWhole = 1024 * 1024;

// Qt 6.4's conversion of 16-bit pixels with alpha to their premultiplied form multiplies the alpha
// by itself as well: a half transparent pixel came out a quarter opaque, its colours clipped.
// Its smooth scaler takes that conversion, so every such picture scaled (asked small, or made
// into a view's form) showed wrong colours. Such a bitmap is premultiplied here, where it lies,
// as it is decoded; Qt scales and draws the premultiplied form as it is.
void premultiplyDeep(QImage& bitmap) {
    if (bitmap.format() != QImage::Format_RGBA64)
        return;
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgba64*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            pixels[x] = pixels[x].premultiplied();
    }
    bitmap.reinterpretAsFormat(QImage::Format_RGBA64_Premultiplied);
}

// Qt's smooth scaler works on pixels of its own forms (RGB32 and premultiplied ARGB32, and their
// kin of 16 bits a channel) and first converts a bitmap of any other form into a full-size copy,
// beside the picture as decoded: a 16-bit PNG with alpha (not premultiplied) asked small peaked
// at twice its memory decoded whole, a 16-bit grey one at five times. A bitmap whose pixels take
// as many bytes as the scaler's is converted where it lies (this decoding holds it alone); one of
// fewer (grey, a palette) is scaled a band of rows at a time, each band converted on its own.
// A band's rows are its share of the picture rounded to whole rows, so a row of the result may
// take its pixels from up to a source row off where one scaling of the whole takes them. One
// that is not larger than the size (a header that told more than the picture holds) is scaled
// whole.
QImage scaledDown(QImage bitmap, const QSize& size) {
    const auto scaled = [](const QImage& from, const QSize& to) {
        return from.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const bool alpha = bitmap.hasAlphaChannel();
    const QImage::Format form =
        bitmap.depth() > 32 || bitmap.format() == QImage::Format_Grayscale16
            ? (alpha ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBX64)
            : (alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const qint64 rows = bitmap.height();
    if (bitmap.depth() >= int(QImage::toPixelFormat(form).bitsPerPixel()) ||
        rows <= size.height()) {
        bitmap.convertTo(form);
        return scaled(bitmap, size);
    }
    // Some 64 rows of the picture a band, each converted into the one buffer (a buffer a band,
    // freed in turn, adds up to the full-size copy where freed memory is held a while, as under
    // AddressSanitizer).
    constexpr qint64 BandRows = 64;
    const int step = int(std::max<qint64>(1, BandRows * size.height() / rows));
    QImage picture(size, form);
    QImage converted(bitmap.width(), int((step * rows + size.height() - 1) / size.height() + 1),
                     form);
    if (picture.isNull() || converted.isNull())
        return QImage();
    QPainter painter(&converted);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int top = 0; top < size.height(); top += step) {
        const int bottom = std::min(size.height(), top + step);
        const int from = int(top * rows / size.height());
        const int to = int(bottom * rows / size.height());
        // The band's rows where they lie (the bitmap is this decoding's alone, so giving the view
        // the bitmap's colours copies nothing).
        QImage rowsOf(bitmap.scanLine(from), bitmap.width(), to - from, bitmap.bytesPerLine(),
                      bitmap.format());
        if (bitmap.colorCount() > 0)
            rowsOf.setColorTable(bitmap.colorTable());
        painter.drawImage(0, 0, rowsOf);
        const QImage band = scaled(QImage(converted.constBits(), converted.width(), to - from,
                                          converted.bytesPerLine(), form),
                                   QSize(size.width(), bottom - top));
        if (band.isNull())
            return QImage();
        for (int y = 0; y < band.height(); ++y)
            std::memcpy(picture.scanLine(top + y), band.constScanLine(y),
                        size_t(std::min(picture.bytesPerLine(), band.bytesPerLine())));
    }
    painter.end();
    if (bitmap.colorSpace().isValid())
        picture.setColorSpace(bitmap.colorSpace());
    return picture;
}

Image decodeBounded(BoundedDevice& device, const Image::Decoding& decoding) {
    limitAllocations();
    // libpng takes a chunk's memory at its claimed length before reading it (see pngChunksFit).
    if (!pngChunksFit(device))
        return Image();
    QImageReader whole(&device);
    // Before the header is read: Qt's SVG reader reads a whole document for its size.
    if (isVector(whole))
        return Image();
    // Refused on its header, before a pixel is allocated: a few bytes of GIF or JPEG may
    // announce a bitmap of hundreds of megabytes that takes seconds to fill.
    const Header header = headerOf(device, whole);
    if (header.refused)
        return Image();
    device.setBound(boundFor(header.stored, header.deep, decoding.longest));
    if (pngRunsPastItsRows(device) || device.ranLong())
        return Image();
    // Qt's icon reader decodes a PNG entry from a copy of its bytes, which the bound does not
    // reach: the PNG is read here, from the icon's own bytes.
    std::optional<BoundedDevice> png;
    if (header.png)
        png.emplace(device, header.png->start, header.png->end, device);
    QImageReader inner;
    if (png) {
        inner.setDevice(&*png);
        inner.setFormat("png");
    }
    QImageReader& reader = png ? inner : whole;
    const QSize& stored = header.stored;
    QSize scaledAfter;
    if (decoding.size && stored.isValid()) {
        const QSize wanted = decoding.size(stored);
        if (!wanted.isEmpty() && wanted.width() < stored.width() &&
            wanted.height() < stored.height()) {
            if (header.gif) {
                if (std::optional<QImage> picture = gifFirstFrame(device, *header.gif, wanted))
                    return Image(std::move(*picture), decoding.scale);
                if (device.ranLong())
                    return Image();
            }
            // Qt's reader scales a JPEG as it decodes it and a PNG of Header::rowByRow as it
            // reads its rows; any other picture it decodes whole and then scales through a
            // full-size copy, which scaledDown does without.
            const bool png = reader.format() == "png";
            const bool small = qint64(stored.width()) * stored.height() <= PngPixelsDecodedWhole;
            if (reader.supportsOption(QImageIOHandler::ScaledSize) &&
                (!png || (header.rowByRow && !small)))
                reader.setScaledSize(wanted);
            else if (!png || !small || !decoding.scaledLater)
                scaledAfter = wanted;
        }
    }
    // The orientation stays a property of the picture, as the phone keeps it, instead of being
    // baked into the pixels on load.
    reader.setAutoTransform(false);
    QImage bitmap = reader.read();
    // A reader whose data ended for its time has given what it had read, or nothing.
    if (device.ranLong() || (png && png->ranLong()))
        return Image();
    // A bitmap shallower than the deepest form passes the allocation limit with more pixels than
    // the budget, and every drawing of it would take four bytes a pixel.
    if (bitmap.isNull() || !withinBudget(bitmap.size()))
        return Image();
    premultiplyDeep(bitmap);
    if (scaledAfter.isValid()) {
        bitmap = scaledDown(std::move(bitmap), scaledAfter);
        if (bitmap.isNull())
            return Image();
    }
    return Image(std::move(bitmap), decoding.scale, orientationOf(reader.transformation()));
}

} // namespace

Image decode(QIODevice& source, const Image::Decoding& decoding) {
    // What comes as a stream is taken whole first: the checks above look back and ahead.
    if (source.isSequential()) {
        QBuffer whole;
        whole.setData(source.readAll());
        whole.open(QIODevice::ReadOnly);
        BoundedDevice device(whole, 0, -1, decoding.longest, decoding.clock);
        return decodeBounded(device, decoding);
    }
    BoundedDevice device(source, source.pos(), -1, decoding.longest, decoding.clock);
    return decodeBounded(device, decoding);
}

} // namespace ImageDecoding
