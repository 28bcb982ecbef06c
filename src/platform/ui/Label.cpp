#include "platform/ui/Label.h"

#include <QFontMetricsF>
#include <QPainter>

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

void Label::paintEvent(QPaintEvent* event) {
    const QFont shown = displayFont();
    if (shown == font()) {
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
