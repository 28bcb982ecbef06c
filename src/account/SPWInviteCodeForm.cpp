#include "account/SPWInviteCodeForm.h"

#include "account/SPWOnboardingChain.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormCell.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWTextField.h"

#include <QLabel>

namespace SPWInviteCodeForm {

SPWFormCell* makeCodeRow(const QString& placeholder, SPWTextField** field, Button** checkButton) {
    auto* row = new SPWFormCell(QStringLiteral("邀请码"));
    *field = row->addField<SPWTextField>(placeholder);
    (*field)->setObjectName(QStringLiteral("inviteCodeTextField"));
    (*field)->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
    auto* button = new Button;
    button->setObjectName(QStringLiteral("authButton"));
    button->setTitle(QStringLiteral("验证"));
    button->setTitleColor(SPWBlueButton::mainColor());
    button->setTitleColor(QColor(180, 186, 190), Button::State::Disabled);
    button->setTitleFont(SPWFormPage::font(14, true));
    ViewGeometry::setBorder(button, 1, SPWBlueButton::mainColor());
    ViewGeometry::setCornerRadius(button, 15);
    row->setAccessoryWidget(button, 60, 30);
    *checkButton = button;
    return row;
}

SPWFormCell* makePickerRow(const QString& title, const QString& placeholder, SPWTextField** field) {
    auto* row = new SPWFormCell(title);
    *field = row->addField<SPWTextField>(placeholder);
    auto* arrow = new QLabel;
    arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(8, 13)));
    arrow->setAlignment(Qt::AlignCenter);
    row->setAccessoryWidget(arrow, 8);
    return row;
}

SPWFormCell* makeLineRow(Label** line, const QColor& color, int pixelSize) {
    auto* row = new SPWFormCell;
    auto* label = new Label;
    label->setFont(SPWFormPage::font(pixelSize));
    label->setTextColor(color);
    row->setContentWidget(label);
    *line = label;
    return row;
}

Footer addFooter(TableViewController* screen, const QString& tips, const QString& changeFlag) {
    TableView* table = screen->tableView();
    const int width = table->width();
    auto* footer = new QWidget;
    Footer parts;
    int top = 10;
    if (!tips.isEmpty()) {
        parts.tips = new Label(tips, footer);
        parts.tips->setObjectName(QStringLiteral("tipsLabel"));
        parts.tips->setFont(SPWFormPage::font(13));
        parts.tips->setTextColor(SPWFormPage::hintColor());
        parts.tips->setNumberOfLines(0);
        parts.tips->setGeometry(16, top, width - 32, 20);
        // Sized to its text.
        parts.tips->resize(width - 32, parts.tips->heightForWidth(width - 32));
        top += parts.tips->height() + 6;
    }
    parts.changeFlag = new Label(changeFlag, footer);
    parts.changeFlag->setObjectName(QStringLiteral("ChangeFlagView"));
    parts.changeFlag->setFont(SPWFormPage::font(13));
    parts.changeFlag->setTextColor(SPWFormPage::hintColor());
    parts.changeFlag->setAlignment(Qt::AlignCenter);
    parts.changeFlag->setGeometry(16, top, width - 32, 24);
    parts.changeFlag->hide();
    top += 30;
    parts.changeIdentify = SPWOnboardingChain::makeChangeIdentifyView(screen, width);
    parts.changeIdentify->setParent(footer);
    parts.changeIdentify->move(0, top);
    footer->resize(width, top + parts.changeIdentify->height() + 10);
    table->setTableFooterView(footer);
    return parts;
}

} // namespace SPWInviteCodeForm
