#pragma once

#include <QColor>
#include <QTextEdit>
#include <functional>

// A multi-line plain-text field with a grey placeholder shown while it is empty, an extra line
// spacing, and a veto on every change the user makes (typing, deleting, pasting, input methods):
// before a change is kept, the veto is asked with the range it replaces and the new text, and a
// refused change is undone. Text set from code is never vetoed.
class TextView : public QTextEdit {
    Q_OBJECT
public:
    // position and length in characters of the old text; replacement is what comes instead.
    using ShouldChangeText =
        std::function<bool(int position, int length, const QString& replacement)>;

    explicit TextView(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString& placeholder) { setPlaceholderText(placeholder); }
    QColor placeholderColor() const;
    void setPlaceholderColor(const QColor& color);

    // Extra space between lines, in points.
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);

    void setShouldChangeText(ShouldChangeText veto) { m_veto = std::move(veto); }

    // What typing does: replaces the selection (or inserts at the cursor) through the veto.
    // Answers whether the change was kept.
    bool insertText(const QString& text);

Q_SIGNALS:
    // After every kept change by the user.
    void textDidChange();

private:
    void contentsChanged();
    void applyLineSpacing();

    ShouldChangeText m_veto;
    QString m_lastText;
    qreal m_lineSpacing = 0;
    bool m_applying = false;
};
