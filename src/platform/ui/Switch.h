#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a rounded track, filled with the tint colour while on, and a white knob.
// A tap flips it and emits valueChanged; setOn() from code never does.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);

    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor& color);

    QSize sizeHint() const override { return QSize(51, 31); }

Q_SIGNALS:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on = false;
    QColor m_onTint{77, 201, 227};
};
