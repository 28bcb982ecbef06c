#include "platform/ui/FontFallback.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>

namespace {
// Whether the face draws the character: it maps it to a glyph with an outline.
bool draws(const QRawFont& face, char32_t character) {
    if (!face.isValid() || !face.supportsCharacter(character))
        return false;
    const QList<quint32> glyphs = face.glyphIndexesForString(QString::fromUcs4(&character, 1));
    return !glyphs.isEmpty() && glyphs.first() != 0 && !face.pathForGlyph(glyphs.first()).isEmpty();
}

bool surelyDrawn(char32_t c) {
    // ASCII, the unified Chinese characters and the common Chinese punctuation: every text face
    // for Chinese draws them; spaces and controls draw nothing anyway.
    return c < 0x80 || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || QChar::isSpace(c) ||
           QChar::category(c) == QChar::Other_Control;
}

// The family that draws a character the face does not; empty where none does. Looked up once
// per face and character, on the main thread, where every text is drawn.
QString fallbackFamily(const QFont& font, char32_t character) {
    static QHash<QPair<QString, char32_t>, QString> known;
    const QPair<QString, char32_t> key(font.family(), character);
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    const QRawFont face = QRawFont::fromFont(font);
    QString family;
    if (!draws(face, character)) {
        for (const QString& candidate : QFontDatabase::families()) {
            QFont other(font);
            other.setFamilies({candidate});
            other.setStyleStrategy(QFont::NoFontMerging);
            if (candidate != face.familyName() && draws(QRawFont::fromFont(other), character)) {
                family = candidate;
                break;
            }
        }
    }
    known.insert(key, family);
    return family;
}
} // namespace

namespace FontFallback {

QList<QTextLayout::FormatRange> formats(const QString& text, const QFont& font) {
    QList<QTextLayout::FormatRange> ranges;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t character = c.unicode();
        int length = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            character = QChar::surrogateToUcs4(c, text.at(i + 1));
            length = 2;
        }
        if (!surelyDrawn(character)) {
            if (const QString family = fallbackFamily(font, character); !family.isEmpty()) {
                QTextLayout::FormatRange range;
                range.start = int(i);
                range.length = length;
                QFont other(font);
                other.setFamilies({family});
                range.format.setFont(other);
                ranges.append(range);
            }
        }
        i += length - 1;
    }
    return ranges;
}

} // namespace FontFallback
