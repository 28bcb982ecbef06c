/*
 * Shows and saves a parent's avatar, name, address and phone in one of two modes, chosen by
 * m_isParentsInfoView. That flag must be set before viewDidLoad, which builds the rows differently
 * for each mode. In the onboarding mode the screen adds a header and requires all three texts. It
 * then saves through SPWEditUserInfoHandler and segues to the invitation-code entry, handing on
 * propChangeIdentify. In the editor mode it fills the fields with the current details and relabels
 * the button. Saving skips the checks and pops the screen on success.
 */
#include "account/SPWInputParentInfoViewController.h"

#include "account/SPWParentInputInviteCodeViewController.h"
#include "account/SPWPersonalInfo.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWEditUserInfoHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWTextField.h"
#include "widgets/TapGesture.h"

SPWInputParentInfoViewController::SPWInputParentInfoViewController(QObject* parent)
    : SPWPersonalInfoForm(parent) {
    setTitle(QStringLiteral("个人信息"));
}

void SPWInputParentInfoViewController::viewDidLoad() {
    if (!m_isParentsInfoView)
        SPWPersonalInfo::addHeader(tableView(), QStringLiteral("完善个人信息"),
                                   QStringLiteral("老师将通过这些信息联系您"));
    // The editor has no header, so its fields get a SectionGap above them; in onboarding the
    // header fills that space.
    const int fields = addSection(m_isParentsInfoView ? SectionGap : 0);
    addAvatarAndNameRows(fields, QStringLiteral("请输入姓名"));
    m_addressTextField =
        addFieldRow<SPWTextField>(fields, QStringLiteral("家庭住址"), QStringLiteral("请输入住址"));
    m_addressTextField->setObjectName(QStringLiteral("addressTextField"));
    addPhoneRow(fields);
    // The button row gets a section of its own, below the fields.
    m_handleBtn = addButtonRow(addSection(), QStringLiteral("下一步"));
    m_handleBtn->setObjectName(QStringLiteral("handleBtn"));
    m_changeIdentifyView = SPWPersonalInfo::addChangeIdentifyFooter(this);

    // Only these three fields report to this delegate, so shouldReturn sees only name, address and
    // phone.
    for (TextField* field : {static_cast<TextField*>(m_nameTextField.data()),
                             static_cast<TextField*>(m_addressTextField.data()),
                             static_cast<TextField*>(m_telPhoneTextField.data())})
        field->setDelegate(this);
    m_handleBtn->addTouchUpInside([this] { nextStepAction(); });

    // The editor returns here, so neither showChainControls nor showUserMobile runs for it.
    if (m_isParentsInfoView) {
        configView();
        m_handleBtn->setTitle(QStringLiteral("保存"));
        return;
    }
    showChainControls();
    showUserMobile();
}

void SPWInputParentInfoViewController::configView() {
    SPWPersonalInfo::showParentDetails(m_headButton, m_nameTextField, m_addressTextField,
                                       m_telPhoneTextField);
    m_headButton->setParentViewController(this);
}

bool SPWInputParentInfoViewController::shouldReturn(TextField* field) {
    // Every field except the name keeps the base form's return behaviour.
    if (field != m_nameTextField)
        return SPWSetupFormViewController::shouldReturn(field);
    // Focus moves to the address. Returning false stops the name field's own return handling.
    m_addressTextField->becomeFirstResponder();
    return false;
}

void SPWInputParentInfoViewController::nextStepAction() {
    // The editor removes its tap gesture and saves without the required-field checks.
    if (m_isParentsInfoView) {
        removeTapGesture(this);
        commitInfo();
        return;
    }
    QString problem;
    // The first empty field wins. For example, with a name but no address, the address message is
    // shown and the phone is not checked.
    if (m_nameTextField->text().isEmpty())
        problem = QStringLiteral("请输入姓名");
    else if (m_addressTextField->text().isEmpty())
        problem = QStringLiteral("请输入住址");
    else if (m_telPhoneTextField->text().isEmpty())
        problem = QStringLiteral("请输入电话");
    if (!problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    commitInfo();
}

void SPWInputParentInfoViewController::commitInfo() {
    // Editing is ended before detailsRequest and the address are read into the request.
    stopEditing();
    std::shared_ptr<SPWEditUserInfoHandler> handler = detailsRequest();
    handler->setAddress(m_addressTextField->text());
    handler->setupEditInfoWithUID(SPWSession::sharedInstance()->uid());
    spw_send(this, handler, {.success = [this](const QVariant&) {
                 // The mode is read when the reply arrives, not when the request was sent.
                 if (m_isParentsInfoView) {
                     if (NavigationController* navigation = navigationController())
                         navigation->popViewController(true);
                     return;
                 }
                 performSegue(QStringLiteral("ParentInputInviteCodeSegue"));
             }});
}

void SPWInputParentInfoViewController::prepareForSegue(const StoryboardSegue& segue,
                                                       const QVariant&) {
    // Any other segue is left as it is.
    if (segue.identifier() != QLatin1String("ParentInputInviteCodeSegue"))
        return;
    // If the destination is not the parent's invitation-code screen, the cast gives null and
    // nothing is passed on.
    if (auto* next = qobject_cast<SPWParentInputInviteCodeViewController*>(segue.destination()))
        next->setPropChangeIdentify(propChangeIdentify());
}
