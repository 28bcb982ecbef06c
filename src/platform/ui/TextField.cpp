#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <algorithm>

namespace {
constexpr int clearButtonSide = 22;
constexpr int clearButtonMargin = 4;
// QLineEdit's own margins around its line of text, inside the contents rectangle.
constexpr int lineHorizontalMargin = 2;
constexpr int lineVerticalMargin = 1;

QPointer<TextField>& current() {
    static QPointer<TextField> field;
    return field;
}

QPixmap drawnCross() {
    const qreal scale = 2;
    QPixmap pixmap(QSize(16, 16) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(199, 199, 204));
    painter.drawEllipse(QRectF(0, 0, 16, 16));
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
    painter.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
    return pixmap;
}

// A line of text laid out as QLineEdit lays out its own.
struct TextLine {
    QTextLayout layout;
    QTextLine line;

    TextLine(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
        layout.setText(text);
        layout.setFont(font);
        QTextOption option = layout.textOption();
        option.setTextDirection(direction);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
    }

    // The width QLineEdit takes for the line: the text and a pixel for the cursor after it.
    int usedWidth() const { return qRound(line.naturalTextWidth()) + 1; }
};
} // namespace

TextField::TextField(QWidget* parent)
    : QLineEdit(parent) {
    // Qt must not hand out focus on its own: a tap goes through becomeFirstResponder(), where
    // the delegate may refuse.
    setFocusPolicy(Qt::NoFocus);
    setFrame(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);

    m_clearButton = new Button(this);
    m_clearButton->setImage(drawnCross());
    m_clearButton->resize(clearButtonSide, clearButtonSide);
    m_clearButton->hide();
    m_clearButton->addTouchUpInside([this] { tapClearButton(); });

    connect(this, &QLineEdit::textEdited, this, &TextField::editingChanged);
    connect(this, &QLineEdit::textChanged, this, [this] { updateClearButton(); });
    // A field that is not being edited shows the start of its text, as a phone's does: Qt puts
    // the cursor after a text it is given and scrolls that end into view.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int position) {
        if (position != 0 && !isFirstResponder())
            setCursorPosition(0);
    });
}

TextField::~TextField() {
    if (current() == this)
        current() = nullptr;
}

void TextField::setSecureTextEntry(bool secure) {
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setKeyboardType(KeyboardType type) {
    m_keyboardType = type;
    Qt::InputMethodHints hints =
        inputMethodHints() &
        ~(Qt::ImhDigitsOnly | Qt::ImhDialableCharactersOnly | Qt::ImhEmailCharactersOnly);
    switch (type) {
    case KeyboardType::NumberPad:
        hints |= Qt::ImhDigitsOnly;
        break;
    case KeyboardType::PhonePad:
        hints |= Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::EmailAddress:
        hints |= Qt::ImhEmailCharactersOnly;
        break;
    case KeyboardType::Default:
        break;
    }
    setInputMethodHints(hints);
}

void TextField::setClearButtonMode(ClearButtonMode mode) {
    m_clearMode = mode;
    updateClearButton();
}

QPixmap TextField::clearButtonImage() const {
    return m_clearButton->image();
}

void TextField::setClearButtonImage(const QPixmap& image) {
    m_clearButton->setImage(image.isNull() ? drawnCross() : image);
}

bool TextField::isClearButtonVisible() const {
    return !m_clearButton->isHidden();
}

void TextField::tapClearButton() {
    if (text().isEmpty() || !isEnabled() || isReadOnly())
        return;
    QLineEdit::clear();
    Q_EMIT editingChanged();
}

bool TextField::isFirstResponder() const {
    return current() == this;
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) {
        takeKeyboardFocus();
        return true;
    }
    if (!isEnabled() || isReadOnly())
        return false;
    QPointer<TextField> self(this);
    if (TextFieldDelegate* d = delegate(); d && !d->shouldBeginEditing(this))
        return false;
    if (!self)
        return false;
    if (TextField* previous = current(); previous && previous != this)
        previous->resign();
    if (!self)
        return false;
    current() = this;
    // Editing goes on from the end of the text (a tap then puts the cursor where it touched).
    end(false);
    takeKeyboardFocus();
    updateClearButton();
    // A long text shows whole from now on, also where no focus change repaints the field.
    update();
    if (TextFieldDelegate* d = delegate())
        d->didBeginEditing(this);
    if (self)
        Q_EMIT editingDidBegin();
    if (self)
        NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, this);
    return true;
}

bool TextField::resign() {
    if (!isFirstResponder())
        return false;
    current() = nullptr;
    deselect();
    setCursorPosition(0);
    if (hasFocus() || (window() && window()->focusWidget() == this))
        clearFocus();
    updateClearButton();
    update();
    QPointer<TextField> self(this);
    if (TextFieldDelegate* d = delegate())
        d->didEndEditing(this);
    if (self)
        Q_EMIT editingDidEnd();
    return true;
}

QString TextField::shownText(const QString& text, const QFont& font, int width, bool editing) {
    if (editing || TextLine(text, font, Qt::LeftToRight).usedWidth() <= width)
        return text;
    // The font's metrics and a laid out line may round a pixel apart: the elided text is
    // measured again as the line it becomes.
    const QFontMetrics metrics(font);
    for (int room = width - 1; room > 0; --room) {
        QString elided = metrics.elidedText(text, Qt::ElideRight, room);
        if (elided.isEmpty() || TextLine(elided, font, Qt::LeftToRight).usedWidth() <= width)
            return elided;
    }
    return {};
}

QString TextField::shownText() const {
    // A selection is drawn on the whole text, as while editing.
    const bool whole = isFirstResponder() || hasSelectedText();
    return shownText(displayText(), font(), lineRect(textRect()).width(), whole);
}

TextField* TextField::firstResponder() {
    return current();
}

bool TextField::resignFirstResponder() {
    TextField* field = current();
    return field && field->resign();
}

bool TextField::endEditing(QWidget* view) {
    TextField* field = current();
    if (!field || !view || (field != view && !view->isAncestorOf(field)))
        return false;
    return field->resign();
}

void TextField::takeKeyboardFocus() {
    if (hasFocus() || (window() && window()->focusWidget() == this))
        return;
    m_becoming = true;
    setFocus(Qt::OtherFocusReason);
    m_becoming = false;
}

void TextField::mousePressEvent(QMouseEvent* event) {
    if (isFirstResponder()) {
        // Whatever took the keys away meanwhile, a touch on the editing field brings them back.
        takeKeyboardFocus();
        QLineEdit::mousePressEvent(event);
        return;
    }
    // Editing starts when the tap ends, so a finger that only scrolls past opens nothing.
    m_tapStarted = event->button() == Qt::LeftButton;
    event->accept();
}

void TextField::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_tapStarted) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    m_tapStarted = false;
    event->accept();
    const QPoint at = event->position().toPoint();
    if (!rect().contains(at))
        return;
    QPointer<TextField> self(this);
    if (becomeFirstResponder() && self)
        setCursorPosition(cursorPositionAt(at));
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        returnKey();
        return;
    }
    // The pads have digit keys only. Filtered per key, not by a validator, so that a text set
    // by the form with other characters in it can still be corrected.
    if (m_keyboardType == KeyboardType::NumberPad || m_keyboardType == KeyboardType::PhonePad) {
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            QString digits = QGuiApplication::clipboard()->text();
            digits.removeIf([](QChar c) { return !c.isDigit() || c.unicode() > '9'; });
            if (!digits.isEmpty() && !isReadOnly())
                insert(digits);
            return;
        }
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() &&
            std::any_of(typed.begin(), typed.end(), [](QChar c) { return c < u'0' || c > u'9'; })) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::focusInEvent(QFocusEvent* event) {
    // Focus that arrives by other means (a shortcut, a window coming back) still asks first.
    if (!m_becoming && !isFirstResponder() && !becomeFirstResponder()) {
        clearFocus();
        return;
    }
    QLineEdit::focusInEvent(event);
}

void TextField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    updateClearButton();
}

void TextField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            resign();
        updateClearButton();
    } else if (event->type() == QEvent::ReadOnlyChange) {
        updateClearButton();
    }
}

void TextField::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    if (shown == displayText()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // QLineEdit would scroll the whole text and cut it at the field's end: the elided text is
    // drawn instead, where QLineEdit draws a line that fits, on the same baseline.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect clip = textRect();
    const QRect line = lineRect(clip);
    painter.setClipRect(clip);
    const TextLine text(shown, font(), layoutDirection());
    int scroll = 0;
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) &
                                     ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask);
    if (horizontal == Qt::AlignRight)
        scroll = text.usedWidth() - line.width() + 1;
    else if (horizontal == Qt::AlignHCenter)
        scroll = (text.usedWidth() - line.width()) / 2;
    const int baselineShift = qRound(text.line.ascent()) - fontMetrics().ascent();
    painter.setPen(palette().text().color());
    text.layout.draw(&painter, line.topLeft() - QPoint(scroll, baselineShift), {}, clip);
}

QRect TextField::textRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .marginsRemoved(textMargins());
}

QRect TextField::lineRect(const QRect& textRect) const {
    const int height = fontMetrics().height();
    int top = textRect.y() + (textRect.height() - height + 1) / 2;
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    if (vertical == Qt::AlignBottom)
        top = textRect.bottom() + 1 - height - lineVerticalMargin;
    else if (vertical == Qt::AlignTop)
        top = textRect.y() + lineVerticalMargin;
    return QRect(textRect.x() + lineHorizontalMargin, top,
                 textRect.width() - 2 * lineHorizontalMargin, height);
}

void TextField::returnKey() {
    QPointer<TextField> self(this);
    if (TextFieldDelegate* d = delegate(); d && !d->shouldReturn(this))
        return;
    if (!self)
        return;
    TextField* next = m_nextField;
    if (next && next != this && !next->isHidden() && next->becomeFirstResponder())
        return;
    if (self)
        resign();
}

void TextField::updateClearButton() {
    bool show = false;
    switch (m_clearMode) {
    case ClearButtonMode::Never:
        break;
    case ClearButtonMode::WhileEditing:
        show = isFirstResponder();
        break;
    case ClearButtonMode::UnlessEditing:
        show = !isFirstResponder();
        break;
    case ClearButtonMode::Always:
        show = true;
        break;
    }
    show = show && !text().isEmpty() && isEnabled() && !isReadOnly();
    m_clearButton->move(width() - clearButtonMargin - clearButtonSide,
                        (height() - clearButtonSide) / 2);
    m_clearButton->setVisible(show);
    QMargins margins = textMargins();
    margins.setRight(show ? clearButtonSide + 2 * clearButtonMargin : 0);
    setTextMargins(margins);
}
