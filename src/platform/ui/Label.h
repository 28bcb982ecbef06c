#pragma once

#include <QLabel>
#include <QTextLayout>

// A label for text that comes from the server or the user. It is always plain text: a QLabel
// left to guess would render "<b>…</b>" or an <img> from a reply as rich text.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    // 0 lines means as many as the text needs (word wrap on). A label turned to wrapping by
    // setWordWrap(true) alone has no limit either: it shows every line its height holds.
    int numberOfLines() const { return wordWrap() && m_numberOfLines == 1 ? 0 : m_numberOfLines; }
    void setNumberOfLines(int lines);

    QColor textColor() const;
    void setTextColor(const QColor& color);

    // A one-line label that shrinks its font so that a long text fits the width, down to half
    // its size but never below a size that can still be read; off by default.
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // The smallest size, in pixels, a shrinking label goes down to (unless its own is smaller).
    static constexpr int ReadableFontSize = 10;
    // The font the text is drawn in now: the label's font, or the shrunk one.
    QFont displayFont() const;

    // A text that does not fit (after shrinking, for a shrinking label) is cut at its end with
    // "…", in the last line that fits the height or the number of lines, never drawn past the
    // label's edges. The text as drawn, its lines joined by line breaks; text() stays whole.
    QString shownText() const;
    // Where the text is drawn, in the label's coordinates.
    QRectF textRect() const;

    // Extra room between the lines of a wrapping label, in points; 0 by default.
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);
    // The height the text takes in the width, wrapped at word boundaries (a word longer than
    // the width anywhere) with the spacing added between lines (not after the last): what a
    // wrapping label draws, and so what its heightForWidth() answers.
    static qreal textHeight(const QString& text, const QFont& font, qreal width, qreal spacing);
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the label draws in its contents rect: the font, and where the text does not fit, the
    // lines that show (the last cut with "…"), each with its box. Kept until the text, the font
    // or the size changes, as a paint needs it again and again.
    struct Fit {
        QString text;
        QFont font;
        QSize size;
        int numberOfLines = 0;
        qreal lineSpacing = 0;
        bool adjusts = false;
        Qt::Alignment alignment;

        QFont shownFont;
        bool cut = false;
        QStringList lines;   // when cut
        QList<QRectF> boxes; // when cut: each line's box
        QRectF bounds;       // the text's box
        // Characters the font draws as nothing, each with a font that draws it (FontFallback).
        QList<QTextLayout::FormatRange> fallback;
    };
    void paintWithFallback(const Fit& fit);
    const Fit& fit() const;

    int m_numberOfLines = 1;
    bool m_adjustsFontSize = false;
    qreal m_lineSpacing = 0;
    mutable Fit m_fit;
    mutable bool m_fitKnown = false;
};
