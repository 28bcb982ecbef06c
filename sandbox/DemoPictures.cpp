/*
 * Turns sandbox picture names into PNG bytes. SVG artwork is rendered once by loadArtwork into a
 * table keyed "<name>.png". Any other name is parsed by planOf into a kind and size, then painted
 * from scratch. face, photo and banner each seed a DemoRandom from a stable hash of the name, and
 * their helpers take numbers from that one generator in a fixed order, so a name always yields the
 * same picture. png() checks the artwork table first, then the byte-limited cache of drawn
 * pictures, and only then draws, encodes and caches.
 */
#include "DemoPictures.h"

#include "DemoRandom.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {
// Also the side of the school icon. face places its head from this side but uses fixed pixel
// offsets for shoulders, fringe and buns, so changing this alone moves those parts off the face.
constexpr int AvatarSide = 160;
constexpr int ArtworkSide = 120;
// planOf rejects a photo name with a side above this or below 1. A 1600x1600 RGB32 image already
// takes about 10 MB before encoding.
constexpr int LargestPhotoSide = 1600;

// A stable hash of a text (FNV-1a), unlike qHash, which changes from one run to the next.
quint64 stableHash(const QString& text) {
    // Each UTF-8 byte is folded in turn, so the same text gives the same seed on every run and
    // platform.
    quint64 hash = 1469598103934665603ULL;
    for (const char byte : text.toUtf8()) {
        // The cast keeps a byte at or above 0x80 in 0..255; a signed char would otherwise widen
        // with its high bits set.
        hash ^= quint8(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Encodes into an in-memory buffer; the bytes are what png() serves and caches.
QByteArray encode(const QImage& image) {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

QColor pick(DemoRandom& random, const QList<QColor>& colours) {
    // Each call takes one number from the generator, so reordering picks changes every later
    // colour and shape of the picture.
    return colours.at(random.between(0, int(colours.size()) - 1));
}

// A round, friendly face on a coloured disc; children get rounder faces and brighter hair.
QImage face(const QString& name, bool child) {
    // Seeding from the name is what makes "child-301.png" look the same on every request.
    DemoRandom random(stableHash(name));
    QImage image(AvatarSide, AvatarSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor background =
        pick(random, {QColor(255, 214, 165), QColor(187, 222, 251), QColor(200, 230, 201),
                      QColor(248, 187, 208), QColor(225, 190, 231), QColor(255, 245, 157),
                      QColor(178, 235, 242)});
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawEllipse(QRectF(0, 0, AvatarSide, AvatarSide));

    const QColor skin =
        pick(random, {QColor(255, 224, 189), QColor(250, 214, 178), QColor(241, 194, 155)});
    const QColor hair =
        child ? pick(random, {QColor(62, 39, 35), QColor(33, 33, 33), QColor(93, 64, 55)})
              : pick(random, {QColor(33, 33, 33), QColor(66, 66, 66), QColor(78, 52, 46),
                              QColor(158, 158, 158)});
    // Child heads are wider than tall (92x88) and adult heads taller than wide (84x92), which
    // gives children the rounder face.
    const double headW = child ? 92 : 84;
    const double headH = child ? 88 : 92;
    // Centred across the avatar with its top fixed at 44; for a child the left edge is (160 - 92)
    // / 2 = 34.
    const QRectF head((AvatarSide - headW) / 2, 44, headW, headH);
    // Shoulders.
    p.setBrush(pick(random, {QColor(77, 201, 227), QColor(255, 138, 101), QColor(129, 199, 132),
                             QColor(149, 117, 205), QColor(240, 98, 146)}));
    p.drawEllipse(QRectF(30, 122, 100, 70));
    // Hair behind the head, then the face, then the fringe.
    const bool longHair = random.chance(50);
    p.setBrush(hair);
    // Drawn before the face so the head covers all but the outline. It hangs 24 below an adult
    // head but only 10 below a child's.
    if (longHair)
        p.drawRoundedRect(QRectF(head.left() - 8, head.top() - 6, head.width() + 16,
                                 head.height() + (child ? 10 : 24)),
                          36, 36);
    p.setBrush(skin);
    p.drawEllipse(head);
    p.setBrush(hair);
    QPainterPath fringe;
    // The fringe starts and ends at 45% of the head height on each side, arcs above the head, and
    // returns along a lower curve to close a cap shape.
    fringe.moveTo(head.left() - 2, head.top() + head.height() * 0.45);
    fringe.cubicTo(head.left(), head.top() - 18, head.right(), head.top() - 18, head.right() + 2,
                   head.top() + head.height() * 0.45);
    fringe.cubicTo(head.right() - 14, head.top() + 14, head.left() + 30, head.top() + 22,
                   head.left() - 2, head.top() + head.height() * 0.45);
    p.drawPath(fringe);
    // Only long-haired children get buns; long-haired adults keep just the hair behind the head.
    if (child && longHair) {
        // Two little buns.
        p.drawEllipse(QRectF(head.left() - 12, head.top() - 4, 26, 26));
        p.drawEllipse(QRectF(head.right() - 14, head.top() - 4, 26, 26));
    }
    // Eyes, cheeks, smile.
    const double eyeY = head.top() + head.height() * 0.55;
    p.setBrush(QColor(51, 51, 51));
    p.drawEllipse(QPointF(head.center().x() - 17, eyeY), 5, child ? 6 : 5);
    p.drawEllipse(QPointF(head.center().x() + 17, eyeY), 5, child ? 6 : 5);
    p.setBrush(QColor(255, 138, 128, 140));
    p.drawEllipse(QPointF(head.center().x() - 28, eyeY + 14), 8, 5);
    p.drawEllipse(QPointF(head.center().x() + 28, eyeY + 14), 8, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(183, 28, 28), 3, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock. 200° to 340°
    // passes through the bottom, which makes the curve a smile.
    p.drawArc(QRectF(head.center().x() - 12, eyeY + 4, 24, 16), 200 * 16, 140 * 16);
    return image;
}

// Takes eight numbers from the generator: one for the sky, one for the sun and two for each of
// three clouds. unit is a tenth of the shorter side, 60 for an 800x600 photo.
void drawSky(QPainter& p, const QSize& size, DemoRandom& random) {
    const QList<std::pair<QColor, QColor>> skies = {{QColor(100, 181, 246), QColor(227, 242, 253)},
                                                    {QColor(77, 201, 227), QColor(224, 247, 250)},
                                                    {QColor(255, 183, 77), QColor(255, 243, 224)},
                                                    {QColor(149, 117, 205), QColor(248, 187, 208)}};
    const auto& sky = skies.at(random.between(0, int(skies.size()) - 1));
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, sky.first);
    gradient.setColorAt(1, sky.second);
    p.fillRect(QRect(QPoint(0, 0), size), gradient);
    const double unit = std::min(size.width(), size.height()) / 10.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 235, 59));
    // The sun's centre lies between 15% and 75% of the width, 1.8 units down.
    p.drawEllipse(QPointF(size.width() * (0.15 + random.between(0, 60) / 100.0), unit * 1.8), unit,
                  unit);
    p.setBrush(QColor(255, 255, 255, 220));
    for (int n = 0; n < 3; ++n) {
        // Cloud centres may fall anywhere across the width, from 1 to 4 units down, so clouds can
        // run off either edge.
        const QPointF at(random.between(0, size.width()), unit * random.between(1, 4));
        p.drawEllipse(at, unit * 1.2, unit * 0.6);
        p.drawEllipse(at + QPointF(unit * 0.9, unit * 0.2), unit, unit * 0.5);
    }
}

// Relies on the pen drawSky leaves unset (Qt::NoPen), so hills have no outline. Each of the three
// layers starts 8% of the height lower and is drawn over the last in a darker green. With horizon
// 0.55 and a height of 600, the tops sit near 330, 378 and 426, shifted by the random offsets.
void drawHills(QPainter& p, const QSize& size, DemoRandom& random, double horizon) {
    const QList<QColor> greens = {QColor(129, 199, 132), QColor(102, 187, 106),
                                  QColor(67, 160, 71)};
    for (int layer = 0; layer < 3; ++layer) {
        const double top = size.height() * (horizon + layer * 0.08);
        QPainterPath hill;
        hill.moveTo(0, size.height());
        hill.lineTo(0, top + random.between(0, 40));
        hill.cubicTo(size.width() * 0.3, top - random.between(20, 80), size.width() * 0.6,
                     top + random.between(20, 80), size.width(), top - random.between(0, 40));
        hill.lineTo(size.width(), size.height());
        p.setBrush(greens.at(layer));
        p.drawPath(hill);
    }
}

// A bright outdoor scene: sky, sun and clouds, hills, flowers and now and then a tree or kite.
QImage photo(const QString& name, const QSize& size) {
    DemoRandom random(stableHash(name));
    // No fill is needed for this opaque format because drawSky paints the whole rectangle first.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSky(p, size, random);
    drawHills(p, size, random, 0.55);
    const double unit = std::min(size.width(), size.height()) / 10.0;
    // A tree in about 60% of photos, its trunk top at 62% of the height.
    if (random.chance(60)) {
        const QPointF trunk(size.width() * random.between(15, 85) / 100.0, size.height() * 0.62);
        p.setBrush(QColor(121, 85, 72));
        p.drawRect(QRectF(trunk.x() - unit * 0.25, trunk.y(), unit * 0.5, unit * 2));
        p.setBrush(QColor(46, 125, 50));
        p.drawEllipse(trunk, unit * 1.3, unit * 1.5);
    }
    if (random.chance(50)) {
        const QPointF kite(size.width() * random.between(20, 80) / 100.0, size.height() * 0.28);
        QPolygonF diamond({kite + QPointF(0, -unit), kite + QPointF(unit * 0.7, 0),
                           kite + QPointF(0, unit * 1.1), kite + QPointF(-unit * 0.7, 0)});
        p.setBrush(pick(random, {QColor(244, 67, 54), QColor(255, 152, 0), QColor(156, 39, 176)}));
        p.drawPolygon(diamond);
        // The string is drawn with a white pen, which is then cleared so the flowers that follow
        // have no outline.
        p.setPen(QPen(QColor(255, 255, 255), 2));
        p.drawLine(kite + QPointF(0, unit * 1.1), kite + QPointF(-unit, unit * 3));
        p.setPen(Qt::NoPen);
    }
    const QList<QColor> petals = {QColor(255, 82, 82), QColor(255, 214, 0), QColor(255, 128, 171),
                                  QColor(255, 255, 255), QColor(179, 136, 255)};
    // Fourteen flowers in the band from 72% to 97% of the height. Each has five petals at 72°
    // steps around a yellow centre.
    for (int n = 0; n < 14; ++n) {
        const QPointF at(random.between(0, size.width()),
                         size.height() * random.between(72, 97) / 100.0);
        p.setBrush(pick(random, petals));
        for (int k = 0; k < 5; ++k) {
            const double angle = k * 72 * M_PI / 180;
            p.drawEllipse(at + QPointF(std::cos(angle), std::sin(angle)) * unit * 0.18, unit * 0.14,
                          unit * 0.14);
        }
        p.setBrush(QColor(255, 193, 7));
        p.drawEllipse(at, unit * 0.09, unit * 0.09);
    }
    return image;
}

// Draws at any size from its rectangle. The roof overhangs 8% on each side and peaks 45% of the
// body height above it. Window width w is a ninth of the body, and windows are centred at 1, 3, 6
// and 8 w, leaving the middle (4.5 w) for the door.
void drawBuilding(QPainter& p, const QRectF& body) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 248, 225));
    p.drawRect(body);
    QPolygonF roof({QPointF(body.left() - body.width() * 0.08, body.top()),
                    QPointF(body.center().x(), body.top() - body.height() * 0.45),
                    QPointF(body.right() + body.width() * 0.08, body.top())});
    p.setBrush(QColor(239, 83, 80));
    p.drawPolygon(roof);
    p.setBrush(QColor(77, 201, 227));
    const double w = body.width() / 9;
    for (int n = 0; n < 4; ++n) {
        const double x = body.left() + w * (n < 2 ? 1 + n * 2 : 2 + n * 2);
        p.drawRoundedRect(QRectF(x - w * 0.5, body.top() + body.height() * 0.2, w, w), 4, 4);
    }
    p.setBrush(QColor(255, 167, 38));
    p.drawRoundedRect(QRectF(body.center().x() - w * 0.7, body.bottom() - body.height() * 0.45,
                             w * 1.4, body.height() * 0.45),
                      6, 6);
}

// A fixed 750x422 scene: only the sky and hills vary with the name. The building, flag and trees
// always stand in the same places.
QImage banner(const QString& name) {
    DemoRandom random(stableHash(name));
    const QSize size(750, 422);
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSky(p, size, random);
    drawHills(p, size, random, 0.62);
    drawBuilding(p, QRectF(250, 190, 250, 150));
    // The flag on its pole.
    p.setBrush(QColor(158, 158, 158));
    p.drawRect(QRectF(560, 130, 4, 210));
    p.setBrush(QColor(229, 57, 53));
    p.drawRect(QRectF(564, 132, 48, 30));
    for (const double x : {120.0, 660.0}) {
        p.setBrush(QColor(121, 85, 72));
        p.drawRect(QRectF(x - 8, 270, 16, 70));
        p.setBrush(QColor(56, 142, 60));
        p.drawEllipse(QPointF(x, 255), 48, 56);
    }
    return image;
}

// Uses no generator, so every school name gets the same icon.
QImage schoolIcon() {
    QImage image(AvatarSide, AvatarSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(77, 201, 227));
    p.drawRoundedRect(QRectF(0, 0, AvatarSide, AvatarSide), 32, 32);
    drawBuilding(p, QRectF(30, 72, 100, 60));
    return image;
}
} // namespace

// The cache's cost is counted in bytes of encoded PNG, so maxDrawnBytes caps the memory of kept
// pictures.
DemoPictures::DemoPictures(qint64 maxDrawnBytes)
    : m_drawn(maxDrawnBytes) {
}

// Each SVG is scaled into a 120x120 transparent square. The first unreadable file stops the load
// with false, and the files before it stay in the table. error may be null.
bool DemoPictures::loadArtwork(const QString& folder, QString* error) {
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        const QString path = dir.filePath(file);
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) {
            if (error)
                *error = QStringLiteral("%1 is not a usable SVG picture").arg(path);
            return false;
        }
        QImage image(ArtworkSide, ArtworkSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            renderer.render(&painter);
        }
        // "name.svg" becomes "name.png". Because png() looks here first, artwork hides a drawn
        // picture of the same name.
        m_artwork.insert(file.chopped(4) + QStringLiteral(".png"), encode(image));
    }
    return true;
}

QByteArray DemoPictures::png(const QString& name) {
    const auto artwork = m_artwork.constFind(name);
    if (artwork != m_artwork.constEnd())
        return *artwork;
    // The cache hands out a pointer it still owns, so the bytes are copied into the reply.
    if (const QByteArray* drawn = m_drawn.object(name))
        return *drawn;
    const QImage image = draw(name);
    // Unknown names are not cached, so each request for one parses the name again.
    if (image.isNull())
        return QByteArray();
    const QByteArray png = encode(image);
    // One larger than the whole cache is served and not kept.
    m_drawn.insert(name, new QByteArray(png), png.size());
    return png;
}

namespace {
// What a picture name asks to be drawn, read from the name alone.
struct Plan {
    // None marks a name no pattern accepts; size is used only for Photo.
    enum class Kind { None, Adult, Child, Photo, Banner, SchoolIcon };
    Kind kind = Kind::None;
    QSize size;
};

Plan planOf(const QString& name) {
    // Compiled once for all calls. Avatars accept "person", "child" or "staff" plus lower-case
    // letters or digits; only "child" draws a child's face.
    static const QRegularExpression avatar(
        QStringLiteral("^(person|child|staff)-[a-z0-9]+\\.png$"));
    static const QRegularExpression scene(QStringLiteral("^photo-\\d+-(\\d+)x(\\d+)\\.png$"));
    static const QRegularExpression building(QStringLiteral("^(school|banner)-\\d+\\.png$"));
    if (const auto match = avatar.match(name); match.hasMatch())
        return {match.captured(1) == QLatin1String("child") ? Plan::Kind::Child : Plan::Kind::Adult,
                {}};
    if (const auto match = scene.match(name); match.hasMatch()) {
        // "photo-4-800x600.png" gives 800x600; the first number only changes the hash. A side too
        // long for an int reads as 0 and is rejected below.
        const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
        if (size.width() < 1 || size.height() < 1 || size.width() > LargestPhotoSide ||
            size.height() > LargestPhotoSide)
            return {};
        return {Plan::Kind::Photo, size};
    }
    if (const auto match = building.match(name); match.hasMatch())
        return {match.captured(1) == QLatin1String("banner") ? Plan::Kind::Banner
                                                             : Plan::Kind::SchoolIcon,
                {}};
    return {};
}
} // namespace

bool DemoPictures::canDraw(const QString& name) {
    // Parses the name only, so it is cheap enough to check an address before drawing it.
    return planOf(name).kind != Plan::Kind::None;
}

QImage DemoPictures::draw(const QString& name) {
    // Draws on every call without the cache; only png() keeps results.
    const Plan plan = planOf(name);
    switch (plan.kind) {
    case Plan::Kind::Adult:
    case Plan::Kind::Child:
        return face(name, plan.kind == Plan::Kind::Child);
    case Plan::Kind::Photo:
        return photo(name, plan.size);
    case Plan::Kind::Banner:
        return banner(name);
    case Plan::Kind::SchoolIcon:
        return schoolIcon();
    case Plan::Kind::None:
        break;
    }
    return QImage();
}
