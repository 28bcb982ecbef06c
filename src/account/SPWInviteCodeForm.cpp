/*
 * Base for the invitation-code screens: it builds rows on the shared setup table and answers the
 * table and field delegate calls. Subclasses call the builders in viewDidLoad. addCodeSection adds
 * the code field and its verify button, addGardenNameRow the row for the school's name, and
 * addNextButton the bottom button. addFooter adds the tips, the change flag and the
 * change-identity view, and makePickerRow and makeLineRow build extra rows. Picker fields are
 * collected in m_pickerFields, so shouldBeginEditing can turn a tap on one into pickerFieldTapped
 * instead of a keyboard. The verify button calls authInviteCodeAction and the next button calls
 * nextStepAction.
 */
#include "account/SPWInviteCodeForm.h"

#include "account/SPWOnboardingChain.h"
#include "common/SPWPalette.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormCell.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWTextField.h"

#include <QLabel>

SPWInviteCodeForm::SPWInviteCodeForm(QObject* parent)
    : SPWSetupFormViewController(parent) {
}

SPWTextField* SPWInviteCodeForm::inviteCodeTextField() const {
    return m_inviteCodeTextField;
}

Button* SPWInviteCodeForm::authButton() const {
    return m_authButton;
}

Label* SPWInviteCodeForm::gardenNameLabel() const {
    return m_gardenNameLabel;
}

SPWBlueButton* SPWInviteCodeForm::nextButton() const {
    return m_nextButton;
}

BarButtonItem* SPWInviteCodeForm::rightBarButton() const {
    // navigationItem is not const, hence the cast. The result is whatever right item has been set,
    // possibly none.
    return const_cast<SPWInviteCodeForm*>(this)->navigationItem()->rightBarButtonItem();
}

Label* SPWInviteCodeForm::ChangeFlagView() const {
    return m_changeFlagView;
}

void SPWInviteCodeForm::ChangeIdentify() {
    SPWOnboardingChain::changeIdentify(this);
}

int SPWInviteCodeForm::numberOfSections(TableView*) {
    // The table's counts come from sectionsShown and rowsShown, not from a fixed layout.
    return sectionsShown();
}

int SPWInviteCodeForm::numberOfRows(TableView*, int section) {
    return rowsShown(section);
}

bool SPWInviteCodeForm::shouldBeginEditing(TextField* field) {
    // Fields not made by makePickerRow edit as usual.
    if (!m_pickerFields.contains(field))
        return true;
    // Any open keyboard is closed first. Returning false then keeps the picker field from editing.
    TextField::endEditing(view());
    pickerFieldTapped(field);
    return false;
}

void SPWInviteCodeForm::addCodeSection(const QString& placeholder) {
    auto* row = new SPWFormCell(QStringLiteral("邀请码"));
    m_inviteCodeTextField = row->addField<SPWTextField>(placeholder);
    m_inviteCodeTextField->setObjectName(QStringLiteral("inviteCodeTextField"));
    m_inviteCodeTextField->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
    m_inviteCodeTextField->setDelegate(this);
    auto* button = new Button;
    button->setObjectName(QStringLiteral("authButton"));
    button->setTitle(QStringLiteral("验证"));
    button->setTitleColor(SPWBlueButton::mainColor());
    // The disabled state has its own title colour.
    button->setTitleColor(SPWDisabledTitle, Button::State::Disabled);
    button->setTitleFont(SPWFormPage::font(14, true));
    ViewGeometry::setBorder(button, 1, SPWBlueButton::mainColor());
    // A radius of 15 on a 30-high button gives fully round ends.
    ViewGeometry::setCornerRadius(button, 15);
    row->setAccessoryWidget(button, 60, 30);
    button->addTouchUpInside([this] { authInviteCodeAction(); });
    m_authButton = button;
    // Each call adds a new section and replaces the stored field and button pointers.
    addRow(addSection(), row);
}

void SPWInviteCodeForm::addGardenNameRow(int section) {
    Label* gardenName = nullptr;
    // makeLineRow hands the new label back through the out-pointer, using its default pixel size.
    addRow(section, makeLineRow(&gardenName, SPWEmphasisText));
    gardenName->setObjectName(QStringLiteral("gardenNameLabel"));
    m_gardenNameLabel = gardenName;
}

void SPWInviteCodeForm::addNextButton(const QString& title) {
    // The button section is added with no gap above it.
    m_nextButton = addButtonRow(addSection(0), title);
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->addTouchUpInside([this] { nextStepAction(); });
}

Label* SPWInviteCodeForm::addFooter(const QString& tips, const QString& changeFlag) {
    TableView* table = tableView();
    const int width = table->width();
    auto* footer = new QWidget;
    Label* tipsLabel = nullptr;
    int top = 10;
    // With no tips, no tips label is made, the flag starts at 10, and null is returned.
    if (!tips.isEmpty()) {
        tipsLabel = new Label(tips, footer);
        tipsLabel->setObjectName(QStringLiteral("tipsLabel"));
        tipsLabel->setFont(SPWFormPage::font(13));
        tipsLabel->setTextColor(SPWFormPage::hintColor());
        tipsLabel->setNumberOfLines(0);
        tipsLabel->setGeometry(16, top, width - 32, 20);
        // Sized to its text.
        tipsLabel->resize(width - 32, tipsLabel->heightForWidth(width - 32));
        // The next item starts 6 below the tips. For example, 40-high tips at 10 put the flag at
        // 56.
        top += tipsLabel->height() + 6;
    }
    m_changeFlagView = new Label(changeFlag, footer);
    m_changeFlagView->setObjectName(QStringLiteral("ChangeFlagView"));
    m_changeFlagView->setFont(SPWFormPage::font(13));
    m_changeFlagView->setTextColor(SPWFormPage::hintColor());
    m_changeFlagView->setAlignment(Qt::AlignCenter);
    m_changeFlagView->setGeometry(16, top, width - 32, 24);
    m_changeFlagView->hide();
    // Skips the flag's 24 plus a 6 gap; in the example above the change-identity view goes at 86.
    top += 30;
    m_changeIdentifyView = SPWOnboardingChain::makeChangeIdentifyView(this, width);
    m_changeIdentifyView->setParent(footer);
    m_changeIdentifyView->move(0, top);
    // The footer ends 10 below the change-identity view, for example at 86 plus its height plus
    // 10.
    footer->resize(width, top + m_changeIdentifyView->height() + 10);
    table->setTableFooterView(footer);
    return tipsLabel;
}

void SPWInviteCodeForm::showCode(bool editable, const QString& gardenName) {
    // A verified code is locked; its button stays, to check it again.
    m_inviteCodeTextField->setEnabled(editable);
    // The garden name is set whichever way editable goes.
    m_gardenNameLabel->setText(gardenName);
}

bool SPWInviteCodeForm::showChainControls() {
    // If the base shows no chain controls, the change flag stays hidden and false is passed up.
    if (!SPWSetupFormViewController::showChainControls())
        return false;
    m_changeFlagView->show();
    return true;
}

SPWFormCell* SPWInviteCodeForm::makePickerRow(const QString& title, const QString& placeholder,
                                              SPWTextField** field) {
    auto* row = new SPWFormCell(title);
    *field = row->addField<SPWTextField>(placeholder);
    (*field)->setDelegate(this);
    // Registering the field here is what makes shouldBeginEditing open the picker for it.
    m_pickerFields.append(*field);
    auto* arrow = new QLabel;
    arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(8, 13)));
    arrow->setAlignment(Qt::AlignCenter);
    // An 8-wide arrow accessory marks the row as a picker.
    row->setAccessoryWidget(arrow, 8);
    return row;
}

SPWFormCell* SPWInviteCodeForm::makeLineRow(Label** line, const QColor& color, int pixelSize) {
    auto* row = new SPWFormCell;
    auto* label = new Label;
    label->setFont(SPWFormPage::font(pixelSize));
    label->setTextColor(color);
    // The label is the row's whole content, with no title.
    row->setContentWidget(label);
    *line = label;
    return row;
}
