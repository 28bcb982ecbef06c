#pragma once

#include "platform/ui/Label.h"

#include <QMarginsF>

// A label that draws its text inside edge insets. Only the drawing is inset: its size hints
// ignore the insets, so whoever places it gives it its size.
class SPWInsetsLabel : public Label {
    Q_OBJECT
public:
    explicit SPWInsetsLabel(QWidget* parent = nullptr);
    SPWInsetsLabel(const QRectF& frame, const QMarginsF& insets, QWidget* parent = nullptr);

    QMarginsF insets() const { return m_insets; }
    void setInsets(const QMarginsF& insets);

    // Where the text is drawn: the bounds shrunk by the insets.
    QRectF textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMarginsF m_insets;
};
