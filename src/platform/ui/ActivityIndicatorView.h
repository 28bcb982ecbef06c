#pragma once

#include <QColor>
#include <QWidget>

class Timer;

// The spinning wheel of spokes shown while something loads. It is hidden while stopped.
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicatorView(Style style = Style::Gray, QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    QColor m_color;
    bool m_animating = false;
    int m_step = 0;
    Timer* m_timer = nullptr;
};
