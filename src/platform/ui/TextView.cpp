/*
 * Keeps a plain-text editor in which every user change is diffed against the last kept text, given
 * to the veto as a replaced range, and then undone or kept. m_applying marks edits the view makes
 * itself (setText, line spacing, an undo), so contentsChanged ignores the textChanged signals they
 * raise.
 */
#include "platform/ui/TextView.h"

#include <QTextBlock>
#include <QTextCursor>

TextView::TextView(QWidget* parent)
    : QTextEdit(parent) {
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextEdit::textChanged, this, [this] { contentsChanged(); });
}

void TextView::setText(const QString& text) {
    // Guarded so setPlainText's textChanged skips the veto, and m_lastText is reset so the next
    // user edit is diffed against this text.
    m_applying = true;
    setPlainText(text);
    m_lastText = text;
    applyLineSpacing();
    m_applying = false;
}

QColor TextView::placeholderColor() const {
    return palette().color(QPalette::PlaceholderText);
}

void TextView::setPlaceholderColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, color);
    setPalette(p);
}

void TextView::setLineSpacing(qreal spacing) {
    m_lineSpacing = spacing;
    m_applying = true;
    applyLineSpacing();
    m_applying = false;
}

void TextView::applyLineSpacing() {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(m_lineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(format);
}

bool TextView::insertText(const QString& text) {
    const QString before = toPlainText();
    textCursor().insertText(text);
    // A refused change restores the old text, so unchanged text means the veto said no. An empty
    // insertion still counts as kept.
    return toPlainText() != before || text.isEmpty();
}

void TextView::contentsChanged() {
    if (m_applying)
        return;
    const QString now = toPlainText();
    if (now == m_lastText)
        return; // a change of format only
    // The changed range: what lies between the common start and the common end.
    const qsizetype shorter = std::min(now.size(), m_lastText.size());
    // Example: "hello" becoming "help" gives prefix 3 and, with one character left to compare,
    // suffix 0, so position 3, length 2 and replacement "p".
    qsizetype prefix = 0;
    while (prefix < shorter && now.at(prefix) == m_lastText.at(prefix))
        ++prefix;
    // Bounded by shorter - prefix so the common start and end never overlap: "aa" to "aaa" gives
    // prefix 2, suffix 0, an insertion of "a" at 2.
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           now.at(now.size() - 1 - suffix) == m_lastText.at(m_lastText.size() - 1 - suffix))
        ++suffix;
    const int position = int(prefix);
    const int length = int(m_lastText.size() - prefix - suffix);
    const QString replacement = now.mid(prefix, now.size() - prefix - suffix);
    if (m_veto && !m_veto(position, length, replacement)) {
        m_applying = true;
        setPlainText(m_lastText);
        applyLineSpacing();
        QTextCursor cursor = textCursor();
        cursor.setPosition(std::min<int>(position + length, int(m_lastText.size())));
        setTextCursor(cursor);
        m_applying = false;
        return;
    }
    m_lastText = now;
    m_applying = true;
    applyLineSpacing();
    m_applying = false;
    Q_EMIT textDidChange();
}
