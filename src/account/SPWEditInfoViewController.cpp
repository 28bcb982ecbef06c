/*
 * Edits the logged-in user's own avatar, name, gender and phone in a form table. A public-phone
 * toggle is added only for a non-teacher who was handed a school record. Saving first requires a
 * name and a phone. It then sends the details if isInfoChanged finds any difference. Otherwise, or
 * after that request succeeds, it sends the public-phone choice when it differs from the school
 * record. The screen pops at the end of whichever path runs. isTeacher reads identity "1" from the
 * session on every call, so the row count, footer and save path follow the current user.
 */
#include "account/SPWEditInfoViewController.h"

#include "account/SPWPersonalInfo.h"
#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWEditUserInfoHandler.h"
#include "models/handlers/SPWOpenStateHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWGenderTextField.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWTextField.h"
#include "widgets/TapGesture.h"

namespace {
constexpr int FieldsSection = 0;
constexpr int TeacherFooterHeight = 30;
} // namespace

SPWEditInfoViewController::SPWEditInfoViewController(QObject* parent)
    : SPWFormTableViewController(parent) {
    setTitle(QStringLiteral("个人信息"));
}

void SPWEditInfoViewController::viewDidLoad() {
    // The toggle starts from the school record; with no record it starts public, and
    // updateOpenState never sends it.
    m_isOpen = m_schoolInfo ? m_schoolInfo->isOpen() : true;

    const int fields = addSection(0);
    m_headIcon = addAvatarRow(fields, QStringLiteral("头像"));
    m_headIcon->setObjectName(QStringLiteral("headIcon"));
    m_nameTextField =
        addFieldRow<SPWTextField>(fields, QStringLiteral("姓名"), QStringLiteral("请输入姓名"));
    m_nameTextField->setObjectName(QStringLiteral("nameTextField"));
    m_genderTextField = addFieldRow<SPWGenderTextField>(fields, QStringLiteral("性别"), QString());
    m_genderTextField->setObjectName(QStringLiteral("genderTextField"));
    m_phoneTextField =
        addFieldRow<SPWTextField>(fields, QStringLiteral("联系电话"), QStringLiteral("请输入电话"));
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::PhonePad);
    m_nameTextField->setNextField(m_phoneTextField);

    // The open row is always built as the fifth row. numberOfRows hides it by reporting four rows
    // when showsOpenRow is false.
    auto* openRow = new SPWFormCell(QStringLiteral("公开电话"));
    m_isOpenButton = new Button;
    m_isOpenButton->setObjectName(QStringLiteral("isOpenButton"));
    openRow->setContentWidget(m_isOpenButton, 28, 28);
    addRow(fields, openRow);

    m_saveButton = addButtonRow(addSection(0), QStringLiteral("保  存"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));

    // Only the name and phone fields report to this screen's delegate methods.
    for (TextField* field : {static_cast<TextField*>(m_nameTextField.data()),
                             static_cast<TextField*>(m_phoneTextField.data())})
        field->setDelegate(this);
    m_isOpenButton->addTouchUpInside([this] { isOpenAction(); });
    m_saveButton->addTouchUpInside([this] { saveAction(); });
    configView();
}

bool SPWEditInfoViewController::isTeacher() const {
    auto user = SPWSession::sharedInstance()->loggedInUser();
    // Identity "1" counts as teacher; commitInfo treats any other identity as director.
    return user && user->identity() == QLatin1String("1");
}

bool SPWEditInfoViewController::showsOpenRow() const {
    return !isTeacher() && m_schoolInfo;
}

int SPWEditInfoViewController::numberOfRows(TableView* tableView, int section) {
    if (section == FieldsSection)
        return showsOpenRow() ? 5 : 4;
    return SPWFormTableViewController::numberOfRows(tableView, section);
}

qreal SPWEditInfoViewController::heightForFooter(TableView*, int section) {
    // Only teachers get a 30-point footer, which tells them their phone is published; other users
    // and other sections get none.
    return section == FieldsSection && isTeacher() ? TeacherFooterHeight : 0;
}

QWidget* SPWEditInfoViewController::viewForFooter(TableView*, int section) {
    if (section != FieldsSection || !isTeacher())
        return nullptr;
    // One footer, kept: the table only hides the views it was handed.
    if (!m_phoneNotice) {
        m_phoneNotice = new Label(QStringLiteral("   *联系电话将会公布给园长和家长"));
        m_phoneNotice->setObjectName(QStringLiteral("phoneNotice"));
        m_phoneNotice->setFont(SPWFormPage::font(12));
        m_phoneNotice->setTextColor(SPWMainColor);
        m_phoneNotice->setAutoFillBackground(true);
        QPalette palette = m_phoneNotice->palette();
        palette.setColor(QPalette::Window, SPWPageGrey);
        m_phoneNotice->setPalette(palette);
    }
    return m_phoneNotice;
}

void SPWEditInfoViewController::configView() {
    auto user = SPWSession::sharedInstance()->loggedInUser();
    // Each field falls back to empty when the session has no user or the value is unset.
    SPWPersonalInfo::showAvatar(m_headIcon, user ? user->headIcon() : std::nullopt);
    m_nameTextField->setText(user ? user->name().value_or(QString()) : QString());
    m_genderTextField->setGender(user ? user->gender() : std::nullopt);
    m_phoneTextField->setText(user ? user->cellNumber().value_or(QString()) : QString());
    m_headIcon->setParentViewController(this);
    showOpenState();
}

void SPWEditInfoViewController::showOpenState() {
    m_isOpenButton->setImage(ImageLibrary::pixmap(m_isOpen
                                                      ? QStringLiteral("qj-gouxuan-xuanzhong")
                                                      : QStringLiteral("qj-gouxuan-weixuanzhong"),
                                                  QSizeF(22, 22)));
}

void SPWEditInfoViewController::isOpenAction() {
    m_isOpen = !m_isOpen;
    showOpenState();
}

void SPWEditInfoViewController::didBeginEditing(TextField*) {
    addTapGesture(this);
}

bool SPWEditInfoViewController::shouldReturn(TextField* field) {
    // Return on the name field moves focus to the phone field, and return on the phone field
    // closes the keyboard. Both branches return false because the move or the close is done here.
    if (field == m_nameTextField) {
        m_phoneTextField->becomeFirstResponder();
    } else {
        field->resign();
        removeTapGesture(this);
    }
    return false;
}

bool SPWEditInfoViewController::isInfoChanged() const {
    // A picture uploaded here is a change whatever the rest holds.
    if (m_headIcon->headImageURL())
        return true;
    auto user = SPWSession::sharedInstance()->loggedInUser();
    if (!user)
        return true;
    // Nothing on either side counts as a difference: a user without a stored gender saves.
    const auto same = [](const OptionalString& stored, const OptionalString& shown) {
        // For example, a stored name "Li" and a shown "Li" count as the same. A stored gender that
        // is unset against no selected gender does not, so isInfoChanged returns true.
        return stored && shown && *stored == *shown;
    };
    return !same(user->name(), m_nameTextField->text()) ||
           !same(user->gender(), m_genderTextField->selectedGender()) ||
           !same(user->cellNumber(), m_phoneTextField->text());
}

void SPWEditInfoViewController::saveAction() {
    removeTapGesture(this);
    // The name is checked before the phone; the first empty one shows a toast and nothing is sent.
    if (m_nameTextField->text().isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入姓名"), this);
        return;
    }
    if (m_phoneTextField->text().isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入电话"), this);
        return;
    }
    if (isInfoChanged()) {
        commitInfo();
        return;
    }
    auto user = SPWSession::sharedInstance()->loggedInUser();
    // Only a director's school knows whether the phone is public.
    if (isTeacher() || !m_schoolInfo || m_schoolInfo->isOpen() == m_isOpen ||
        !SPWPersonalInfo::isSchool(user ? user->schoolID() : std::nullopt)) {
        pop();
        return;
    }
    // The details are unchanged, but the choice differs for a director whose school id
    // SPWPersonalInfo::isSchool accepts, so only the choice is sent.
    updateOpenState();
}

void SPWEditInfoViewController::commitInfo() {
    TextField::endEditing(view());
    auto handler = std::make_shared<SPWEditUserInfoHandler>();
    // Only a picture uploaded on this screen is sent; otherwise the handler's avatar is left
    // unset.
    if (const OptionalString picture = m_headIcon->headImageURL())
        handler->setHeadIcon(picture);
    handler->setUserName(m_nameTextField->text());
    handler->setGender(m_genderTextField->selectedGender());
    handler->setTelephone(m_phoneTextField->text());
    SPWSession* session = SPWSession::sharedInstance();
    handler->setupEditInfoWithUID(session->uid());
    // The user as it was when the details went out decides whether the choice follows.
    const std::shared_ptr<SPWUserInfo> user = session->loggedInUser();
    spw_send(this, handler, {.success = [this, user](const QVariant&) {
                 // The same test as in saveAction, made against the captured user, so a session
                 // change during the request does not switch paths.
                 const bool director = user && user->identity() != QLatin1String("1");
                 if (director && m_schoolInfo && m_schoolInfo->isOpen() != m_isOpen &&
                     SPWPersonalInfo::isSchool(user->schoolID()))
                     updateOpenState();
                 else
                     pop();
             }});
}

void SPWEditInfoViewController::updateOpenState() {
    // Never without the school the choice belongs to.
    if (!m_schoolInfo)
        return;
    auto handler = std::make_shared<SPWOpenStateHandler>();
    // The value is taken now, so a toggle after sending changes neither the request nor the record
    // written on success.
    const bool open = m_isOpen;
    handler->updateOpenState(open);
    const std::shared_ptr<SPWSchoolInfo> school = m_schoolInfo;
    // The centre's record follows what the server now holds, whether or not this screen is
    // still there.
    spw_send(this, handler,
             {.modelWork = [school, open](const QVariant&) { school->setIsOpen(open); },
              .success = [this](const QVariant&) { pop(); }});
}

void SPWEditInfoViewController::pop() {
    // Pops only while the screen is still in a navigation stack.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
