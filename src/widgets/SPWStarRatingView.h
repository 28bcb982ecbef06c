#pragma once

#include <QWidget>

// A row of stars the user rates with: a tap on a star gives it and every star before it. It
// holds whole stars only, from 0 (not rated yet) to maximumValue(), so what it shows is exactly
// what a form sends.
class SPWStarRatingView : public QWidget {
    Q_OBJECT
public:
    static constexpr int StarSide = 26;
    static constexpr int StarGap = 8;

    explicit SPWStarRatingView(QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Kept within 0 and maximumValue().
    void setValue(int value);
    int maximumValue() const { return m_maximumValue; }

    // The stars' own width at StarSide.
    QSize sizeHint() const override;
    // The middle of star `index` (from 0), in the view's coordinates: where a finger taps it.
    QPoint starCentre(int index) const;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_value = 0;
    int m_maximumValue = 5;
};
