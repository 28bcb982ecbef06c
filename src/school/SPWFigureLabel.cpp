/*
 * Paints a card figure as two runs of text, digits then a trailing mark, centred together as one
 * block; the setters only store a value and schedule a repaint, and paintEvent measures and draws
 * from what is stored.
 */
#include "school/SPWFigureLabel.h"

#include "widgets/SPWSystemText.h"

#include <QFontMetricsF>
#include <QPainter>

SPWFigureLabel::SPWFigureLabel(QWidget* parent)
    : QWidget(parent) {
    // Clicks pass through this label to the card beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SPWFigureLabel::setFigure(const SPWFigureText& figure) {
    m_figure = figure;
    update();
}

void SPWFigureLabel::setText(const QString& text) {
    setFigure(SPWFigureText{text, QString(), true});
}

void SPWFigureLabel::setColor(const QColor& color) {
    m_color = color;
    update();
}

void SPWFigureLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_color);
    const QFont large = spw_systemFont(22, true);
    // An unstyled figure draws its trailing part in the same bold 22-point font as the digits.
    const QFont small = spw_systemFont(m_figure.styled ? 12 : 22, m_figure.styled ? false : true);
    const QFontMetricsF largeMetrics(large);
    const QFontMetricsF smallMetrics(small);
    const qreal width = largeMetrics.horizontalAdvance(m_figure.large) +
                        smallMetrics.horizontalAdvance(m_figure.small);
    // Sets the baseline so the large font's box from ascent to descent sits centred vertically in
    // the label.
    const qreal baseline = (height() + largeMetrics.ascent() - largeMetrics.descent()) / 2;
    qreal x = (this->width() - width) / 2;
    painter.setFont(large);
    painter.drawText(QPointF(x, baseline), m_figure.large);
    x += largeMetrics.horizontalAdvance(m_figure.large);
    painter.setFont(small);
    painter.drawText(QPointF(x, baseline), m_figure.small);
}
