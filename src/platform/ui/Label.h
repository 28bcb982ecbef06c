#pragma once

#include <QLabel>

// A label for text that comes from the server or the user. It is always plain text: a QLabel
// left to guess would render "<b>…</b>" or an <img> from a reply as rich text.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    // 0 lines means as many as the text needs (word wrap on).
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);

    QColor textColor() const;
    void setTextColor(const QColor& color);

    // A one-line label that shrinks its font, down to half its size, so that a long text fits
    // the width instead of being cut; off by default.
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // The font the text is drawn in now: the label's font, or the shrunk one.
    QFont displayFont() const;

    // Extra room between the lines of a wrapping label, in points; 0 by default.
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);
    // The height the text takes in the width, wrapped at word boundaries with the spacing added
    // between lines (not after the last).
    static qreal textHeight(const QString& text, const QFont& font, qreal width, qreal spacing);
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_numberOfLines = 1;
    bool m_adjustsFontSize = false;
    qreal m_lineSpacing = 0;
};
