#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// The size the forms give their fields' text.
QFont formFont() {
    QFont font = QGuiApplication::font();
    font.setPixelSize(16);
    return font;
}

// Answers as told and counts what it was asked.
class RecordingDelegate : public TextFieldDelegate {
public:
    bool allowBegin = true;
    bool allowReturn = true;
    int beginAsked = 0;
    int returnAsked = 0;
    bool shouldBeginEditing(TextField*) override {
        ++beginAsked;
        return allowBegin;
    }
    bool shouldReturn(TextField*) override {
        ++returnAsked;
        return allowReturn;
    }
};

// A form with a default button, as a dialog has: a Return key that reaches the form presses it.
struct Form {
    QDialog dialog;
    QPushButton* send = new QPushButton("发送", &dialog);
    TextField* phone = new TextField(&dialog);
    TextField* code = new TextField(&dialog);
    TextField* password = new TextField(&dialog);
    int sent = 0;

    Form() {
        send->setDefault(true);
        QObject::connect(send, &QPushButton::clicked, [this] { ++sent; });
        phone->setNextField(code);
        code->setNextField(password);
        // A dialog presses only a default button that is on screen.
        dialog.show();
    }
};
} // namespace

class TextFieldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        TextField::resignFirstResponder();
        QCOMPARE(TextField::firstResponder(), nullptr);
    }

    void returnKeyWalksTheChainAndNeverSends() {
        Form form;
        QSignalSpy phoneEnded(form.phone, &TextField::editingDidEnd);
        QSignalSpy codeBegan(form.code, &TextField::editingDidBegin);
        QSignalSpy passwordEnded(form.password, &TextField::editingDidEnd);
        QVERIFY(form.phone->becomeFirstResponder());

        QTest::keyClick(form.phone, Qt::Key_Return);
        QCOMPARE(TextField::firstResponder(), form.code);
        QCOMPARE(phoneEnded.count(), 1);
        QCOMPARE(codeBegan.count(), 1);
        QTest::keyClick(form.code, Qt::Key_Enter);
        QCOMPARE(TextField::firstResponder(), form.password);
        // The last field only closes the keyboard.
        QTest::keyClick(form.password, Qt::Key_Return);
        QCOMPARE(TextField::firstResponder(), nullptr);
        QCOMPARE(passwordEnded.count(), 1);
        QCOMPARE(form.sent, 0);
    }

    void returnKeyOutcomes_data() {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("delegateLetsGo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next edits") << "plain" << true << "next";
        QTest::newRow("no next: keyboard closes") << "none" << true << "";
        QTest::newRow("next vetoes: keyboard closes") << "vetoing" << true << "";
        QTest::newRow("next hidden: keyboard closes") << "hidden" << true << "";
        QTest::newRow("next disabled: keyboard closes") << "disabled" << true << "";
        QTest::newRow("delegate handles it: nothing moves") << "plain" << false << "first";
    }
    void returnKeyOutcomes() {
        QFETCH(QString, next);
        QFETCH(bool, delegateLetsGo);
        QFETCH(QString, expected);
        QWidget host;
        TextField first(&host);
        TextField second(&host);
        RecordingDelegate firstDelegate;
        firstDelegate.allowReturn = delegateLetsGo;
        first.setDelegate(&firstDelegate);
        RecordingDelegate secondDelegate;
        secondDelegate.allowBegin = next != "vetoing";
        second.setDelegate(&secondDelegate);
        second.setHidden(next == "hidden");
        second.setEnabled(next != "disabled");
        if (next != "none")
            first.setNextField(&second);

        QVERIFY(first.becomeFirstResponder());
        QTest::keyClick(&first, Qt::Key_Return);
        QCOMPARE(firstDelegate.returnAsked, 1);
        TextField* want = expected == "next" ? &second : expected == "first" ? &first : nullptr;
        QCOMPARE(TextField::firstResponder(), want);
    }

    void vetoOpensPickerInsteadOfEditing() {
        QWidget host;
        TextField name(&host);
        TextField classField(&host);
        RecordingDelegate picker;
        picker.allowBegin = false;
        classField.setDelegate(&picker);
        QSignalSpy began(&classField, &TextField::editingDidBegin);
        QVERIFY(name.becomeFirstResponder());

        QTest::mouseClick(&classField, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(picker.beginAsked, 1);
        QVERIFY(!classField.isFirstResponder());
        QVERIFY(!classField.hasFocus());
        QCOMPARE(began.count(), 0);
        // A refused field leaves the one editing alone; the delegate decides about it.
        QCOMPARE(TextField::firstResponder(), &name);
        QVERIFY(!classField.becomeFirstResponder());
        QCOMPARE(picker.beginAsked, 2);
    }

    void tapStartsEditingAndMovesItFromTheOtherField() {
        QWidget host;
        TextField a(&host);
        TextField b(&host);
        a.resize(200, 40);
        b.resize(200, 40);
        QSignalSpy aEnded(&a, &TextField::editingDidEnd);
        QTest::mouseClick(&a, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(TextField::firstResponder(), &a);
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(TextField::firstResponder(), &b);
        QCOMPARE(aEnded.count(), 1);
        // A second tap on the editing field keeps it editing without a second begin.
        QSignalSpy bBegan(&b, &TextField::editingDidBegin);
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(bBegan.count(), 0);
    }

    // A field that is not being edited shows the start of a long text; editing starts at its
    // end, or where the tap touched, and ends showing the start again.
    void longTextShowsItsStartWhileNotEditing() {
        QWidget host;
        TextField field(&host);
        field.resize(80, 40);
        const QString text = QStringLiteral("阳光森林实验幼儿园国际双语向日葵Sunflower2026");
        field.setText(text);
        QCOMPARE(field.cursorPosition(), 0);
        QVERIFY(field.becomeFirstResponder());
        QCOMPARE(field.cursorPosition(), text.size());
        QTest::keyClicks(&field, QStringLiteral("A"));
        QCOMPARE(field.text(), text + QStringLiteral("A"));
        QVERIFY(field.resign());
        QCOMPARE(field.cursorPosition(), 0);
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(2, 20));
        QCOMPARE(TextField::firstResponder(), &field);
        QCOMPARE(field.cursorPosition(), 0);
    }

    // What a field shows of its text: whole while it fits or is edited; otherwise the longest
    // start that fits with "…" after it, never part of a glyph (a character of two halves
    // stays whole).
    void shownText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("whole");
        const QFont font = formFont();
        const QString school = QStringLiteral("阳光森林实验幼儿园国际双语向日葵Sunflower2026");
        const int wide = QFontMetrics(font).horizontalAdvance(school);
        const QString smiles = QStringLiteral("家长\U0001F600\U0001F600\U0001F600\U0001F600");
        const int smileWidth = QFontMetrics(font).horizontalAdvance(smiles);
        QTest::newRow("fits, idle") << school << wide + 10 << false << true;
        QTest::newRow("fits, editing") << school << wide + 10 << true << true;
        QTest::newRow("wider, idle") << school << wide / 2 << false << false;
        QTest::newRow("wider, editing") << school << wide / 2 << true << true;
        QTest::newRow("wider by a pixel, idle") << school << wide - 1 << false << false;
        QTest::newRow("two-part characters, idle")
            << smiles << smileWidth * 2 / 3 << false << false;
        QTest::newRow("empty, idle") << QString() << 10 << false << true;
    }
    void shownText() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, editing);
        QFETCH(bool, whole);
        const QFont font = formFont();
        const QString shown = TextField::shownText(text, font, width, editing);
        if (whole) {
            QCOMPARE(shown, text);
            return;
        }
        QVERIFY2(shown.endsWith(u'…'), qPrintable(shown));
        const QString start = shown.chopped(1);
        QVERIFY(!start.isEmpty());
        QVERIFY(text.startsWith(start));
        QVERIFY(!start.back().isHighSurrogate());
        const QFontMetrics metrics(font);
        QVERIFY(metrics.horizontalAdvance(shown) < width);
        // The longest start that fits: a character more would not.
        const int next = text.at(start.size()).isHighSurrogate() ? 2 : 1;
        QVERIFY(metrics.horizontalAdvance(text.left(start.size() + next) + u'…') > width - 2);
    }

    // A real field draws what shownText() says, where a field holding that text draws it: "…"
    // while idle, the whole text while edited, "…" again once editing ends.
    void fieldShowsElidedTextWhileIdle_data() {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("styleSheet");
        QTest::addColumn<bool>("secure");
        const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("left") << left << QString() << false;
        // As the forms style theirs: right-aligned, coloured by a style sheet.
        QTest::newRow("form") << int(Qt::AlignRight | Qt::AlignVCenter)
                              << QStringLiteral("QLineEdit { background: transparent; "
                                                "color: #336699; }")
                              << false;
        QTest::newRow("centred") << int(Qt::AlignCenter) << QString() << false;
        // The dots are elided, never the password drawn.
        QTest::newRow("secure") << left << QString() << true;
    }
    void fieldShowsElidedTextWhileIdle() {
        QFETCH(int, alignment);
        QFETCH(QString, styleSheet);
        QFETCH(bool, secure);
        QWidget host;
        TextField field(&host);
        TextField same(&host);
        for (TextField* f : {&field, &same}) {
            f->setFont(formFont());
            f->resize(120, 40);
            f->setAlignment(Qt::Alignment(alignment));
            f->setStyleSheet(styleSheet);
        }
        field.setSecureTextEntry(secure);
        const QString text = QStringLiteral("阳光森林实验幼儿园国际双语向日葵Sunflower2026");
        field.setText(text);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        const QString idle = field.shownText();
        QVERIFY2(idle.endsWith(u'…'), qPrintable(idle));
        QVERIFY(field.displayText().startsWith(idle.chopped(1)));
        if (secure)
            QVERIFY(!idle.contains(u'阳'));
        same.setText(idle);
        QCOMPARE(same.shownText(), idle);
        const QImage elided = same.grab().toImage();
        QCOMPARE(field.grab().toImage(), elided);

        QVERIFY(field.becomeFirstResponder());
        QCOMPARE(field.shownText(), field.displayText());
        QVERIFY(field.grab().toImage() != elided);
        QTest::keyClicks(&field, QStringLiteral("A"));
        QCOMPARE(field.shownText(), field.displayText());

        QVERIFY(field.resign());
        QCOMPARE(field.shownText(), idle);
        QCOMPARE(field.grab().toImage(), elided);
    }

    void fieldsThatCannotEdit() {
        QWidget host;
        TextField field(&host);
        field.setEnabled(false);
        QVERIFY(!field.becomeFirstResponder());
        field.setEnabled(true);
        field.setReadOnly(true);
        QVERIFY(!field.becomeFirstResponder());
        field.setReadOnly(false);
        QVERIFY(field.becomeFirstResponder());
        // Disabling the editing field ends its editing.
        field.setEnabled(false);
        QCOMPARE(TextField::firstResponder(), nullptr);
    }

    void endEditingOnlyInsideTheView() {
        QWidget form;
        QWidget other;
        auto* inner = new QWidget(&form);
        auto* field = new TextField(inner);
        QVERIFY(field->becomeFirstResponder());
        QVERIFY(!TextField::endEditing(&other));
        QCOMPARE(TextField::firstResponder(), field);
        QVERIFY(TextField::endEditing(&form));
        QCOMPARE(TextField::firstResponder(), nullptr);
        QVERIFY(!TextField::resignFirstResponder());
        QVERIFY(!field->resign());
    }

    void destroyedFirstResponderIsForgotten() {
        auto* field = new TextField;
        QVERIFY(field->becomeFirstResponder());
        delete field;
        QCOMPARE(TextField::firstResponder(), nullptr);
    }

    void secureEntryToggles() {
        TextField field;
        field.setText("secret12");
        // While editing: a field that is not shows the start of its text.
        QVERIFY(field.becomeFirstResponder());
        field.setCursorPosition(3);
        QVERIFY(!field.isSecureTextEntry());
        field.setSecureTextEntry(true);
        QVERIFY(field.isSecureTextEntry());
        QVERIFY(!field.displayText().contains("secret"));
        field.toggleSecureTextEntry();
        QVERIFY(!field.isSecureTextEntry());
        QCOMPARE(field.displayText(), QString("secret12"));
        QCOMPARE(field.text(), QString("secret12"));
        QCOMPARE(field.cursorPosition(), 3);
        field.toggleSecureTextEntry();
        QCOMPARE(field.echoMode(), QLineEdit::Password);
    }

    void editingChangedOnlyForTheUsersEdits() {
        TextField field;
        QSignalSpy changed(&field, &TextField::editingChanged);
        QVERIFY(field.becomeFirstResponder());
        QTest::keyClicks(&field, "138");
        QCOMPARE(changed.count(), 3);
        QCOMPARE(field.text(), QString("138"));
        // What code writes is not an edit: a length limit set in the handler cannot loop.
        field.setText("13800");
        QCOMPARE(changed.count(), 3);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(changed.count(), 4);
        field.tapClearButton();
        QCOMPARE(field.text(), QString());
        QCOMPARE(changed.count(), 5);
        // Nothing left to clear: no edit.
        field.tapClearButton();
        QCOMPARE(changed.count(), 5);
    }

    void clearButtonVisibility_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        const int never = int(TextField::ClearButtonMode::Never);
        const int whileEditing = int(TextField::ClearButtonMode::WhileEditing);
        const int unlessEditing = int(TextField::ClearButtonMode::UnlessEditing);
        const int always = int(TextField::ClearButtonMode::Always);
        QTest::newRow("never") << never << true << "x" << false;
        QTest::newRow("while editing, editing") << whileEditing << true << "x" << true;
        QTest::newRow("while editing, idle") << whileEditing << false << "x" << false;
        QTest::newRow("while editing, empty") << whileEditing << true << "" << false;
        QTest::newRow("unless editing, idle") << unlessEditing << false << "x" << true;
        QTest::newRow("unless editing, editing") << unlessEditing << true << "x" << false;
        QTest::newRow("always") << always << false << "x" << true;
    }
    void clearButtonVisibility() {
        QFETCH(int, mode);
        QFETCH(bool, editing);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        TextField field;
        field.resize(200, 40);
        field.setClearButtonMode(TextField::ClearButtonMode(mode));
        field.setText(text);
        if (editing)
            QVERIFY(field.becomeFirstResponder());
        QCOMPARE(field.isClearButtonVisible(), visible);
        // The text keeps clear of the button.
        QCOMPARE(field.textMargins().right() > 0, visible);
    }

    void clearButtonTapEmptiesTheField() {
        QWidget host;
        TextField field(&host);
        field.resize(200, 40);
        field.setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
        QPixmap image(10, 10);
        image.fill(Qt::red);
        field.setClearButtonImage(image);
        QCOMPARE(field.clearButtonImage().cacheKey(), image.cacheKey());
        field.setText("abc");
        QVERIFY(field.becomeFirstResponder());
        auto* button = field.findChild<QAbstractButton*>();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(field.text(), QString());
        QVERIFY(!field.isClearButtonVisible());
        QVERIFY(field.isFirstResponder());
    }

    void keyboardTypeIsAStoredHint() {
        TextField field;
        QCOMPARE(field.keyboardType(), TextField::KeyboardType::Default);
        field.setKeyboardType(TextField::KeyboardType::NumberPad);
        QCOMPARE(field.keyboardType(), TextField::KeyboardType::NumberPad);
        QVERIFY(field.inputMethodHints().testFlag(Qt::ImhDigitsOnly));
        field.setKeyboardType(TextField::KeyboardType::Default);
        QVERIFY(!field.inputMethodHints().testFlag(Qt::ImhDigitsOnly));
    }

    // The number and phone pads have digit keys only: typed letters, blanks and signs never
    // land, pasted text keeps its digits; a text the form set stays as set and can be edited.
    void padsTakeDigitsOnly_data() {
        QTest::addColumn<TextField::KeyboardType>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("phone pad") << TextField::KeyboardType::PhonePad << "138a 0-0+0*0#01"
                                   << "138000001";
        QTest::newRow("number pad") << TextField::KeyboardType::NumberPad << "12.3４5"
                                    << "1235";
        QTest::newRow("default") << TextField::KeyboardType::Default << "1a 2"
                                 << "1a 2";
    }
    void padsTakeDigitsOnly() {
        QFETCH(TextField::KeyboardType, type);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Window* window = Application::shared()->window();
        auto* page = new QWidget;
        window->setContentView(page);
        auto* field = new TextField(page);
        field->setGeometry(20, 100, 300, 40);
        field->setKeyboardType(type);
        field->show();
        QVERIFY(Finger::tap(field));
        QVERIFY(Finger::type(typed));
        QCOMPARE(field->text(), expected);

        QGuiApplication::clipboard()->setText("139 0000-0002");
        field->clear();
        QTest::keySequence(field, QKeySequence::Paste);
        QCOMPARE(field->text(), type == TextField::KeyboardType::Default ? QString("139 0000-0002")
                                                                         : QString("13900000002"));
        field->setText("138 x");
        QVERIFY(Finger::press(Qt::Key_Backspace));
        QVERIFY(Finger::type("9"));
        QCOMPARE(field->text(), QString("138 9"));
        window->setContentView(nullptr);
        delete page;
    }

    // Tab walks the fields in the order the form shows them, whatever order they were made
    // in (a row left to right), round the ends; Shift+Tab walks back. Hidden and disabled fields
    // are passed, a field that opens a picker opens it, a multi-line text takes part and never
    // takes a tab, and a screen presented over the form keeps Tab to itself.
    void tabFollowsTheFormOnScreen() {
        Window* window = Application::shared()->window();
        auto* page = new QWidget;
        window->setContentView(page);
        auto field = [page](const QString& name, QRect frame) {
            auto* f = new TextField(page);
            f->setObjectName(name);
            f->setGeometry(frame);
            f->show();
            return f;
        };
        TextField* password = field("password", QRect(20, 300, 300, 40));
        field("city", QRect(200, 200, 120, 40));
        TextField* phone = field("phone", QRect(20, 100, 300, 40));
        field("province", QRect(20, 205, 120, 30));
        TextField* hidden = field("hidden", QRect(20, 150, 300, 40));
        hidden->hide();
        TextField* disabled = field("disabled", QRect(20, 250, 300, 40));
        disabled->setEnabled(false);
        auto* note = new TextView(page);
        note->setObjectName("note");
        note->setGeometry(20, 400, 300, 100);
        note->show();
        RecordingDelegate picker;
        picker.allowBegin = false;
        TextField* gender = field("gender", QRect(20, 550, 300, 40));
        gender->setDelegate(&picker);

        QVERIFY(Finger::tap(phone));
        QStringList walked;
        auto editing = [note]() -> QString {
            if (TextField* f = TextField::firstResponder())
                return f->objectName();
            return note->hasFocus() ? note->objectName() : QString();
        };
        for (int i = 0; i < 5; ++i) {
            QVERIFY(Finger::press(Qt::Key_Tab));
            walked << editing();
        }
        QCOMPARE(walked, (QStringList{"province", "city", "password", "note", "note"}));
        QCOMPARE(note->toPlainText(), QString()); // no tab character
        QCOMPARE(picker.beginAsked, 1);           // the picker field was reached and said no
        QVERIFY(Finger::tap(password));
        walked.clear();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(Finger::press(Qt::Key_Backtab));
            walked << editing();
        }
        // Round the top to the last field, the picker, which says no and leaves editing alone.
        QCOMPARE(walked, (QStringList{"city", "province", "phone", "phone"}));
        QCOMPARE(picker.beginAsked, 2);

        // A screen over the form: Tab starts at its first field and stays on it.
        TextField::resignFirstResponder();
        auto* presented = new QWidget(window);
        presented->setGeometry(window->rect());
        auto* code = new TextField(presented);
        code->setObjectName("code");
        code->setGeometry(20, 100, 300, 40);
        presented->show();
        QVERIFY(Finger::press(Qt::Key_Tab));
        QCOMPARE(editing(), QString("code"));
        QVERIFY(Finger::press(Qt::Key_Tab));
        QCOMPARE(editing(), QString("code"));
        gender->setDelegate(nullptr);
        delete presented;
        window->setContentView(nullptr);
        delete page;
    }

    // In a form that scrolls, the field being edited keeps its drags, as a text view does: a drag
    // across it selects from where it went down to where it ended (one that leaves the field
    // upwards, to the text's start, as a Qt field does) and the form stays; a drag from a field
    // not being edited moves the form (where it can move that way) and editing does not begin.
    void aDragInAScrollingFormSelectsOnlyInTheFieldBeingEdited_data() {
        QTest::addColumn<bool>("onTheEditingOne");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QString>("selects"); // "", "to the end point", "to the start"
        QTest::addColumn<qreal>("formY");     // the form's offset once the drag is over
        QTest::newRow("across the field being edited")
            << true << QPoint(10, 20) << QPoint(150, 0) << "to the end point" << 0.0;
        QTest::newRow("back across it")
            << true << QPoint(200, 20) << QPoint(-120, 4) << "to the end point" << 0.0;
        QTest::newRow("up from the field being edited")
            << true << QPoint(200, 20) << QPoint(0, -150) << "to the start" << 0.0;
        QTest::newRow("across a field not being edited")
            << false << QPoint(10, 20) << QPoint(150, 0) << "" << 0.0;
        QTest::newRow("up from a field not being edited")
            << false << QPoint(200, 20) << QPoint(0, -150) << "" << 150.0;
    }
    void aDragInAScrollingFormSelectsOnlyInTheFieldBeingEdited() {
        QFETCH(bool, onTheEditingOne);
        QFETCH(QPoint, from);
        QFETCH(QPoint, by);
        QFETCH(QString, selects);
        QFETCH(qreal, formY);
        Window* window = Application::shared()->window();
        auto* form = new ScrollView;
        form->setAnimationsEnabled(false);
        form->setContentSize(QSizeF(window->width(), window->height() * 3));
        window->setContentView(form);
        auto field = [form](const QString& name, int y) {
            auto* f = new TextField(form->contentView());
            f->setObjectName(name);
            f->setFont(formFont());
            f->setGeometry(20, y, 280, 40);
            f->setText("一二三四五六七八九十甲乙丙丁");
            f->show();
            return f;
        };
        TextField* name = field("name", 100);
        TextField* address = field("address", 200);
        QVERIFY(Finger::tap(name, QPoint(270, 20)));
        QCOMPARE(TextField::firstResponder(), name);
        QVERIFY(!name->hasSelectedText());

        QVERIFY(Finger::drag(onTheEditingOne ? name : address, from, by));
        const int pressed = name->cursorPositionAt(from);
        if (selects == "to the end point") {
            const int ended = name->cursorPositionAt(from + by);
            QVERIFY(ended != pressed);
            QCOMPARE(name->selectionStart(), std::min(pressed, ended));
            QCOMPARE(name->selectedText().size(), std::abs(ended - pressed));
        } else if (selects == "to the start") {
            QCOMPARE(name->selectedText(), name->text().left(pressed));
        } else {
            QVERIFY(!name->hasSelectedText());
        }
        QVERIFY(!address->hasSelectedText());
        QCOMPARE(TextField::firstResponder(), name);
        QCOMPARE(form->contentOffset(), QPointF(0, formY));
        QVERIFY(!form->isDragging());
        if (!selects.isEmpty()) {
            // A press on the field then puts the cursor where it touched.
            QVERIFY(Finger::tap(name, QPoint(60, 20)));
            QVERIFY(!name->hasSelectedText());
            QCOMPARE(name->cursorPosition(), name->cursorPositionAt(QPoint(60, 20)));
        }
        window->setContentView(nullptr);
        delete form;
    }

    void placeholder() {
        TextField field;
        field.setPlaceholder(" 请输入原手机的验证码");
        QCOMPARE(field.placeholder(), QString(" 请输入原手机的验证码"));
        QCOMPARE(field.text(), QString());
    }
};

QTEST_MAIN(TextFieldTest)
#include "tst_textfield.moc"
