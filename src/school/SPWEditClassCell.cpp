/*
 * Builds one row of the class table: a card holding a year field, an arrow indicator, a name field
 * and two pill-shaped buttons. The owner fills the row with updateCellWithData and shapes it with
 * setCanEdit and the two show calls. Those calls, a resize and a reuse each end in layoutCard,
 * which places every subview from the cell's size and the three constraint values. As delegate of
 * both fields, the cell opens a picker instead of letting the year be typed, holds a too long name
 * back at the return key, and lets the delegate hear a finished name before trimming it. The
 * blocks, queued through later, carry each user action to the owner.
 */
#include "school/SPWEditClassCell.h"

#include "common/SPWTools.h"
#include "models/SPWClassInfo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/ViewGeometry.h"
#include "school/SPWEditClassModel.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWTextField.h"

#include <QLabel>
#include <QPointer>

namespace {
constexpr QColor DeleteRed{232, 84, 84};
constexpr int CardMargin = 12;
constexpr int CardTop = 8;
constexpr int ButtonWidth = 48;
constexpr int ButtonHeight = 30;
constexpr int YearWidth = 96;

// Gives a field the form font and a frameless, transparent look. The stylesheet names the disabled
// state too, so a row that setCanEdit makes read-only keeps the same background and text color.
void styleField(SPWTextField* field, int pixels, bool bold, const QColor& color) {
    field->setFont(SPWFormPage::font(pixels, bold));
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit, QLineEdit:disabled { background: transparent; "
                                        "color: rgb(%1,%2,%3); }")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue()));
}

// The border and title share one color, and the corner radius is half of ButtonHeight (15 for 30),
// so the ends are round. The button starts hidden; only layoutCard shows it, once its trail is
// above HiddenConstraint.
Button* makeAction(const QString& title, const QColor& color, QWidget* parent) {
    auto* button = new Button(parent);
    button->setTitle(title);
    button->setTitleFont(SPWFormPage::font(14, true));
    button->setTitleColor(color);
    ViewGeometry::setBorder(button, 1, color);
    ViewGeometry::setCornerRadius(button, ButtonHeight / 2);
    button->hide();
    return button;
}
} // namespace

SPWEditClassCell::SPWEditClassCell(QWidget* parent)
    : TableViewCell(Style::Default, ReuseIdentifier, parent) {
    // layoutCard insets the card by CardMargin and CardTop, and every subview below is placed in
    // the card's coordinates.
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("classCard"));
    SPWFormPage::styleCard(m_card);

    m_yearTextField = new SPWTextField(m_card);
    m_yearTextField->setObjectName(QStringLiteral("yearTextField"));
    m_yearTextField->setPlaceholder(QStringLiteral("选择学年"));
    styleField(m_yearTextField, 14, false, SPWBlueButton::mainColor());
    // The cell is delegate of both fields, so shouldBeginEditing, shouldReturn and didEndEditing
    // tell the fields apart by pointer.
    m_yearTextField->setDelegate(this);

    m_indicator = new QLabel(m_card);
    m_indicator->setPixmap(ImageLibrary::pixmap(QStringLiteral("class-year-arrow"), QSizeF(10, 6)));
    // Clicks on the arrow fall through to the year field beneath it.
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_classNameTextField = new SPWTextField(m_card);
    m_classNameTextField->setObjectName(QStringLiteral("classNameTextField"));
    m_classNameTextField->setPlaceholder(QStringLiteral("输入班级名称，最多6个字"));
    styleField(m_classNameTextField, 17, true, SPWFormPage::textColor());
    m_classNameTextField->setDelegate(this);

    m_graduateButton = makeAction(QStringLiteral("毕业"), SPWBlueButton::mainColor(), m_card);
    m_graduateButton->setObjectName(QStringLiteral("graduateButton"));
    m_deleteButton = makeAction(QStringLiteral("删除"), DeleteRed, m_card);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_graduateButton->addTouchUpInside([this] { graduateAction(); });
    m_deleteButton->addTouchUpInside([this] { deleteAction(); });
    layoutCard();
}

void SPWEditClassCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutCard();
}

void SPWEditClassCell::layoutCard() {
    // Worked example for a 375 by 90 cell: the card is 351 by 74, the buttons sit at (74 − 30) / 2
    // = 22, and right starts at 337.
    const int cardWidth = width() - 2 * CardMargin;
    const int cardHeight = height() - 2 * CardTop;
    m_card->setGeometry(CardMargin, CardTop, cardWidth, cardHeight);
    // The buttons slide in from beyond the right edge; hidden ones stay out of the way.
    const bool deleteShown = m_deleteTrail > HiddenConstraint;
    const bool graduateShown = m_graduateTrail > HiddenConstraint;
    const int buttonTop = (cardHeight - ButtonHeight) / 2;
    int right = cardWidth - 14;
    m_deleteButton->setVisible(deleteShown);
    if (deleteShown) {
        // With the trail at ShownConstraint (0), the delete button spans 289 to 337 in the example
        // and right drops to 281. A negative trail would add its magnitude and push the button to
        // the right.
        m_deleteButton->setGeometry(right - ButtonWidth + int(-m_deleteTrail), buttonTop,
                                    ButtonWidth, ButtonHeight);
        right -= ButtonWidth + 8;
    }
    // Graduate takes the next slot to the left only when shown; at 281 it lands at 233, and right
    // drops to 225. Each slot used leaves an 8 px gap.
    m_graduateButton->setVisible(graduateShown);
    if (graduateShown) {
        m_graduateButton->setGeometry(right - ButtonWidth + int(-m_graduateTrail), buttonTop,
                                      ButtonWidth, ButtonHeight);
        right -= ButtonWidth + 8;
    }
    m_yearTextField->setGeometry(16, 8, YearWidth, 24);
    // The indicator sits after the year while the row can be edited and slips under it when
    // it cannot.
    m_indicator->setGeometry(16 + YearWidth + int(m_indicatorConstraint) - 8, 17, 10, 6);
    // With m_indicatorConstraint at 8, the arrow's x is 16 + 96 + 8 − 8 = 112, just past the year
    // field. With −19 it is 85, inside the field, and since the constraint is not above zero the
    // arrow is also hidden.
    m_indicator->setVisible(m_indicatorConstraint > 0);
    // The name field runs from 16 to wherever the shown buttons left right: 209 wide with both
    // buttons in the example, 321 with neither.
    m_classNameTextField->setGeometry(16, 34, right - 16, 30);
}

// A null class clears both fields. The year goes through gradeText, and the name shows only when
// usable, so an empty or "(null)" name leaves the placeholder showing. Nothing is laid out here.
void SPWEditClassCell::updateCellWithData(const std::shared_ptr<SPWClassInfo>& data) {
    m_data = data;
    m_yearTextField->setText(data ? SPWEditClassModel::gradeText(data->grade()) : QString());
    m_classNameTextField->setText(data && SPWEditClassModel::isUsable(data->name()) ? *data->name()
                                                                                    : QString());
}

void SPWEditClassCell::setCanEdit(bool canEdit) {
    m_yearTextField->setEnabled(canEdit);
    m_classNameTextField->setEnabled(canEdit);
    // Disabling both fields makes the row read-only; the value −19 tucks the arrow under the year
    // field and hides it.
    m_indicatorConstraint = canEdit ? 8 : -19;
    if (!canEdit)
        m_yearTextField->setClearButtonMode(TextField::ClearButtonMode::Never);
    layoutCard();
}

void SPWEditClassCell::showDelete(bool show) {
    // The trail takes only one of two values, 0 or −50, so layoutCard either places the button or
    // hides it.
    Animation::animate(0.5, [this, show] {
        m_deleteTrail = show ? ShownConstraint : HiddenConstraint;
        layoutCard();
    });
}

void SPWEditClassCell::showGraduation(bool show) {
    Animation::animate(0.5, [this, show] {
        m_graduateTrail = show ? ShownConstraint : HiddenConstraint;
        layoutCard();
    });
}

QString SPWEditClassCell::selectedYear() const {
    return m_yearTextField->text();
}

QString SPWEditClassCell::className() const {
    return m_classNameTextField->text();
}

// The size is measured with GetStringCharSize but cut by UTF-16 units. For example,
// "abcdefghijklmn" measures (14 + 1) / 2 = 7 and is cut to "abcdef", which measures 3.
SPWTextField* SPWEditClassCell::getNameField() {
    const QString name = m_classNameTextField->text();
    if (SPWEditClassModel::GetStringCharSize(name) > SPWEditClassModel::MaxNameSize)
        m_classNameTextField->setText(name.left(SPWEditClassModel::MaxNameSize));
    return m_classNameTextField;
}

void SPWEditClassCell::deleteAction() {
    // Nothing happens until the owner has set the callback in configure.
    if (m_deleteCallback)
        m_deleteCallback(this);
}

void SPWEditClassCell::graduateAction() {
    if (m_graduateCallback)
        m_graduateCallback(this);
}

// The block is copied into the queued lambda, so replacing the block before the next turn does not
// change what runs. The QPointer turns the call into nothing if the cell is destroyed first. An
// empty block returns without queuing anything.
void SPWEditClassCell::later(const Block& block) {
    if (!block)
        return;
    QPointer<SPWEditClassCell> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, block] {
            if (self)
                block(self);
        },
        Qt::QueuedConnection);
}

// A reused cell drops its class and typed texts and pulls both buttons back at once, outside any
// animation, so it never shows the previous row's buttons. The callbacks and the delegate stay
// until configure sets them again.
void SPWEditClassCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    m_data.reset();
    m_yearTextField->clear();
    m_classNameTextField->clear();
    m_deleteTrail = HiddenConstraint;
    m_graduateTrail = HiddenConstraint;
    layoutCard();
}

bool SPWEditClassCell::shouldBeginEditing(TextField* field) {
    if (field != m_yearTextField)
        return true;
    // The year is picked, never typed. While a name is being typed, a phone's on-screen keyboard
    // lays its cover over the list, and a tap there only puts the keyboard away; a desktop's
    // keyboard never comes up to lay one, so the click on a year does what that tap does. Opened
    // by it, the picker would cover the bar and take the next press, meant for "完成", unanswered.
    if (TextField* typing = TextField::firstResponder()) {
        // Both branches return false, so the year field never takes focus. The first click while a
        // name is being typed only ends that typing, and the next click opens the picker.
        typing->resign();
        return false;
    }
    showYearPicker();
    return false;
}

void SPWEditClassCell::showYearPicker() {
    auto* sheet =
        new StringPickerSheet(QStringLiteral("选择一个年份"), SPWTools::lastFourYears(), 0, this);
    QPointer<SPWEditClassCell> self(this);
    // The row titles are copied now, so the done handler needs neither the sheet nor another call
    // to lastFourYears, and it ignores any index outside them.
    const QStringList years = sheet->rows();
    sheet->setDoneHandler([self, years](int row) {
        if (!self || row < 0 || row >= years.size())
            return;
        // The picked text goes into the field first; the gradeChanged block runs on the next turn
        // and reads it back through selectedYear.
        self->m_yearTextField->setText(years.at(row));
        self->later(self->m_gradeChanged);
    });
    sheet->show();
}

bool SPWEditClassCell::shouldReturn(TextField* field) {
    // Any other field just loses focus at the return key.
    if (field != m_classNameTextField) {
        field->resign();
        return false;
    }
    // A name over MaxNameSize keeps the focus: the alert shows, the field is not resigned, and
    // nothing is reported until the name is shortened.
    if (SPWEditClassModel::GetStringCharSize(field->text()) > SPWEditClassModel::MaxNameSize) {
        (new AlertView(QStringLiteral("提示"), QStringLiteral("最多输入6个字"),
                       QStringLiteral("确定")))
            ->show();
        return false;
    }
    // later queues classNameChanged for the next turn, so it follows whatever the resign sets off
    // now, such as didEndEditing. Every branch returns false.
    field->resign();
    later(m_classNameChanged);
    return false;
}

void SPWEditClassCell::didEndEditing(TextField* field) {
    if (field != m_classNameTextField)
        return;
    // The delegate may reload the table, and a reload can hand this very cell to another class.
    // Comparing the class before and after tells whether the cell still shows the typed name; only
    // then is that name cut.
    const std::shared_ptr<SPWClassInfo> shown = m_data;
    // The delegate hears the name as typed; only then is a too long one cut.
    if (SPWEditClassCellDelegate* delegate = m_propDel.get())
        delegate->ClassNameChangeFromCell(this);
    if (m_data == shown)
        getNameField();
}
