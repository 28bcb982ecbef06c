#include "platform/ui/Image.h"

#include "platform/ui/BoundedDevice.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <vector>
#include <zlib.h>

namespace {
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

bool withinBudget(const QSize& pixels) {
    return qint64(pixels.width()) * pixels.height() <= Image::MaximumPixels &&
           pixels.width() <= Image::MaximumSide && pixels.height() <= Image::MaximumSide;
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

// What a GIF's header says of its first picture: the logical screen, and the first frame's place
// in it and size.
struct GifHeader {
    QSize screen;
    QPoint origin;
    QSize frame;            // invalid when no frame follows
    qint64 descriptor = -1; // where the first image descriptor begins, from the header's start
    // Qt's decoder allocates the first picture at the logical screen, a side of zero taken from
    // the first frame's extent. The size Qt's reader reports is not that: it takes the frame's
    // extent wherever the screen is ten times larger, so a screen of 514 × 35,074 around a frame
    // of one pixel passes as 514 × 1 and is then allocated and filled in full.
    QSize canvas() const {
        return {screen.width() > 0 ? screen.width() : origin.x() + frame.width(),
                screen.height() > 0 ? screen.height() : origin.y() + frame.height()};
    }
};

// Reads a GIF's logical screen and walks its blocks to the first image descriptor, past the
// colour table and any extensions. Nothing for another format or a device that cannot seek.
std::optional<GifHeader> gifHeader(QIODevice& device) {
    const QByteArray head = device.peek(13);
    if (device.isSequential() || head.size() < 13 ||
        (!head.startsWith("GIF87a") && !head.startsWith("GIF89a")))
        return std::nullopt;
    const auto side = [](const char* at) { return int(qFromLittleEndian<quint16>(at)); };
    GifHeader gif;
    gif.screen = QSize(side(head.data() + 6), side(head.data() + 8));
    const qint64 start = device.pos();
    const qint64 end = device.size();
    const auto flags = quint8(head.at(10));
    qint64 at = start + 13 + ((flags & 0x80) ? 3 * (qint64(2) << (flags & 7)) : 0);
    // Each step reads at `at` only what lies before the end (a buffer warns of a seek past it).
    const auto read = [&device, end, &at](char* into, qint64 length) {
        if (at + length > end || !device.seek(at) || device.read(into, length) != length)
            return false;
        at += length;
        return true;
    };
    for (char introducer = 0; read(&introducer, 1);) {
        if (introducer == ',') {
            std::array<char, 8> place{};
            const qint64 descriptor = at - 1 - start;
            if (read(place.data(), 8)) {
                gif.origin = QPoint(side(place.data()), side(place.data() + 2));
                gif.frame = QSize(side(place.data() + 4), side(place.data() + 6));
                gif.descriptor = descriptor;
            }
            break;
        }
        // An extension: its label, then blocks of data, each after its length, up to an empty one.
        char length = 0;
        if (introducer != '!' || !read(&length, 1))
            break;
        for (length = 1; length != 0 && read(&length, 1);)
            at += quint8(length);
        if (length != 0)
            break;
    }
    device.seek(start);
    return gif;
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

constexpr QByteArrayView pngSignature("\x89PNG\r\n\x1a\n", 8);

// The PNG an icon's (or cursor's) first entry holds: the picture Qt's reader decodes for it,
// through libpng, from the bytes the entry's directory names.
struct IconPng {
    qint64 start = 0;
    qint64 end = 0;
};

// The PNG of an icon's first entry. Nothing for another format, an entry that is not a PNG (Qt
// reads those only up to 256 pixels a side) or a device that cannot seek.
std::optional<IconPng> iconPng(QIODevice& device) {
    constexpr int Directory = 6;
    constexpr int Entry = 16;
    const QByteArray head = device.peek(Directory + Entry);
    if (device.isSequential() || head.size() < Directory + Entry ||
        qFromLittleEndian<quint16>(head.data()) != 0 ||
        (qFromLittleEndian<quint16>(head.data() + 2) != 1 &&
         qFromLittleEndian<quint16>(head.data() + 2) != 2) ||
        qFromLittleEndian<quint16>(head.data() + 4) == 0)
        return std::nullopt;
    const qint64 start = device.pos();
    const qint64 at = start + qFromLittleEndian<quint32>(head.data() + Directory + 12);
    std::array<char, 8> signature{};
    const bool read = at + qint64(signature.size()) <= device.size() && device.seek(at) &&
                      device.read(signature.data(), 8) == 8;
    device.seek(start);
    if (!read || QByteArrayView(signature.data(), 8) != pngSignature)
        return std::nullopt;
    return IconPng{at,
                   std::min(device.size(),
                            at + qint64(qFromLittleEndian<quint32>(head.data() + Directory + 8)))};
}

std::optional<qint64> iconPngStart(QIODevice& device) {
    const std::optional<IconPng> png = iconPng(device);
    return png ? std::optional<qint64>(png->start) : std::nullopt;
}

// The size of the PNG an icon holds. The size Qt's reader reports is the directory's, which may
// say 16 x 16 around a PNG of any size; the PNG is decoded whole before any smaller size asked
// for is made of it.
std::optional<QSize> iconPngSize(QIODevice& device) {
    const std::optional<qint64> at = iconPngStart(device);
    if (!at)
        return std::nullopt;
    const qint64 start = device.pos();
    // The signature, then the header chunk's length and type, then its width and height.
    std::array<char, 24> png{};
    const bool read = *at + qint64(png.size()) <= device.size() && device.seek(*at) &&
                      device.read(png.data(), png.size()) == qint64(png.size());
    device.seek(start);
    if (!read || QByteArrayView(png.data() + 12, 4) != "IHDR")
        return std::nullopt;
    const auto side = [](const char* bytes) {
        return int(std::min<quint32>(qFromBigEndian<quint32>(bytes), INT_MAX));
    };
    return QSize(side(png.data() + 16), side(png.data() + 20));
}

// The bytes a PNG's pixel data inflates to: its filtered rows, each after its filter byte, pass
// by pass for an interlaced one. Nothing for a header libpng refuses anyway.
std::optional<qint64> pngRowBytes(const QByteArray& header) {
    if (header.size() < 13)
        return std::nullopt;
    const qint64 width = qFromBigEndian<quint32>(header.data());
    const qint64 height = qFromBigEndian<quint32>(header.data() + 4);
    const int depth = quint8(header.at(8));
    const int colour = quint8(header.at(9));
    const int interlace = quint8(header.at(12));
    static constexpr std::array<int, 7> channels{1, 0, 3, 1, 2, 0, 4};
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX || colour > 6 ||
        channels[size_t(colour)] == 0 || interlace > 1 ||
        (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16))
        return std::nullopt;
    const qint64 bits = qint64(channels[size_t(colour)]) * depth;
    const auto rows = [bits](qint64 w, qint64 h) {
        return w <= 0 || h <= 0 ? 0 : h * (1 + (w * bits + 7) / 8);
    };
    if (interlace == 0)
        return rows(width, height);
    // Adam7: each pass's first column and row, and its steps.
    static constexpr std::array<std::array<int, 4>, 7> passes{{{0, 0, 8, 8},
                                                               {4, 0, 8, 8},
                                                               {0, 4, 4, 8},
                                                               {2, 0, 4, 4},
                                                               {0, 2, 2, 4},
                                                               {1, 0, 2, 2},
                                                               {0, 1, 1, 2}}};
    qint64 total = 0;
    for (const auto& [x, y, dx, dy] : passes)
        total += rows((width - x + dx - 1) / dx, (height - y + dy - 1) / dy);
    return total;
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

// Whether the PNG starting at `at` keeps 16 bits a channel, as its header's bit depth says.
bool pngIsDeep(QIODevice& device, qint64 at) {
    const qint64 start = device.pos();
    // The signature, the header chunk's length and type, its width and height, then the depth.
    std::array<char, 25> png{};
    const bool read = device.seek(at) && device.read(png.data(), png.size()) == qint64(png.size());
    device.seek(start);
    return read && QByteArrayView(png.data(), 8) == pngSignature &&
           QByteArrayView(png.data() + 12, 4) == "IHDR" && quint8(png[24]) == 16;
}

// What a picture's header tells, as a decoding judges it. Qt's GIF reader would scan the whole
// file for a size that is not the one it allocates, so a GIF is judged by its own header; an
// icon, whatever its directory says, by the PNG it holds.
struct Header {
    QSize stored; // invalid when the header tells none
    std::optional<GifHeader> gif;
    std::optional<IconPng> png; // the icon's PNG
    bool deep = false;          // a PNG of 16 bits a channel
    // Refused on the header alone: a GIF's frame larger than the budget is, whatever its screen
    // (Qt draws only what falls on the screen, but decodes every pixel the frame claims).
    bool refused = false;
};

Header headerOf(QIODevice& device, QImageReader& reader) {
    Header header;
    header.gif = gifHeader(device);
    if (header.gif) {
        header.stored = header.gif->canvas();
        header.refused = !withinBudget(header.gif->frame);
    } else if (const std::optional<QSize> inner = iconPngSize(device)) {
        header.stored = *inner;
        header.png = iconPng(device);
        header.deep = header.png && pngIsDeep(device, header.png->start);
    } else {
        header.stored = reader.size();
        header.deep = pngIsDeep(device, 0);
    }
    header.refused = header.refused || (header.stored.isValid() && !withinBudget(header.stored));
    return header;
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
// scales it anyway), as Qt's reader scales the formats that cannot scale as they read; a larger
// one is still scaled as it is read.
constexpr qint64 PngPixelsDecodedWhole = 1024 * 1024;

bool scalesAsItReads(QImageReader& reader, const QSize& stored) {
    return reader.format() != "png" ||
           qint64(stored.width()) * stored.height() > PngPixelsDecodedWhole;
}

Image decode(BoundedDevice& device, const Image::Decoding& decoding) {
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
            if (scalesAsItReads(reader, stored))
                reader.setScaledSize(wanted);
            else if (!decoding.scaledLater)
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
    if (scaledAfter.isValid())
        bitmap = bitmap.scaled(scaledAfter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Image(std::move(bitmap), decoding.scale, orientationOf(reader.transformation()));
}

Image decodeDevice(QIODevice& source, const Image::Decoding& decoding) {
    // What comes as a stream is taken whole first: the checks above look back and ahead.
    if (source.isSequential()) {
        QBuffer whole;
        whole.setData(source.readAll());
        whole.open(QIODevice::ReadOnly);
        BoundedDevice device(whole, 0, -1, decoding.longest, decoding.clock);
        return decode(device, decoding);
    }
    BoundedDevice device(source, source.pos(), -1, decoding.longest, decoding.clock);
    return decode(device, decoding);
}

Image decodeData(const QByteArray& data, const Image::Decoding& decoding) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return decodeDevice(buffer, decoding);
}

// The reader finds the format from the bytes, as it does for every picture of the app.
Image decodeFile(const QString& path, const Image::Decoding& decoding) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Image();
    return decodeDevice(file, decoding);
}

} // namespace

Image::Image(QImage bitmap, qreal scale, Orientation orientation)
    : m_bitmap(std::move(bitmap))
    , m_scale(scale > 0 ? scale : 1.0)
    , m_orientation(orientation) {
}

Image Image::fromData(const QByteArray& data, const Decoding& decoding) {
    return decodeData(data, decoding);
}

Image Image::fromData(const QByteArray& data, qreal scale) {
    Decoding decoding;
    decoding.scale = scale;
    return decodeData(data, decoding);
}

Image Image::fromData(const QByteArray& data,
                      const std::function<QSize(const QSize& stored)>& size) {
    Decoding decoding;
    decoding.size = size;
    return decodeData(data, decoding);
}

Image Image::fromFile(const QString& path, const Decoding& decoding) {
    return decodeFile(path, decoding);
}

Image Image::fromFile(const QString& path, qreal scale) {
    Decoding decoding;
    decoding.scale = scale;
    return decodeFile(path, decoding);
}

Image Image::fromFile(const QString& path, const std::function<QSize(const QSize& stored)>& size) {
    Decoding decoding;
    decoding.size = size;
    return decodeFile(path, decoding);
}

QSize Image::storedSize(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return headerOf(buffer, reader).stored;
}

bool Image::swapsSides(Orientation orientation) {
    switch (orientation) {
    case Orientation::Left:
    case Orientation::Right:
    case Orientation::LeftMirrored:
    case Orientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

QSizeF Image::size() const {
    const QSizeF points(m_bitmap.width() / m_scale, m_bitmap.height() / m_scale);
    return swapsSides(m_orientation) ? points.transposed() : points;
}

QSize Image::pixelSize() const {
    return swapsSides(m_orientation) ? m_bitmap.size().transposed() : m_bitmap.size();
}

QTransform Image::displayTransform(Orientation orientation, const QSize& storedSize) {
    const qreal w = storedSize.width();
    const qreal h = storedSize.height();
    switch (orientation) {
    case Orientation::Up:
        return QTransform();
    case Orientation::Down:
        return QTransform(-1, 0, 0, -1, w, h);
    case Orientation::Left:
        return QTransform(0, -1, 1, 0, 0, w);
    case Orientation::Right:
        return QTransform(0, 1, -1, 0, h, 0);
    case Orientation::UpMirrored:
        return QTransform(-1, 0, 0, 1, w, 0);
    case Orientation::DownMirrored:
        return QTransform(1, 0, 0, -1, 0, h);
    case Orientation::LeftMirrored:
        return QTransform(0, 1, 1, 0, 0, 0);
    case Orientation::RightMirrored:
        return QTransform(0, -1, -1, 0, h, w);
    }
    return QTransform();
}

QImage Image::uprightBitmap() const {
    if (m_bitmap.isNull())
        return QImage();
    // Exact pixel moves only: mirroring and quarter turns never resample.
    const auto quarterTurn = [this] { return m_bitmap.transformed(QTransform().rotate(90)); };
    switch (m_orientation) {
    case Orientation::Up:
        return m_bitmap;
    case Orientation::Down:
        return m_bitmap.mirrored(true, true);
    case Orientation::Left:
        return m_bitmap.transformed(QTransform().rotate(270));
    case Orientation::Right:
        return quarterTurn();
    case Orientation::UpMirrored:
        return m_bitmap.mirrored(true, false);
    case Orientation::DownMirrored:
        return m_bitmap.mirrored(false, true);
    case Orientation::LeftMirrored:
        return quarterTurn().mirrored(true, false);
    case Orientation::RightMirrored:
        return quarterTurn().mirrored(false, true);
    }
    return m_bitmap;
}

Image Image::fixOrientation() const {
    return Image(uprightBitmap(), m_scale, Orientation::Up);
}

Image Image::withOrientation(Orientation orientation) const {
    return Image(m_bitmap, m_scale, orientation);
}

Image Image::withScale(qreal scale) const {
    return Image(m_bitmap, scale, m_orientation);
}

Image::Orientation Image::turnedClockwise(Orientation orientation) {
    static constexpr std::array<int, 8> table{3, 2, 0, 1, 7, 6, 4, 5};
    return Orientation(table[size_t(orientation)]);
}

Image::Orientation Image::turnedAnticlockwise(Orientation orientation) {
    static constexpr std::array<int, 8> table{2, 3, 1, 0, 6, 7, 5, 4};
    return Orientation(table[size_t(orientation)]);
}

Image Image::rotatedClockwise() const {
    return Image(m_bitmap, 1.0, turnedClockwise(m_orientation));
}

Image Image::rotatedAnticlockwise() const {
    return Image(m_bitmap, 1.0, turnedAnticlockwise(m_orientation));
}

Image Image::resized(const QSize& pixelSize, InterpolationQuality quality) const {
    if (isNull() || pixelSize.isEmpty())
        return Image();
    const Qt::TransformationMode mode =
        quality == InterpolationQuality::None ? Qt::FastTransformation : Qt::SmoothTransformation;
    return Image(uprightBitmap().scaled(pixelSize, Qt::IgnoreAspectRatio, mode));
}

Image Image::roundedCorners(int cornerSize, int borderSize) const {
    if (isNull())
        return Image();
    const QImage upright = uprightBitmap();
    QImage result(upright.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    const QRectF inner =
        QRectF(result.rect()).adjusted(borderSize, borderSize, -borderSize, -borderSize);
    clip.addRoundedRect(inner, cornerSize, cornerSize);
    painter.setClipPath(clip);
    painter.drawImage(0, 0, upright);
    painter.end();
    return Image(std::move(result), m_scale, Orientation::Up);
}

Image Image::scaledToFill(const QSize& targetPixels) const {
    if (isNull() || targetPixels.isEmpty())
        return Image();
    const qreal tw = targetPixels.width();
    const qreal th = targetPixels.height();
    const QSizeF own = size();
    QRectF target;
    if (tw / th <= own.width() / own.height()) {
        const qreal drawnWidth = th * own.width() / own.height();
        target = QRectF((tw - drawnWidth) / 2, 0, drawnWidth, th);
    } else {
        const qreal drawnHeight = tw * own.height() / own.width();
        target = QRectF(0, (th - drawnHeight) / 2, tw, drawnHeight);
    }
    QImage canvas(targetPixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(canvas.rect());
    painter.drawImage(target, uprightBitmap());
    painter.end();
    return Image(std::move(canvas));
}

Image Image::cut(const QRect& rect) const {
    if (isNull() || rect.isEmpty())
        return Image();
    const QTransform toStored = displayTransform(m_orientation, m_bitmap.size()).inverted();
    // QImage::copy pads a rectangle past the edge; only the part inside the picture is kept.
    const QRect stored = toStored.mapRect(QRectF(rect)).toAlignedRect() & m_bitmap.rect();
    if (stored.isEmpty())
        return Image();
    return Image(m_bitmap.copy(stored), m_scale, m_orientation);
}

QList<Image> Image::split(int columns, int rows) const {
    QList<Image> pieces;
    if (isNull() || columns < 1 || rows < 1)
        return pieces;
    const QImage upright = uprightBitmap();
    const int pieceWidth = upright.width() / columns;
    const int pieceHeight = upright.height() / rows;
    if (pieceWidth < 1 || pieceHeight < 1)
        return pieces;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int x = c * pieceWidth;
            const int y = r * pieceHeight;
            const int w = c == columns - 1 ? upright.width() - x : pieceWidth;
            const int h = r == rows - 1 ? upright.height() - y : pieceHeight;
            pieces.append(Image(upright.copy(x, y, w, h), m_scale, Orientation::Up));
        }
    }
    return pieces;
}

QByteArray Image::jpegData(qreal quality) const {
    if (isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    if (!writer.write(uprightBitmap().convertToFormat(QImage::Format_RGB32)))
        return QByteArray();
    return bytes;
}
