/*
 * Holds a stored bitmap with a scale (pixels per point) and an orientation that says how the
 * bitmap is shown. Decoding from bytes or a file goes through ImageDecoding. size and pixelSize
 * report the shown sides. Most derived images are built from uprightBitmap, which turns stored
 * pixels by exact moves. Turning an image only rewrites its orientation, and cut maps a shown
 * rectangle back into stored pixels and keeps the orientation, so neither touches pixels until
 * upright ones are asked for.
 */
#include "platform/ui/Image.h"

#include "platform/ui/ImageDecoding.h"
#include "platform/ui/ImageHeaders.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace {
// The buffer stands in for a file, so bytes and files share one decoding path.
Image decodeData(const QByteArray& data, const Image::Decoding& decoding) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return ImageDecoding::decode(buffer, decoding);
}

// The reader finds the format from the bytes, as it does for every picture of the app.
Image decodeFile(const QString& path, const Image::Decoding& decoding) {
    // A file that cannot be opened gives a null Image, not an error.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Image();
    return ImageDecoding::decode(file, decoding);
}

} // namespace

// A scale of zero or below becomes 1, so size() never divides by zero or flips sign.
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

// The callback is handed the stored pixel size and answers the size to decode to.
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

// Only the header is read through ImageHeaders; no pixels are decoded.
QSize Image::storedSize(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return ImageHeaders::headerOf(buffer, reader).stored;
}

// Quarter-turn orientations show the bitmap with width and height exchanged.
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

// Example: a 400×300 bitmap at scale 2 oriented Right is 200×150 points before the swap, 150×200
// after.
QSizeF Image::size() const {
    const QSizeF points(m_bitmap.width() / m_scale, m_bitmap.height() / m_scale);
    return swapsSides(m_orientation) ? points.transposed() : points;
}

QSize Image::pixelSize() const {
    return swapsSides(m_orientation) ? m_bitmap.size().transposed() : m_bitmap.size();
}

// Maps stored pixel coordinates to shown ones, and the translation keeps the result inside the
// shown rectangle. For Left, QTransform(0,-1,1,0,0,w) sends stored (x, y) to (y, w - x), so stored
// (0, 0) lands at (0, w), the shown bottom-left corner.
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
    // Right is one quarter turn by rotate(90), which turns clockwise on screen since y points
    // down. Left takes three quarter turns, and the mirrored quarter turns take one quarter turn
    // and then a flip.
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

// Bakes the orientation into the pixels and keeps the scale.
Image Image::fixOrientation() const {
    return Image(uprightBitmap(), m_scale, Orientation::Up);
}

Image Image::withOrientation(Orientation orientation) const {
    return Image(m_bitmap, m_scale, orientation);
}

Image Image::withScale(qreal scale) const {
    return Image(m_bitmap, scale, m_orientation);
}

// Indexed by the enum's underlying value, so the table relies on Orientation having these eight
// values in this declaration order.
Image::Orientation Image::turnedClockwise(Orientation orientation) {
    static constexpr std::array<int, 8> table{3, 2, 0, 1, 7, 6, 4, 5};
    return Orientation(table[size_t(orientation)]);
}

Image::Orientation Image::turnedAnticlockwise(Orientation orientation) {
    static constexpr std::array<int, 8> table{2, 3, 1, 0, 6, 7, 5, 4};
    return Orientation(table[size_t(orientation)]);
}

// The pixels are not moved. The turn is recorded in the orientation and applied only when upright
// pixels are asked for.
Image Image::rotatedClockwise() const {
    return Image(m_bitmap, 1.0, turnedClockwise(m_orientation));
}

Image Image::rotatedAnticlockwise() const {
    return Image(m_bitmap, 1.0, turnedAnticlockwise(m_orientation));
}

// The result has exactly pixelSize whatever the aspect. None selects nearest-pixel scaling, and
// every other quality scales smoothly.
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
    // The result is built upright and transparent, so its orientation is Up and the corners
    // outside the clip stay clear.
    QImage result(upright.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The clip is inset by borderSize on each side: a border of 2 on 100×100 keeps a 96×96 rounded
    // rectangle from (2, 2) and leaves a transparent ring.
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
    // Aspect fill: the side that would fall short is matched and the other overflows, centred and
    // clipped. Example: 200×100 points into 100×100 pixels gives 1 <= 2, so the drawn width is
    // 100·200/100 = 200, placed at x = -50. Only the ratio of the point size matters.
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
    // The shown rectangle goes back through the inverse display transform, and toAlignedRect
    // rounds it outward to whole stored pixels.
    const QTransform toStored = displayTransform(m_orientation, m_bitmap.size()).inverted();
    // QImage::copy pads a rectangle past the edge; only the part inside the picture is kept.
    const QRect stored = toStored.mapRect(QRectF(rect)).toAlignedRect() & m_bitmap.rect();
    if (stored.isEmpty())
        return Image();
    // The piece keeps the source's scale and orientation, so it is shown turned as the source was.
    return Image(m_bitmap.copy(stored), m_scale, m_orientation);
}

QList<Image> Image::split(int columns, int rows) const {
    QList<Image> pieces;
    if (isNull() || columns < 1 || rows < 1)
        return pieces;
    const QImage upright = uprightBitmap();
    // Division rounds down, and the last column and row take the remainder: a 10-pixel width in 3
    // columns gives pieces 3, 3 and 4 wide.
    const int pieceWidth = upright.width() / columns;
    const int pieceHeight = upright.height() / rows;
    // A side smaller than its count of pieces gives an empty list rather than zero-sized pieces.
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
    // The 0–1 quality is clamped and moved to the writer's 0–100 scale: 0.85 gives 85, and 1.4
    // gives 100.
    writer.setQuality(int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    // JPEG has no alpha channel, so the upright pixels are handed over as RGB32. A failed write
    // gives an empty array, not partial bytes.
    if (!writer.write(uprightBitmap().convertToFormat(QImage::Format_RGB32)))
        return QByteArray();
    return bytes;
}
