/*
 * An editor of the parent's avatar, name, address and phone. viewDidLoad builds one section of
 * rows and a save section, and configView fills them from SPWPersonalInfo. saveAction drops the
 * tap gesture and ends editing, then sends SPWEditUserInfoHandler with the four values and the
 * session uid; the screen pops on success.
 */
#include "account/SPWParentInfoViewController.h"

#include "account/SPWPersonalInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWEditUserInfoHandler.h"
#include "platform/ui/NavigationController.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWTextField.h"
#include "widgets/TapGesture.h"

SPWParentInfoViewController::SPWParentInfoViewController(QObject* parent)
    : SPWFormTableViewController(parent) {
    setTitle(QStringLiteral("个人信息"));
}

void SPWParentInfoViewController::viewDidLoad() {
    const int fields = addSection();
    m_headIcon = addAvatarRow(fields, QStringLiteral("头像"));
    m_nameTextField =
        addFieldRow<SPWTextField>(fields, QStringLiteral("姓名"), QStringLiteral("请输入姓名"));
    m_addressTextField =
        addFieldRow<SPWTextField>(fields, QStringLiteral("家庭住址"), QStringLiteral("请输入住址"));
    m_phoneTextField =
        addFieldRow<SPWTextField>(fields, QStringLiteral("联系电话"), QStringLiteral("请输入电话"));
    m_saveButton = addButtonRow(addSection(), QStringLiteral("保存"));
    // The delegate is set so that didBeginEditing adds the tap gesture that ends editing.
    for (TextField* field : {static_cast<TextField*>(m_nameTextField.data()),
                             static_cast<TextField*>(m_addressTextField.data()),
                             static_cast<TextField*>(m_phoneTextField.data())})
        field->setDelegate(this);
    m_saveButton->addTouchUpInside([this] { saveAction(); });
    configView();
}

void SPWParentInfoViewController::configView() {
    SPWPersonalInfo::showParentDetails(m_headIcon, m_nameTextField, m_addressTextField,
                                       m_phoneTextField);
    // The avatar is given this screen as its presenter after the rows are filled.
    m_headIcon->setParentViewController(this);
}

void SPWParentInfoViewController::didBeginEditing(TextField*) {
    addTapGesture(this);
}

void SPWParentInfoViewController::saveAction() {
    removeTapGesture(this);
    commitInfo();
}

void SPWParentInfoViewController::commitInfo() {
    TextField::endEditing(view());
    auto handler = std::make_shared<SPWEditUserInfoHandler>();
    handler->setHeadIcon(m_headIcon->headImageURL());
    handler->setUserName(m_nameTextField->text());
    handler->setAddress(m_addressTextField->text());
    handler->setTelephone(m_phoneTextField->text());
    // All four values are set on the handler before it is set up with the session user's uid.
    handler->setupUpdateInfoWithUID(SPWSession::sharedInstance()->uid());
    spw_send(this, handler, {.success = [this](const QVariant&) {
                 // On success the screen pops; no failure handler is given here.
                 if (NavigationController* navigation = navigationController())
                     navigation->popViewController(true);
             }});
}
