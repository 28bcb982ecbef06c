#include "platform/ui/Label.h"

Label::Label(QWidget* parent)
    : Label(QString(), parent) {
}

Label::Label(const QString& text, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Otherwise a label takes its parent's text role, a button's for one laid on a button, and
    // would ignore the colour it is given.
    setForegroundRole(QPalette::WindowText);
    setText(text);
}

void Label::setNumberOfLines(int lines) {
    m_numberOfLines = std::max(0, lines);
    setWordWrap(m_numberOfLines != 1);
}

QColor Label::textColor() const {
    return palette().color(QPalette::WindowText);
}

void Label::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}
