#pragma once

#include "school/SPWDirectorViewModel.h"

#include <QColor>
#include <QWidget>

// A figure of a card, centred: its digits in the bold 22-point font, a trailing mark in the
// 12-point font, both on one baseline; an unstyled figure in the plain font given.
class SPWFigureLabel : public QWidget {
    Q_OBJECT
public:
    explicit SPWFigureLabel(QWidget* parent = nullptr);

    const SPWFigureText& figure() const { return m_figure; }
    void setFigure(const SPWFigureText& figure);
    // The whole figure as one text, unstyled.
    QString text() const { return m_figure.text(); }
    void setText(const QString& text);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SPWFigureText m_figure;
    QColor m_color;
};
