#pragma once

#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/WeakDelegate.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPointer>

class Button;

// A one-line text field as phone forms use it.
//
// First responder: at most one field edits at a time, and which one is kept here, apart from
// Qt's keyboard focus, which follows window activation and so never settles in a headless run
// or behind a popup. A field becomes the first responder by a tap or becomeFirstResponder();
// its delegate may veto that (the field then never edits), and the previous first responder
// ends editing first. Qt focus follows along as far as the window allows.
//
// A field that is not being edited shows the start of its text, a long one ending in "…" where
// the field ends; while it is edited the whole text scrolls under the cursor. Editing starts
// with the cursor at the end of the text, or where a tap touched.
//
// Return key: the delegate is asked first; then the field moves to its next field, or, when it
// has none (or the next one refuses), ends editing. The key never travels on to the form, so a
// default button can never be pressed by it.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    enum class KeyboardType { Default, NumberPad, PhonePad, EmailAddress };

    // Posted through the default NotificationCenter, with the field as sender, each time a
    // field begins editing (after its delegate and editingDidBegin heard of it): a form that
    // scrolls brings the field into sight.
    static constexpr QLatin1StringView TextDidBeginEditingNotification{
        "TextFieldTextDidBeginEditingNotification"};
    enum class ClearButtonMode { Never, WhileEditing, UnlessEditing, Always };

    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    TextFieldDelegate* delegate() const { return m_delegate.get(); }
    // Replaces any earlier delegate; not owned.
    void setDelegate(TextFieldDelegate* delegate) { m_delegate.set(delegate); }

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString& placeholder) { setPlaceholderText(placeholder); }

    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setSecureTextEntry(bool secure);
    // Shows or hides the typed password; text and cursor stay.
    void toggleSecureTextEntry() { setSecureTextEntry(!isSecureTextEntry()); }

    // Which keyboard the field asks for. The number and phone pads have digit keys only, so
    // such a field takes only digits, typed or pasted (setText() is not filtered).
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);

    // The field the return key moves to; none means the return key closes the keyboard.
    TextField* nextField() const { return m_nextField; }
    void setNextField(TextField* field) { m_nextField = field; }

    ClearButtonMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(ClearButtonMode mode);
    QPixmap clearButtonImage() const;
    // The clear button's image for the normal state (a drawn cross until one is given).
    void setClearButtonImage(const QPixmap& image);
    // Whether the clear button shows now: by its mode, and only while there is text to clear.
    bool isClearButtonVisible() const;
    // What a tap on the clear button does: empties the field as an edit of the user's.
    void tapClearButton();

    bool isFirstResponder() const;
    bool isEditing() const { return isFirstResponder(); }
    // Starts editing: false when the field is disabled or read-only, or its delegate vetoes.
    // The field takes the window's keyboard focus with it, also when it was already editing.
    bool becomeFirstResponder();
    // Ends this field's editing; false when it was not editing.
    bool resign();

    // What a field `width` pixels wide shows of `text` in `font`: the whole text while it is
    // edited (it scrolls then) or when it fits; otherwise as much of its start as fits with "…"
    // after it, never a glyph cut through.
    static QString shownText(const QString& text, const QFont& font, int width, bool editing);
    // What this field draws now of its text (a secure field's dots, not the password); empty
    // while the placeholder shows.
    QString shownText() const;

    // The field now editing, or nullptr.
    static TextField* firstResponder();
    // Ends the editing of whichever field edits (the keyboard goes away); false when none did.
    static bool resignFirstResponder();
    // Ends editing when the first responder is `view` or inside it.
    static bool endEditing(QWidget* view);

Q_SIGNALS:
    void editingDidBegin();
    void editingDidEnd();
    // The user changed the text: typing, deleting, pasting, the clear button. Not emitted for
    // setText().
    void editingChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where QLineEdit lays out its line of text.
    QRect textRect() const;
    QRect lineRect(const QRect& textRect) const;
    void returnKey();
    void takeKeyboardFocus();
    void updateClearButton();

    WeakDelegate<TextFieldDelegate> m_delegate;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ClearButtonMode m_clearMode = ClearButtonMode::Never;
    QPointer<TextField> m_nextField;
    Button* m_clearButton = nullptr;
    bool m_becoming = false;
    bool m_tapStarted = false;
};
