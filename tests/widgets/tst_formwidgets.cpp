/*
 * Tests the app's form widgets built on the platform UI layer. They cover number and blue buttons,
 * text fields with a clear image, a round head picture, a gender field that opens a bottom-sheet
 * picker, form pages with cards, scrolling above the keyboard, and an inset label. Widgets are
 * either built alone or placed in the shared application window. They are driven by Finger taps
 * and typing, QTest mouse clicks and StringPickerSheet hooks, and checked through frames, colours
 * and grabbed pixels. cleanup dismisses popups, drops the first responder, resets the application
 * and flushes deferred deletes so no sheet, keyboard or widget reaches the next test.
 */
#include "platform/ui/Application.h"
#include "platform/ui/FormScrollView.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardAvoider.h"
#include "platform/ui/Label.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWGenderTextField.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWInsetsLabel.h"
#include "widgets/SPWTextField.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {
using OptionalString = std::optional<QString>;

// Columns of `image` that hold any dark pixel.
QList<int> inkedColumns(const QImage& image) {
    QList<int> columns;
    // Each column is scanned top to bottom and left at its first pixel with grey level below 128,
    // so every dark column is listed once, in left-to-right order.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                columns.append(x);
                break;
            }
    return columns;
}
} // namespace

// Registering std::optional<QString> as a metatype lets QTest data rows carry either a gender code
// or no value at all.
Q_DECLARE_METATYPE(OptionalString)

class FormWidgetsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        UiTestHooks::dismissAllPopups();
        TextField::resignFirstResponder();
        Application::shared()->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void numberButtonLaysOutItsLabelsByItsFrame() {
        SPWButton button;
        // An 80 × 70 frame puts the number label at rows 10 to 40 and the caption at rows 40 to
        // 60, both spanning the full width.
        button.setFrame(QRectF(0, 0, 80, 70));
        QCOMPARE(ViewGeometry::frame(button.numberLabel()), QRectF(0, 10, 80, 30));
        QCOMPARE(ViewGeometry::frame(button.captionLabel()), QRectF(0, 40, 80, 20));
        // Resized by other means once on screen, the labels follow.
        button.show();
        // A width changed after the button is shown, not through setFrame, must still resize the
        // number label to 120.5.
        ViewGeometry::setWidth(&button, 120.5);
        QCOMPARE(ViewGeometry::frame(button.numberLabel()), QRectF(0, 10, 120.5, 30));

        button.setPropNum("12");
        button.setPropTitle("请假人数");
        QCOMPARE(button.propNum(), QString("12"));
        QCOMPARE(button.numberLabel()->text(), QString("12"));
        QCOMPARE(button.propTitle(), QString("请假人数"));
        // Both labels start in grey 153. setPropNumColor then changes only the number's colour and
        // leaves the caption grey.
        QCOMPARE(button.numberLabel()->textColor(), QColor(153, 153, 153));
        QCOMPARE(button.captionLabel()->textColor(), QColor(153, 153, 153));
        button.setPropNumColor(QColor(77, 201, 227));
        QCOMPARE(button.propNumColor(), QColor(77, 201, 227));
        QCOMPARE(button.captionLabel()->textColor(), QColor(153, 153, 153));
        QVERIFY(button.numberLabel()->font().bold());
        QCOMPARE(button.numberLabel()->font().pixelSize(), 21);
        QCOMPARE(button.captionLabel()->font().pixelSize(), 12);
    }

    void numberButtonTapReachesTheButtonThroughItsLabels() {
        SPWButton button;
        button.setFrame(QRectF(0, 0, 80, 70));
        int taps = 0;
        button.addTouchUpInside([&] { ++taps; });
        // The point lies on the number label.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(40, 20));
        QVERIFY(button.numberLabel()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(taps, 1);
    }

    void numberButtonPaintsTheNumberInItsColour() {
        SPWButton button;
        button.setFrame(QRectF(0, 0, 80, 70));
        button.setPropNum("8888");
        button.setPropNumColor(QColor(255, 0, 0));
        const QImage image = button.numberLabel()->grab().toImage();
        bool red = false;
        // Any pixel close to pure red passes, since the glyph edges are blended with the
        // background and no single pixel is guaranteed to be exact.
        for (int y = 0; y < image.height() && !red; ++y)
            for (int x = 0; x < image.width() && !red; ++x) {
                const QColor c = image.pixelColor(x, y);
                red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        QVERIFY(red);
    }

    void blueButtonStates_data() {
        QTest::addColumn<int>("state");
        // States are stored as ints in the data table and cast back to Button::State in the test.
        QTest::newRow("normal") << int(Button::State::Normal);
        QTest::newRow("highlighted") << int(Button::State::Highlighted);
        QTest::newRow("disabled") << int(Button::State::Disabled);
        QTest::newRow("selected") << int(Button::State::Selected);
    }
    void blueButtonStates() {
        QFETCH(int, state);
        SPWBlueButton button;
        button.setTitle("下一步");
        // Only the normal state is styled; every other state shows the same white title.
        QCOMPARE(button.titleColor(Button::State(state)), QColor(Qt::white));
        QCOMPARE(button.title(Button::State(state)), QString("下一步"));
        // The blue colour (77, 201, 227) is the same one the crop editor paints as its frame
        // border.
        QCOMPARE(ViewGeometry::backgroundColor(&button), QColor(77, 201, 227));
        QCOMPARE(ViewGeometry::cornerRadius(&button), 3.0);
        QCOMPARE(button.titleFont().pixelSize(), 16);
    }

    void disabledBlueButtonIgnoresTaps() {
        SPWBlueButton button;
        button.resize(120, 44);
        int taps = 0;
        button.addTouchUpInside([&] { ++taps; });
        button.setEnabled(false);
        QCOMPARE(button.currentState(), Button::State::Disabled);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 0);
        button.setEnabled(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    void blueButtonPaintsRoundedMainColour() {
        SPWBlueButton button;
        button.resize(120, 44);
        button.setTitle("登录");
        QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // (4, 22) sits at mid-height near the left edge, inside the 3-point corner rounding, so it
        // shows the solid fill.
        QCOMPARE(QColor(image.pixel(4, 22)), QColor(77, 201, 227));
        // The very corner lies outside the rounding.
        QVERIFY(qAlpha(image.pixel(0, 0)) < 255);
    }

    void textFieldClearsWithTheAppImageWhileEditing() {
        QVERIFY(ImageLibrary::contains(SPWTextField::clearImageName()));
        QCOMPARE(SPWTextField::clearImageName(), QString("delete－common"));
        SPWTextField field;
        field.resize(250, 44);
        QCOMPARE(field.clearButtonMode(), TextField::ClearButtonMode::WhileEditing);
        QCOMPARE(field.clearButtonImage().toImage(),
                 ImageLibrary::pixmap(SPWTextField::clearImageName()).toImage());
        field.setText("13800138000");
        // The clear button stays hidden while the field has text but is not being edited. It
        // appears only after becomeFirstResponder.
        QVERIFY(!field.isClearButtonVisible());
        QVERIFY(field.becomeFirstResponder());
        QVERIFY(field.isClearButtonVisible());
        field.tapClearButton();
        QCOMPARE(field.text(), QString());
    }

    // A picture set before the button has its final size is rounded at that size.
    void headPictureIsRoundAtTheButtonsLaidOutSize() {
        SPWHeadButton button;
        // Laying the button out at 120 × 40 first means the picture is set at a size other than
        // the final 64 × 64.
        button.resize(120, 40);
        QPixmap picture(60, 60);
        picture.fill(Qt::red);
        button.setImage(picture);
        button.resize(64, 64);
        QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        button.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(QColor(drawn.pixel(32, 32)), QColor(Qt::red));
        // Round, not squashed: red to the edge in the middle of each side, nothing in the
        // corners.
        for (const QPoint& edge : {QPoint(32, 2), QPoint(2, 32), QPoint(61, 32), QPoint(32, 61)})
            QCOMPARE(QColor(drawn.pixel(edge)), QColor(Qt::red));
        // (3, 3) is about 41 points from the centre (32, 32), outside a circle of radius 32, so
        // nothing may be drawn there.
        QCOMPARE(qAlpha(drawn.pixel(3, 3)), 0);
        // The button's stored image matches the final 64 × 64 layout, not the 60 × 60 picture or
        // the first 120 × 40 size.
        QCOMPARE(button.image().deviceIndependentSize(), QSizeF(64, 64));
    }

    void genderFieldStartsAsMaleWithNothingChosen() {
        SPWGenderTextField field;
        // The field displays the first choice's text while both selectedGender and gender stay
        // empty until something is set or picked.
        QCOMPARE(field.text(), QString("男"));
        QCOMPARE(field.selectedGender(), OptionalString());
        QCOMPARE(field.gender(), OptionalString());
        QVERIFY(field.alignment().testFlag(Qt::AlignRight));
        QCOMPARE(field.delegate(), static_cast<TextFieldDelegate*>(&field));
    }

    void setGenderShowsItsText_data() {
        QTest::addColumn<OptionalString>("code");
        QTest::addColumn<QString>("shown");
        // Only code "2" shows the second text. "1", "0", empty and no value all fall back to the
        // first.
        QTest::newRow("female") << OptionalString("2") << "女";
        QTest::newRow("male") << OptionalString("1") << "男";
        QTest::newRow("zero") << OptionalString("0") << "男";
        QTest::newRow("empty") << OptionalString("") << "男";
        QTest::newRow("nil") << OptionalString() << "男";
    }
    void setGenderShowsItsText() {
        QFETCH(OptionalString, code);
        QFETCH(QString, shown);
        SPWGenderTextField field;
        // Setting "2" first shows that every row's code, empty and nil included, replaces an
        // earlier choice. selectedGender must hand back exactly the code that was set.
        field.setGender(QString("2"));
        field.setGender(code);
        QCOMPARE(field.text(), shown);
        QCOMPARE(field.selectedGender(), code);
    }

    void tapOffersTheChoiceInsteadOfTheKeyboard_data() {
        QTest::addColumn<int>("row"); // -1 cancels
        QTest::addColumn<OptionalString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("female") << 1 << OptionalString("2") << "女";
        QTest::newRow("male") << 0 << OptionalString("1") << "男";
        QTest::newRow("cancel") << -1 << OptionalString() << "男";
    }
    void tapOffersTheChoiceInsteadOfTheKeyboard() {
        QFETCH(int, row);
        QFETCH(OptionalString, code);
        QFETCH(QString, shown);
        auto* form = new QWidget;
        Application::shared()->window()->setContentView(form);
        auto* name = new TextField(form);
        name->setGeometry(10, 10, 200, 44);
        auto* field = new SPWGenderTextField(form);
        field->setGeometry(10, 60, 200, 44);
        QSignalSpy began(field, &TextField::editingDidBegin);
        // Another field is made first responder first, so the test can check that tapping the
        // gender field dismisses that field's keyboard.
        QVERIFY(Finger::tap(name));
        QVERIFY(name->isFirstResponder());

        QVERIFY(Finger::tap(field));
        QVERIFY(!field->isFirstResponder());
        // The tap must not start editing: no editingDidBegin, and the gender field never becomes
        // first responder.
        QCOMPARE(began.count(), 0);
        // The keyboard of the other field went away as the choice came up.
        QCOMPARE(TextField::firstResponder(), nullptr);
        // The bottom-sheet picker, as every other choice of a form.
        const QList<StringPickerSheet*> sheets = StringPickerSheet::visibleSheets();
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.first()->title(), QString("选择性别"));
        QCOMPARE(sheets.first()->rows(), QStringList({"男", "女"}));
        QCOMPARE(sheets.first()->initialRow(), 0);

        // Row −1 cancels the newest sheet. Otherwise the given row is picked, with row 0 mapping
        // to code "1" and row 1 to code "2". In every case the sheet must close.
        QVERIFY(row < 0 ? StringPickerSheet::cancelNewest() : StringPickerSheet::pickRow(row));
        QVERIFY(StringPickerSheet::visibleSheets().isEmpty());
        QCOMPARE(field->selectedGender(), code);
        QCOMPARE(field->text(), shown);
    }

    void choiceStartsOnMaleAndCancelKeepsAnEarlierOne() {
        SPWGenderTextField field;
        field.setGender(QString("2"));
        field.showGenderSelection();
        // The picker opens on row 0 even though code "2" was set. Cancelling keeps "2" and its
        // text.
        QCOMPARE(StringPickerSheet::visibleSheets().value(0)->selectedRow(), 0);
        QVERIFY(StringPickerSheet::cancelNewest());
        QCOMPARE(field.selectedGender(), OptionalString("2"));
        QCOMPARE(field.text(), QString("女"));
    }

    void choiceAfterTheFieldIsGoneDoesNothing() {
        auto* form = new QWidget;
        Application::shared()->window()->setContentView(form);
        auto* field = new SPWGenderTextField(form);
        field->showGenderSelection();
        delete field;
        // The sheet outlives its field. Picking a row after the field is deleted must still report
        // success.
        QVERIFY(StringPickerSheet::pickRow(1));
    }

    void formPageMainButtonKeepsItsOwnFont() {
        SPWFormPage page("page", Qt::white);
        // The unique_ptr takes the page's view so it is deleted when the test ends.
        std::unique_ptr<QWidget> view(page.view());
        SPWBlueButton* button = page.addMainButton("下一步", 16, 300);
        SPWBlueButton plain;
        // A main button added by the page has the same font as a plain SPWBlueButton: 16 pixels
        // and not bold.
        QCOMPARE(button->titleFont(), plain.titleFont());
        QCOMPARE(button->titleFont().pixelSize(), 16);
        QVERIFY(!button->titleFont().bold());
        QCOMPARE(ViewGeometry::cornerRadius(button), 3.0);
    }

    // A form longer than the room above the keyboard: whichever field edits stays in sight.
    void scrollingPageKeepsTheEditedFieldAboveTheKeyboard() {
        // Scrolling::Yes puts the page's content in a FormScrollView, which is where main buttons
        // and fields must be parented.
        SPWFormPage page("longForm", Qt::white, SPWFormPage::Scrolling::Yes);
        Application::shared()->window()->setContentView(page.view());
        FormScrollView* scroll = page.scrollView();
        QVERIFY(scroll);
        page.addHeading("个人信息", "请填写以下资料");
        QList<TextField*> fields;
        // Two cards, at y 100 with six rows and at y 440 with four, make the content taller than
        // the room above the keyboard.
        page.addCard(16, 100, 6);
        for (int i = 0; i < 6; ++i)
            fields.append(page.addField<SPWTextField>("login-phone", QString::number(i)));
        page.addCard(16, 440, 4);
        for (int i = 0; i < 4; ++i)
            fields.append(page.addField<SPWTextField>("login-phone", QString::number(6 + i)));
        SPWBlueButton* save = page.addMainButton("保存", 16, 680);
        QCOMPARE(save->parentWidget(), scroll->contentView());
        // The content reaches past the screen, down to the button and a margin.
        QCOMPARE(scroll->contentSize().height(), 680.0 + 46 + FormScrollView::Margin);

        QWidget* window = Application::shared()->window();
        auto inWindow = [window](QWidget* w) {
            return QRect(w->mapTo(window, QPoint()), w->size());
        };
        TextField* lowest = fields.last();
        QVERIFY(Finger::tap(lowest));
        QVERIFY(lowest->isFirstResponder());
        // Posting the keyboard as shown lets the scroll view's keyboard avoider cover the default
        // keyboard height and scroll the focused lowest field above it.
        Keyboard::postShown();
        const int keyboardTop = window->height() - int(Keyboard::DefaultHeight);
        QCOMPARE(scroll->keyboardAvoider()->keyboardOverlap(), Keyboard::DefaultHeight);
        QVERIFY(inWindow(lowest).bottom() < keyboardTop);
        QVERIFY(Finger::type("王"));
        QCOMPARE(lowest->text(), QString("王"));

        // The return key's way to a field far above brings that one back into sight.
        QVERIFY(fields.first()->becomeFirstResponder());
        QVERIFY(inWindow(fields.first()).top() >= 0);
        QVERIFY(inWindow(fields.first()).bottom() < keyboardTop);
        // Everything, the button included, can be scrolled above the keyboard.
        scroll->setContentOffset(scroll->maximumContentOffset());
        QVERIFY(inWindow(save).bottom() < keyboardTop);

        // Once the keyboard hides, the bottom inset returns to 0 and the offset must again be
        // within the smaller scroll range.
        Keyboard::postHidden();
        QCOMPARE(scroll->adjustedContentInset().bottom(), 0.0);
        QVERIFY(scroll->contentOffset().y() <= scroll->maximumContentOffset().y());
    }

    // Each entry of `accessories` is one row: the width of its accessory, 0 for none.
    void formCardStacksRowsWithTheirAccessories_data() {
        QTest::addColumn<int>("margin");
        // reserves is passed as the third argument of addField for each row, next to the accessory
        // width that row gets.
        QTest::addColumn<QList<int>>("accessories");
        QTest::addColumn<QList<int>>("reserves");
        QTest::newRow("one plain row") << 24 << QList<int>{0} << QList<int>{0};
        QTest::newRow("two plain rows") << 24 << QList<int>{0, 0} << QList<int>{0, 0};
        QTest::newRow("accessories in the middle and last")
            << 16 << QList<int>{0, 96, 44} << QList<int>{0, 108, 44};
        QTest::newRow("accessory on the first row") << 16 << QList<int>{60, 0} << QList<int>{72, 0};
    }
    void formCardStacksRowsWithTheirAccessories() {
        QFETCH(int, margin);
        QFETCH(QList<int>, accessories);
        QFETCH(QList<int>, reserves);
        SPWFormPage page("page", Qt::white);
        std::unique_ptr<QWidget> view(page.view());
        // addCard takes the side margin, the card's top y of 100 and the number of rows.
        QWidget* card = page.addCard(margin, 100, int(accessories.size()));
        QCOMPARE(card->parentWidget(), view.get());
        QCOMPARE(card->x(), margin);
        // The card spans the page's width less the margin on each side.
        QCOMPARE(card->x() + card->width(), page.width() - margin);

        QList<QRect> fields;
        for (int row = 0; row < accessories.size(); ++row) {
            auto* field = page.addField<SPWTextField>("login-phone", "x", reserves[row]);
            QCOMPARE(field->parentWidget(), card);
            QVERIFY(card->rect().contains(field->geometry()));
            if (!fields.isEmpty())
                QVERIFY(field->geometry().top() > fields.last().bottom());
            fields.append(field->geometry());
            if (accessories[row] == 0)
                continue;
            // The accessory is added to the row just added. It must keep its width, fit in the
            // card, sit right of its field and share its vertical centre.
            auto* accessory = page.addAccessory<Button>(accessories[row]);
            QCOMPARE(accessory->width(), accessories[row]);
            QVERIFY(card->rect().contains(accessory->geometry()));
            QVERIFY(field->geometry().right() < accessory->geometry().left());
            QCOMPARE(accessory->geometry().center().y(), field->geometry().center().y());
        }
        // The card ends as far below its last field as it starts above its first.
        QCOMPARE(card->height() - 1 - fields.last().bottom(), fields.first().top());

        QList<int> dividers;
        // Dividers are recognised as direct children exactly one pixel tall. There must be one
        // fewer than the rows, and after sorting by y, divider i must lie strictly between field i
        // and field i + 1.
        for (QWidget* child : card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->height() == 1)
                dividers.append(child->y());
        std::sort(dividers.begin(), dividers.end());
        QCOMPARE(dividers.size(), fields.size() - 1);
        for (int index = 0; index < dividers.size(); ++index) {
            QVERIFY(dividers[index] > fields[index].bottom());
            QVERIFY(dividers[index] < fields[index + 1].top());
        }
    }

    void insetsLabelTextRect_data() {
        QTest::addColumn<QMarginsF>("insets");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("sides") << QMarginsF(10, 0, 10, 0) << QRectF(10, 0, 80, 40);
        // textRect is the 100 × 40 rect less the insets. For all four sides that is (5, 4), 100 −
        // 5 − 15 = 80 wide and 40 − 4 − 6 = 30 tall.
        QTest::newRow("all four") << QMarginsF(5, 4, 15, 6) << QRectF(5, 4, 80, 30);
        QTest::newRow("none") << QMarginsF() << QRectF(0, 0, 100, 40);
    }
    void insetsLabelTextRect() {
        QFETCH(QMarginsF, insets);
        QFETCH(QRectF, expected);
        SPWInsetsLabel label(QRectF(0, 0, 100, 40), insets);
        QCOMPARE(label.insets(), insets);
        QCOMPARE(label.textRect(), expected);
    }

    void insetsLabelDrawsOnlyInsideItsInsets() {
        SPWInsetsLabel label(QRectF(0, 0, 100, 30), QMarginsF(10, 0, 10, 0));
        // The text is long enough to overflow the width, so ink would reach the edges if the
        // insets were ignored.
        label.setText("一二三四五六七八九十一二三四五六七八九十");
        label.setTextColor(Qt::black);
        label.setAutoFillBackground(true);
        QPalette p = label.palette();
        p.setColor(QPalette::Window, Qt::white);
        label.setPalette(p);
        QImage image = label.grab().toImage();
        // Scaling back to 100 × 30 maps device pixels to points, so column indexes compare
        // directly with the 10-point insets.
        image = image.scaled(100, 30);
        const QList<int> inked = inkedColumns(image);
        QVERIFY(!inked.isEmpty());
        // Ink may start no earlier than column 10 and must end before column 90, the right inset's
        // edge.
        QVERIFY2(inked.first() >= 10, qPrintable(QString::number(inked.first())));
        QVERIFY2(inked.last() < 90, qPrintable(QString::number(inked.last())));
        // Sizes ignore the insets: the caller sizes the label.
        Label plain(label.text());
        plain.setFont(label.font());
        QCOMPARE(label.sizeHint(), plain.sizeHint());
    }
};

QTEST_MAIN(FormWidgetsTest)
#include "tst_formwidgets.moc"
