#include "platform/ui/Label.h"

#include "platform/ui/FontFallback.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <cmath>

namespace {
// The text as a layout breaks it: a line break of a plain text ends its line, as QLabel has it
// (a text layout takes only the Unicode line separator for one).
QString withLineSeparators(QString text) {
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

// Lays the text out in lines of the width, each below the last with the spacing between them;
// answers the height used.
qreal layOut(QTextLayout& layout, qreal width, qreal spacing,
             Qt::Alignment alignment = Qt::AlignLeft) {
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (!first)
            y += spacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
        first = false;
    }
    layout.endLayout();
    return y;
}

// The start of a long single line that covers all the label can show; null: draw it whole.
QString visiblePart(const QLabel& label) {
    // A long line cut at the label's end (a note of a whole class's birthdays) is shaped at every
    // paint; what lies well past the end cannot show, so only a start that runs past it is drawn.
    // Only where the cut changes no pixel: one left-aligned plain line, nothing around the text.
    const QString& full = label.text();
    constexpr qsizetype Short = 256;
    if (full.size() <= Short || label.wordWrap() || label.textFormat() != Qt::PlainText ||
        label.margin() != 0 || label.indent() > 0 || label.frameWidth() != 0 || label.buddy() ||
        label.layoutDirection() != Qt::LeftToRight ||
        (QStyle::visualAlignment(label.layoutDirection(), label.alignment()) &
         (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) != Qt::AlignLeft)
        return QString();
    // Which of the two kinds of character (ASCII, Han) the text holds from where on: the start
    // drawn must hold every kind the whole text does, so that the line's fonts are the same.
    bool ascii = false;
    bool han = false;
    qsizetype bothFrom = -1;
    for (qsizetype i = 0; i < full.size(); ++i) {
        const QChar c = full.at(i);
        if (c.unicode() < 0x20 || c == QLatin1Char('&') || c.isSurrogate() ||
            (c.unicode() > 0x7f && c.script() != QChar::Script_Han))
            return QString(); // other fonts, mnemonics or lines: the whole text decides
        (c.unicode() > 0x7f ? han : ascii) = true;
        if (bothFrom < 0 && ascii && han)
            bothFrom = i + 1;
    }
    const qsizetype needed = bothFrom > 0 ? bothFrom : 1;
    const QFontMetricsF metrics(label.font());
    const qreal enough = label.contentsRect().width() + 4 * metrics.height();
    for (qsizetype length = Short / 2; length < full.size(); length *= 2) {
        const QString start = full.left(length);
        if (length >= needed && metrics.horizontalAdvance(start) > enough)
            return start;
    }
    return QString();
}

// A box of the size placed in the room as the alignment asks.
QRectF aligned(Qt::Alignment alignment, const QSizeF& size, const QRectF& room) {
    qreal x = room.left();
    if (alignment & Qt::AlignRight)
        x = room.left() + room.width() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = room.left() + (room.width() - size.width()) / 2;
    qreal y = room.top();
    if (alignment & Qt::AlignBottom)
        y = room.top() + room.height() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y = room.top() + (room.height() - size.height()) / 2;
    return QRectF(QPointF(x, y), size);
}
} // namespace

Label::Label(QWidget* parent)
    : Label(QString(), parent) {
}

Label::Label(const QString& text, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Otherwise a label takes its parent's text role, a button's for one laid on a button, and
    // would ignore the colour it is given.
    setForegroundRole(QPalette::WindowText);
    setText(text);
}

void Label::setNumberOfLines(int lines) {
    m_numberOfLines = std::max(0, lines);
    setWordWrap(m_numberOfLines != 1);
}

QColor Label::textColor() const {
    return palette().color(QPalette::WindowText);
}

void Label::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    m_adjustsFontSize = adjusts;
    update();
}

QFont Label::displayFont() const {
    QFont fitted = font();
    if (!m_adjustsFontSize || wordWrap() || text().isEmpty())
        return fitted;
    const qreal room = contentsRect().width();
    const qreal natural = QFontMetricsF(fitted).horizontalAdvance(text());
    if (natural <= room || natural <= 0)
        return fitted;
    const qreal size = fitted.pixelSize() > 0 ? fitted.pixelSize() : fitted.pointSizeF();
    // Past the floor, a text smaller still could not be read: it is cut instead.
    const qreal floor = std::max(size / 2, std::min<qreal>(size, ReadableFontSize));
    const qreal shrunk = std::max(floor, size * room / natural);
    if (fitted.pixelSize() > 0)
        fitted.setPixelSize(std::max(1, int(shrunk)));
    else
        fitted.setPointSizeF(shrunk);
    return fitted;
}

const Label::Fit& Label::fit() const {
    const QRectF room = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (m_fitKnown && m_fit.size == contentsRect().size() && m_fit.text == text() &&
        m_fit.font == font() && m_fit.numberOfLines == numberOfLines() &&
        m_fit.lineSpacing == m_lineSpacing && m_fit.adjusts == m_adjustsFontSize &&
        m_fit.alignment == align)
        return m_fit;
    Fit f;
    f.text = text();
    f.font = font();
    f.size = contentsRect().size();
    f.numberOfLines = numberOfLines();
    f.lineSpacing = m_lineSpacing;
    f.adjusts = m_adjustsFontSize;
    f.alignment = align;
    f.shownFont = displayFont();
    const QString& full = f.text;
    const QFontMetricsF metrics(f.shownFont);
    if (!wordWrap()) {
        // A long line is measured by the start of it that runs past the end.
        QString measured = full;
        if (f.shownFont == f.font)
            if (const QString visible = visiblePart(*this); !visible.isNull())
                measured = visible;
        const qreal width = metrics.horizontalAdvance(measured);
        if (width > room.width() + 0.5 && !full.contains(QLatin1Char('\n'))) {
            f.cut = true;
            f.lines = {metrics.elidedText(measured, Qt::ElideRight, room.width())};
            f.bounds = aligned(
                align, QSizeF(metrics.horizontalAdvance(f.lines.first()), metrics.height()), room);
            f.boxes = {room};
        } else {
            f.bounds = metrics.boundingRect(room, int(align), full);
        }
    } else if (!full.isEmpty()) {
        QTextLayout layout(withLineSeparators(full), f.font);
        const qreal height = layOut(layout, room.width(), m_lineSpacing);
        const int limit = f.numberOfLines > 0 ? f.numberOfLines : layout.lineCount();
        int kept = 0;
        while (kept < std::min(limit, layout.lineCount())) {
            const QTextLine line = layout.lineAt(kept);
            if (kept > 0 && line.y() + line.height() > room.height() + 0.5)
                break;
            ++kept;
        }
        if (kept == layout.lineCount()) {
            qreal widest = 0;
            for (int i = 0; i < kept; ++i)
                widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
            f.bounds = m_lineSpacing > 0 ? QRectF(room.topLeft(), QSizeF(widest, height))
                                         : aligned(align, QSizeF(widest, height), room);
        } else {
            f.cut = true;
            const Qt::Alignment across = align & Qt::AlignHorizontal_Mask;
            for (int i = 0; i < kept; ++i) {
                const QTextLine line = layout.lineAt(i);
                QString shown = full.mid(line.textStart(), i + 1 < kept ? line.textLength() : -1);
                if (i + 1 == kept)
                    shown = metrics.elidedText(shown.replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                               Qt::ElideRight, room.width());
                shown = shown.trimmed();
                const QRectF box(room.left(), room.top() + line.y(), room.width(), line.height());
                f.lines.append(shown);
                f.boxes.append(box);
                f.bounds |= aligned(across | Qt::AlignTop,
                                    QSizeF(metrics.horizontalAdvance(shown), line.height()), box);
            }
        }
    }
    f.fallback = FontFallback::formats(full, f.shownFont);
    m_fit = std::move(f);
    m_fitKnown = true;
    return m_fit;
}

void Label::paintWithFallback(const Fit& f) {
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRectF room = contentsRect();
    // One line in its box, as the alignment asks.
    const auto drawLine = [&](const QString& text, const QRectF& box, Qt::Alignment alignment) {
        QTextLayout layout(text, f.shownFont);
        layout.setFormats(FontFallback::formats(text, f.shownFont));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (!line.isValid())
            return layout.endLayout();
        line.setNumColumns(int(text.size()));
        layout.endLayout();
        const QSizeF size(line.naturalTextWidth(), line.height());
        layout.draw(&painter, aligned(alignment, size, box).topLeft());
    };
    if (f.cut) {
        const Qt::Alignment alignment =
            f.boxes.size() == 1 ? f.alignment
                                : (f.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        for (qsizetype i = 0; i < f.lines.size(); ++i)
            drawLine(f.lines.at(i), f.boxes.at(i), alignment);
    } else if (!wordWrap()) {
        drawLine(f.text, room, f.alignment);
    } else {
        QTextLayout layout(withLineSeparators(f.text), f.font);
        layout.setFormats(f.fallback);
        const qreal height = layOut(layout, room.width(), m_lineSpacing, f.alignment);
        layout.draw(&painter, aligned(f.alignment, QSizeF(room.width(), height), room).topLeft());
    }
}

QString Label::shownText() const {
    const Fit& f = fit();
    return f.cut ? f.lines.join(QLatin1Char('\n')) : text();
}

QRectF Label::textRect() const {
    return fit().bounds;
}

void Label::setLineSpacing(qreal spacing) {
    m_lineSpacing = std::max<qreal>(0, spacing);
    updateGeometry();
    update();
}

qreal Label::textHeight(const QString& text, const QFont& font, qreal width, qreal spacing) {
    if (text.isEmpty())
        return 0;
    QTextLayout layout(withLineSeparators(text), font);
    return layOut(layout, width, spacing);
}

int Label::heightForWidth(int width) const {
    // Measured as it is drawn: Qt's own measure keeps a long word whole on a line the label
    // breaks, and so asks for fewer lines than the label draws.
    if (!wordWrap() || text().isEmpty())
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    return int(std::ceil(textHeight(text(), font(), width - margins.left() - margins.right(),
                                    m_lineSpacing))) +
           margins.top() + margins.bottom();
}

void Label::paintEvent(QPaintEvent* event) {
    if (m_lineSpacing > 0 && wordWrap()) {
        QPainter painter(this);
        painter.setPen(textColor());
        const QRectF room = contentsRect();
        QTextLayout layout(withLineSeparators(text()), font());
        layOut(layout, room.width(), m_lineSpacing);
        layout.draw(&painter, room.topLeft());
        return;
    }
    const Fit& f = fit();
    if (!f.fallback.isEmpty())
        return paintWithFallback(f);
    if (f.cut) {
        QPainter painter(this);
        painter.setFont(f.shownFont);
        QStyleOption option;
        option.initFrom(this);
        const int flags = f.boxes.size() == 1
                              ? int(f.alignment)
                              : int(f.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        for (qsizetype i = 0; i < f.lines.size(); ++i)
            style()->drawItemText(&painter, f.boxes.at(i).toRect(),
                                  flags | Qt::TextForceLeftToRight, option.palette, isEnabled(),
                                  f.lines.at(i), foregroundRole());
        return;
    }
    const QFont& shown = f.shownFont;
    if (shown == font()) {
        if (const QString visible = visiblePart(*this); !visible.isNull()) {
            QPainter painter(this);
            QStyleOption option;
            option.initFrom(this);
            style()->drawItemText(&painter, contentsRect(),
                                  int(QStyle::visualAlignment(layoutDirection(), alignment())) |
                                      Qt::TextForceLeftToRight,
                                  option.palette, isEnabled(), visible, foregroundRole());
            return;
        }
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(shown);
    painter.setPen(textColor());
    painter.drawText(contentsRect(), int(alignment()), text());
}
