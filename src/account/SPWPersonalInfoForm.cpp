/*
 * Provides the rows and save request shared by the personal-information steps. Subclasses call
 * addAvatarAndNameRows and addPhoneRow while building their sections, which fills the protected
 * widget pointers. detailsRequest later reads those widgets into an SPWEditUserInfoHandler.
 * viewDidAppear, showUserMobile and detailsRequest dereference these pointers, so the rows must be
 * added before any of them runs.
 */
#include "account/SPWPersonalInfoForm.h"

#include "account/SPWOnboardingChain.h"
#include "account/SPWPersonalInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWEditUserInfoHandler.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWTextField.h"

SPWPersonalInfoForm::SPWPersonalInfoForm(QObject* parent)
    : SPWSetupFormViewController(parent) {
}

SPWHeadButton* SPWPersonalInfoForm::headButton() const {
    return m_headButton;
}

SPWTextField* SPWPersonalInfoForm::nameTextField() const {
    return m_nameTextField;
}

SPWTextField* SPWPersonalInfoForm::telPhoneTextField() const {
    return m_telPhoneTextField;
}

void SPWPersonalInfoForm::ChangeIdeentify() {
    // Hands this screen to the onboarding chain, which performs the switch.
    SPWOnboardingChain::changeIdentify(this);
}

void SPWPersonalInfoForm::viewDidAppear(bool animated) {
    SPWSetupFormViewController::viewDidAppear(animated);
    // Runs on every appearance, after the base class has handled it.
    m_headButton->setParentViewController(this);
}

void SPWPersonalInfoForm::addAvatarAndNameRows(int section, const QString& namePlaceholder) {
    m_headButton = addAvatarRow(section, QStringLiteral("头像"));
    m_headButton->setObjectName(QStringLiteral("headButton"));
    // No url, so the default head is shown without a load.
    SPWPersonalInfo::showAvatar(m_headButton, std::nullopt);
    m_nameTextField = addFieldRow<SPWTextField>(section, QStringLiteral("姓名"), namePlaceholder);
    m_nameTextField->setObjectName(QStringLiteral("nameTextField"));
}

void SPWPersonalInfoForm::addPhoneRow(int section) {
    m_telPhoneTextField = addFieldRow<SPWTextField>(section, QStringLiteral("联系电话"),
                                                    QStringLiteral("请输入电话"));
    m_telPhoneTextField->setObjectName(QStringLiteral("telPhoneTextField"));
    // The phone pad limits the keyboard, not the text that can be entered.
    m_telPhoneTextField->setKeyboardType(TextField::KeyboardType::PhonePad);
}

void SPWPersonalInfoForm::showUserMobile() {
    auto user = SPWSession::sharedInstance()->loggedInUser();
    // Prefilled from the account's mobile; empty when no user is logged in.
    m_telPhoneTextField->setText(user ? user->mobile().value_or(QString()) : QString());
}

std::shared_ptr<SPWEditUserInfoHandler> SPWPersonalInfoForm::detailsRequest() const {
    auto handler = std::make_shared<SPWEditUserInfoHandler>();
    // An avatar goes only after an upload through the button.
    handler->setHeadIcon(m_headButton->headImageURL());
    // Name and phone go as currently typed; the calling step adds its own fields before sending.
    handler->setUserName(m_nameTextField->text());
    handler->setTelephone(m_telPhoneTextField->text());
    return handler;
}
