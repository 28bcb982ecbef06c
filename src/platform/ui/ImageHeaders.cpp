#include "platform/ui/ImageHeaders.h"

#include "platform/ui/Image.h"

#include <QIODevice>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <climits>

namespace ImageHeaders {
namespace {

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

// How the PNG starting at `at` keeps its pixels, as its header says: its bit depth, its colour
// type and whether it is interlaced. Nothing for another format.
struct PngLayout {
    int depth = 0;
    int colour = 0;
    bool interlaced = false;
};

std::optional<PngLayout> pngLayout(QIODevice& device, qint64 at) {
    const qint64 start = device.pos();
    // The signature, the header chunk's length and type, its width and height, then the depth,
    // the colour type, the compression and filter methods and the interlace method.
    std::array<char, 29> png{};
    const bool read = device.seek(at) && device.read(png.data(), png.size()) == qint64(png.size());
    device.seek(start);
    if (!read || QByteArrayView(png.data(), 8) != pngSignature ||
        QByteArrayView(png.data() + 12, 4) != "IHDR")
        return std::nullopt;
    return PngLayout{quint8(png[24]), quint8(png[25]), png[28] != 0};
}

// What a decoding needs of a PNG's layout (Header::deep, Header::rowByRow). Qt's reader scales as
// it reads only a PNG it decodes to 32 bits a pixel; any other (grey, a palette, 16 bits a
// channel, interlaced) it decodes whole and then scales.
void judgePng(Header& header, QIODevice& device, qint64 at) {
    const std::optional<PngLayout> png = pngLayout(device, at);
    if (!png)
        return;
    constexpr int Rgb = 2, GreyAlpha = 4, Rgba = 6;
    header.deep = png->depth == 16;
    header.rowByRow = png->depth == 8 && !png->interlaced &&
                      (png->colour == Rgb || png->colour == GreyAlpha || png->colour == Rgba);
}

} // namespace

bool withinBudget(const QSize& pixels) {
    return qint64(pixels.width()) * pixels.height() <= Image::MaximumPixels &&
           pixels.width() <= Image::MaximumSide && pixels.height() <= Image::MaximumSide;
}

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

std::optional<qint64> iconPngStart(QIODevice& device) {
    const std::optional<IconPng> png = iconPng(device);
    return png ? std::optional<qint64>(png->start) : std::nullopt;
}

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

Header headerOf(QIODevice& device, QImageReader& reader) {
    Header header;
    header.gif = gifHeader(device);
    if (header.gif) {
        header.stored = header.gif->canvas();
        header.refused = !withinBudget(header.gif->frame);
    } else if (const std::optional<QSize> inner = iconPngSize(device)) {
        header.stored = *inner;
        header.png = iconPng(device);
        if (header.png)
            judgePng(header, device, header.png->start);
    } else {
        header.stored = reader.size();
        judgePng(header, device, 0);
    }
    header.refused = header.refused || (header.stored.isValid() && !withinBudget(header.stored));
    return header;
}

} // namespace ImageHeaders
