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

private:
    int m_numberOfLines = 1;
};
