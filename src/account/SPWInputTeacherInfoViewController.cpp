/*
 * Collects a teacher's avatar, name, gender and phone as the first onboarding step, then saves
 * them. viewDidLoad builds a header, a section of fields and a button section, sets the field
 * delegates and shows the chain controls. nextStepAction requires a name and a phone, and
 * commitInfo checks both again. commitInfo then sends an SPWEditUserInfoHandler with the chosen
 * gender and the session uid. On success it segues to the teacher's invitation-code entry, which
 * receives propChangeIdentify through prepareForSegue.
 */
#include "account/SPWInputTeacherInfoViewController.h"

#include "account/SPWPersonalInfo.h"
#include "account/SPWTeacherInputInviteCodeViewController.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWEditUserInfoHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWGenderTextField.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWTextField.h"

namespace {
// The RGB colour given to the header's hint label.
constexpr QColor HintBlue{124, 196, 223};
} // namespace

SPWInputTeacherInfoViewController::SPWInputTeacherInfoViewController(QObject* parent)
    : SPWPersonalInfoForm(parent) {
    setTitle(QStringLiteral("个人信息"));
}

void SPWInputTeacherInfoViewController::viewDidLoad() {
    TableView* table = tableView();
    m_tishiLabel = SPWPersonalInfo::addHeader(table, QStringLiteral("完善个人信息"),
                                              QStringLiteral("园长和家长将通过这些信息认识您"));
    m_tishiLabel->setObjectName(QStringLiteral("tishiLabel"));

    // A zero gap is used because the header already sits above this section.
    const int fields = addSection(0);
    addAvatarAndNameRows(fields, QStringLiteral("请输入您的名字"));
    // The gender row has no placeholder text.
    m_genderTextField = addFieldRow<SPWGenderTextField>(fields, QStringLiteral("性别"), QString());
    m_genderTextField->setObjectName(QStringLiteral("genderTextField"));
    addPhoneRow(fields);
    m_nextButton = addButtonRow(addSection(), QStringLiteral("下一步"));
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_changeIdentifyView = SPWPersonalInfo::addChangeIdentifyFooter(this);

    // The gender field gets no delegate here; only name and phone do.
    for (TextField* field : {static_cast<TextField*>(m_nameTextField.data()),
                             static_cast<TextField*>(m_telPhoneTextField.data())})
        field->setDelegate(this);
    m_nextButton->addTouchUpInside([this] { nextStepAction(); });

    showChainControls();
    // The hint label is recoloured once the chain controls are shown.
    m_tishiLabel->setTextColor(HintBlue);
    showUserMobile();
}

void SPWInputTeacherInfoViewController::nextStepAction() {
    if (m_nameTextField->text().isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入名字"), this);
        return;
    }
    if (m_telPhoneTextField->text().isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入电话"), this);
        return;
    }
    commitInfo();
}

void SPWInputTeacherInfoViewController::commitInfo() {
    // commitInfo is public, so it repeats the checks with its own messages; a direct call with an
    // empty name or phone is refused too.
    if (m_nameTextField->text().isEmpty()) {
        spw_showToastMessage(QStringLiteral("姓名不能为空"), this);
        return;
    }
    if (m_telPhoneTextField->text().isEmpty()) {
        spw_showToastMessage(QStringLiteral("电话不能为空"), this);
        return;
    }
    stopEditing();
    std::shared_ptr<SPWEditUserInfoHandler> handler = detailsRequest();
    // Gender is the only value this screen adds to the shared request.
    handler->setGender(m_genderTextField->selectedGender());
    handler->setupEditInfoWithUID(SPWSession::sharedInstance()->uid());
    spw_send(this, handler, {.success = [this](const QVariant&) {
                 performSegue(QStringLiteral("InputTeacherInviteCodeSegue"));
             }});
}

void SPWInputTeacherInfoViewController::prepareForSegue(const StoryboardSegue& segue,
                                                        const QVariant&) {
    // Other segues pass nothing on.
    if (segue.identifier() != QLatin1String("InputTeacherInviteCodeSegue"))
        return;
    // A destination of another type gives null here, and nothing is set.
    if (auto* next = qobject_cast<SPWTeacherInputInviteCodeViewController*>(segue.destination()))
        next->setPropChangeIdentify(propChangeIdentify());
}
