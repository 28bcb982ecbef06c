#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QPoint>
#include <QSize>
#include <QtGlobal>
#include <optional>

class QIODevice;
class QImageReader;

// What a picture's header tells before a pixel of it is decoded, read from the bytes themselves
// where Qt's readers would tell less or allocate first: a decoding judges a picture by these
// (ImageDecoding).
namespace ImageHeaders {

// Whether a picture of these pixels is within Image::MaximumPixels and Image::MaximumSide.
bool withinBudget(const QSize& pixels);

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
std::optional<GifHeader> gifHeader(QIODevice& device);

inline constexpr QByteArrayView pngSignature("\x89PNG\r\n\x1a\n", 8);

// The PNG an icon's (or cursor's) first entry holds: the picture Qt's reader decodes for it,
// through libpng, from the bytes the entry's directory names.
struct IconPng {
    qint64 start = 0;
    qint64 end = 0;
};

// Where the PNG of an icon's first entry starts (see Header::png); nothing for another format.
std::optional<qint64> iconPngStart(QIODevice& device);

// The bytes a PNG's pixel data inflates to: its filtered rows, each after its filter byte, pass
// by pass for an interlaced one. Nothing for a header libpng refuses anyway.
std::optional<qint64> pngRowBytes(const QByteArray& header);

// What a picture's header tells, as a decoding judges it. Qt's GIF reader would scan the whole
// file for a size that is not the one it allocates, so a GIF is judged by its own header; an
// icon, whatever its directory says, by the PNG it holds.
struct Header {
    QSize stored; // invalid when the header tells none
    std::optional<GifHeader> gif;
    std::optional<IconPng> png; // the icon's PNG
    bool deep = false;          // a PNG of 16 bits a channel
    // A PNG that Qt's reader scales as it reads it, a row at a time, never holding it whole: 8
    // bits a channel of colour (or of grey with alpha), not interlaced.
    bool rowByRow = false;
    // Refused on the header alone: a GIF's frame larger than the budget is, whatever its screen
    // (Qt draws only what falls on the screen, but decodes every pixel the frame claims).
    bool refused = false;
};

// The header of the picture at the device's position; `reader`, Qt's on the same device, tells
// the size of the formats read here by no reader of our own.
Header headerOf(QIODevice& device, QImageReader& reader);

} // namespace ImageHeaders
