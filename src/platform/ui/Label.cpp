#include "platform/ui/Label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <cmath>

namespace {
// Lays the text out in lines of the width, each below the last with the spacing between them;
// answers the height used.
qreal layOut(QTextLayout& layout, qreal width, qreal spacing) {
    QTextOption option;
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
    const qreal shrunk = std::max(size / 2, size * room / natural);
    if (fitted.pixelSize() > 0)
        fitted.setPixelSize(std::max(1, int(shrunk)));
    else
        fitted.setPointSizeF(shrunk);
    return fitted;
}

void Label::setLineSpacing(qreal spacing) {
    m_lineSpacing = std::max<qreal>(0, spacing);
    updateGeometry();
    update();
}

qreal Label::textHeight(const QString& text, const QFont& font, qreal width, qreal spacing) {
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font);
    return layOut(layout, width, spacing);
}

int Label::heightForWidth(int width) const {
    if (m_lineSpacing <= 0 || !wordWrap())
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
        QTextLayout layout(text(), font());
        layOut(layout, room.width(), m_lineSpacing);
        layout.draw(&painter, room.topLeft());
        return;
    }
    const QFont shown = displayFont();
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
    const QString fitting =
        QFontMetricsF(shown).elidedText(text(), Qt::ElideRight, contentsRect().width());
    painter.drawText(contentsRect(), int(alignment()), fitting);
}
