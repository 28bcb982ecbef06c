#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QTransform>
#include <chrono>
#include <functional>

// A picture as the phone keeps it: a bitmap as stored, the scale of its pixels to points and the
// orientation in which it is to be displayed. Nothing here touches pixels unless it says so; the
// size in points is exact (pixel size / scale, sides swapped for the quarter-turn orientations).
class Image {
public:
    // The phone's image orientations, in its order; the names say how the stored bitmap is shown.
    enum class Orientation {
        Up = 0,            // as stored
        Down = 1,          // half turn
        Left = 2,          // quarter turn anticlockwise
        Right = 3,         // quarter turn clockwise
        UpMirrored = 4,    // mirrored left to right
        DownMirrored = 5,  // mirrored top to bottom
        LeftMirrored = 6,  // mirrored, then a quarter turn anticlockwise
        RightMirrored = 7, // mirrored, then a quarter turn clockwise
    };

    enum class InterpolationQuality { Default, None, Low, Medium, High };

    Image() = default;
    explicit Image(QImage bitmap, qreal scale = 1.0, Orientation orientation = Orientation::Up);

    // No screen shows more pixels than a 24-megapixel photo (the camera's are 12): a picture
    // with more is refused as undecodable, before decoding when its header tells its size.
    static constexpr qint64 MaximumPixels = 24 * 1024 * 1024;
    // Nor is a side longer than a phone's widest panorama: a strip of a few pixels by millions
    // passes the pixel budget, yet Qt's readers take seconds over its rows and its scaler has
    // read past the end of such a bitmap.
    static constexpr int MaximumSide = 16384;

    // How long a decoding may run: the CPU time of the thread that decodes (not the clock, so
    // that a busy machine cuts no picture short), this much for the largest picture the budget
    // admits and a share of it by pixels for a smaller one, never less than a sixteenth; twice
    // that for a PNG of 16 bits a channel, whose every pixel is twice the bytes to inflate and
    // convert (the largest such picture took half of this bound on a desktop: a slower machine
    // must not refuse it). A decoding past it is given up as undecodable, at its reader's next
    // read of the picture's bytes: Qt's readers cannot be stopped otherwise.
    static constexpr std::chrono::milliseconds LongestDecoding{4000};

    struct Decoding {
        // The size to decode at, given the stored one, where that is smaller on both sides (a
        // JPEG then decodes at that scale instead of at full size); none: its own size.
        std::function<QSize(const QSize& stored)> size;
        qreal scale = 1.0;
        // Whether the caller scales the picture again once decoded (a form's make): a picture
        // that cannot be decoded smaller is then handed on as read, since one scaling costs less
        // than two.
        bool scaledLater = false;
        // The CPU time the largest picture may take (see LongestDecoding).
        std::chrono::nanoseconds longest = LongestDecoding;
        // The time that bound is measured in; none: the decoding thread's CPU time. Read at
        // every read of the picture's bytes (a test counts them).
        std::function<std::chrono::nanoseconds()> clock;
    };

    // Decodes a picture and keeps its recorded (EXIF) orientation rather than applying it. A
    // picture that cannot be decoded, has more than MaximumPixels or a side longer than
    // MaximumSide, or whose decoding runs past its time, gives a null image; so does a vector
    // picture (SVG), which a phone does not decode as a picture either.
    static Image fromData(const QByteArray& data, const Decoding& decoding);
    static Image fromData(const QByteArray& data, qreal scale = 1.0);
    // Decoded at the size `size` gives for the stored one when that is smaller (a JPEG then
    // decodes at that scale instead of at full size), else at its own size.
    static Image fromData(const QByteArray& data,
                          const std::function<QSize(const QSize& stored)>& size);
    static Image fromFile(const QString& path, qreal scale = 1.0);
    static Image fromFile(const QString& path,
                          const std::function<QSize(const QSize& stored)>& size);
    static Image fromFile(const QString& path, const Decoding& decoding);
    // The stored size a picture's header tells, as a decoding judges it (a GIF by its logical
    // screen, an icon by the PNG it holds); invalid when the header tells none.
    static QSize storedSize(const QByteArray& data);

    bool isNull() const { return m_bitmap.isNull(); }
    const QImage& bitmap() const { return m_bitmap; }
    qreal scale() const { return m_scale; }
    Orientation orientation() const { return m_orientation; }

    // The size as displayed, in points and in pixels.
    QSizeF size() const;
    QSize pixelSize() const;
    static bool swapsSides(Orientation orientation);

    // Maps stored-bitmap coordinates to displayed pixel coordinates (a bitmap of storedSize).
    static QTransform displayTransform(Orientation orientation, const QSize& storedSize);
    // The displayed pixels as a bitmap: an upright picture, pixel for pixel.
    QImage uprightBitmap() const;

    // An upright copy: the pixels turned as displayed, orientation Up, same scale.
    Image fixOrientation() const;
    // The same bitmap shown another way; no pixel is touched.
    Image withOrientation(Orientation orientation) const;
    Image withScale(qreal scale) const;
    // The orientation a quarter turn clockwise / anticlockwise from the given one.
    static Orientation turnedClockwise(Orientation orientation);
    static Orientation turnedAnticlockwise(Orientation orientation);
    // A quarter turn of the displayed picture, by orientation only, at scale 1.
    Image rotatedClockwise() const;
    Image rotatedAnticlockwise() const;

    // An upright bitmap of exactly pixelSize at scale 1.
    Image resized(const QSize& pixelSize, InterpolationQuality quality) const;
    // An upright copy whose pixels outside a rounded rectangle, inset by borderSize and with
    // corner radius cornerSize (both in pixels), are transparent.
    Image roundedCorners(int cornerSize, int borderSize) const;
    // An upright bitmap of targetPixels at scale 1 that the picture fills, centred and cut at the
    // sides that overflow (the rest, if any, transparent).
    Image scaledToFill(const QSize& targetPixels) const;
    // The part of the displayed picture inside rect (displayed pixels), mapped through the
    // orientation onto the stored bitmap; only the part inside the picture, never padded. Keeps
    // orientation and scale; a rect entirely outside gives a null image.
    Image cut(const QRect& rect) const;
    // The displayed picture cut into columns × rows upright pieces, row by row; the last column
    // and row take the remainder.
    QList<Image> split(int columns, int rows) const;

    // JPEG bytes of the displayed picture; quality 0..1 (clamped).
    QByteArray jpegData(qreal quality) const;

private:
    QImage m_bitmap;
    qreal m_scale = 1.0;
    Orientation m_orientation = Orientation::Up;
};
