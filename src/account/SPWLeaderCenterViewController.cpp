/*
 * The director's personal center: a header with avatar, name and either the school's name or a
 * create-school button, a group of school entries and a settings group. Each appearance asks the
 * view model for the school record and redraws the header from the logged-in user and whatever
 * record is already loaded. A tap on a school entry is first checked by refusal, which needs a
 * school, and for inviting also at least one class; only then does open push the matching screen.
 * My school opens through a segue that needs the loaded record, reloading it first when it is
 * missing.
 */
#include "account/SPWLeaderCenterViewController.h"

#include "account/SPWCreateGardenViewController.h"
#include "account/SPWEditInfoViewController.h"
#include "account/SPWEditSchoolViewController.h"
#include "account/SPWInviteCodeViewController.h"
#include "account/SPWSettingsViewController.h"
#include "models/SPWSchoolInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "school/SPWBusScheduleViewController.h"
#include "school/SPWDirectorViewModel.h"
#include "school/SPWEditClassViewController.h"
#include "school/SPWRecipeViewController.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QPointer>

namespace {
std::shared_ptr<SPWUserInfo> currentUser() {
    std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // An empty user stands in when nobody is logged in, so callers can dereference the result
    // without a check.
    return user ? user : std::make_shared<SPWUserInfo>();
}

// "0" is the server's word for no school; a value that never came means the same.
bool hasSchool(const SPWUserInfo& user) {
    const OptionalString id = user.schoolID();
    // For example, an absent id, "" and "0" all count as no school, while "12" counts as one.
    return id && !id->isEmpty() && *id != QLatin1String("0");
}
} // namespace

SPWLeaderCenterViewController::SPWLeaderCenterViewController(QObject* parent)
    : SPWCenterViewController(QStringLiteral("创建幼儿园"), parent) {
    setTitle(QString());
}

std::optional<QString> SPWLeaderCenterViewController::refusal(int row, const SPWUserInfo& user,
                                                              int countOfClass) {
    // Rows outside the school entries are never refused here.
    if (row < MySchoolRow || row > BusRow)
        return std::nullopt;
    // The school check comes first: with no school, even the invite row gets this message rather
    // than the class-count one.
    if (!hasSchool(user))
        return QStringLiteral("您还未创建幼儿园");
    // Inviting teachers also needs at least one class; a count of 0 or below refuses only this
    // row.
    if (row == InviteRow && countOfClass <= 0)
        return QStringLiteral("您还没有班级，不能邀请老师，请先创建班级");
    return std::nullopt;
}

void SPWLeaderCenterViewController::viewDidLoad() {
    SPWCenterViewController::viewDidLoad();
    // A view model set before loading is kept; one is made only when none was given.
    if (!m_viewModel)
        m_viewModel = std::make_shared<SPWDirectorViewModel>();
    QPointer<SPWLeaderCenterViewController> weakSelf(this);
    // A guarded pointer, so a tap after the controller is gone does nothing.
    createSchoolButton()->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->createSchoolAction();
    });
    // The profile's group ends with a spacer row, as each group below does.
    addProfileSpacer();
    // The entries' order here has to match the row constants that refusal, didSelectRow and open
    // switch on.
    addSection({
        makeEntry("mySchoolRow", QStringLiteral("center-school"), QStringLiteral("我的幼儿园")),
        makeEntry("classesRow", QStringLiteral("center-classes"), QStringLiteral("班级管理")),
        makeEntry("inviteTeacherRow", QStringLiteral("center-invite"), QStringLiteral("邀请老师")),
        makeEntry("recipeRow", QStringLiteral("center-cookbook"), QStringLiteral("每日食谱")),
        makeEntry("busRow", QStringLiteral("center-bus"), QStringLiteral("校车信息"), false),
        makeSpacer(),
    });
    addSection({
        makeEntry("settingsRow", QStringLiteral("center-settings"), QStringLiteral("设置"), false),
        makeSpacer(),
    });
}

void SPWLeaderCenterViewController::viewWillAppear(bool animated) {
    SPWCenterViewController::viewWillAppear(animated);
    // The load runs in the background; updatevView below draws from the record loaded before, and
    // the reload in the callback refreshes the table when the new one arrives.
    loadSchoolInfo();
    updatevView();
    tableView()->reloadData();
}

void SPWLeaderCenterViewController::loadSchoolInfo(std::function<void()> loaded) {
    spw_showProgress(this);
    QPointer<SPWLeaderCenterViewController> weakSelf(this);
    m_viewModel->loadSchoolInfoWithCompletionHandler(
        spw_sender(this),
        [weakSelf, loaded = std::move(loaded)](const std::optional<QString>& message) {
            if (!weakSelf)
                return;
            // The progress indicator is hidden on success and on failure alike.
            spw_hideProgress(weakSelf);
            // A failure keeps what the header shows; its text is shown only to a tap that
            // waits for the record.
            if (message) {
                // Only a caller that passed a callback, such as openMySchool, sees the failure's
                // toast; loads from viewWillAppear fail silently.
                if (loaded)
                    spw_showToastMessage(*message, weakSelf);
                return;
            }
            // The header follows the record from the next appearance on.
            weakSelf->tableView()->reloadData();
            if (loaded)
                loaded();
        });
}

void SPWLeaderCenterViewController::updatevView() {
    const std::shared_ptr<SPWUserInfo> user = currentUser();
    headIcon()->loadAvatar(user->headIcon() ? user->headIcon()->toString() : QString());
    nameLabel()->setText(user->name().value_or(QString()));
    const std::shared_ptr<SPWSchoolInfo> school = m_viewModel->schoolInfo();
    schoolNameLabel()->setText(school ? school->name().value_or(QString()) : QString());
    const bool joined = hasSchool(*user);
    // Exactly one of the create button and the school name is shown, decided by the user's school
    // id rather than by the loaded record.
    createSchoolButton()->setVisible(!joined);
    schoolNameLabel()->setVisible(joined);
}

void SPWLeaderCenterViewController::Edit() {
    auto* info = Storyboard::make<SPWEditInfoViewController>();
    if (info)
        info->setSchoolInfo(m_viewModel->schoolInfo());
    pushScreen(info);
}

void SPWLeaderCenterViewController::createSchoolAction() {
    pushScreen(Storyboard::make<SPWCreateGardenViewController>());
}

qreal SPWLeaderCenterViewController::heightForHeader(TableView*, int) {
    // The groups keep apart by their spacer rows.
    return 0;
}

void SPWLeaderCenterViewController::didSelectRow(TableView* table, const IndexPath& indexPath) {
    // Deselects at once, so the row does not stay highlighted after the push.
    table->deselectRow(indexPath, false);
    if (indexPath.section == SettingsSection) {
        // In the settings group only the first row opens a screen; its spacer does nothing.
        if (indexPath.row == 0)
            pushScreen(Storyboard::make<SPWSettingsViewController>());
        return;
    }
    if (indexPath.section != SchoolSection || indexPath.row == SchoolSpacerRow)
        return;
    if (const std::optional<QString> refused =
            refusal(indexPath.row, *currentUser(), m_viewModel->countOfClass())) {
        spw_showToastMessage(*refused, this);
        return;
    }
    // Reached only for a school entry that refusal let through.
    open(indexPath.row);
}

void SPWLeaderCenterViewController::open(int row) {
    switch (row) {
    case MySchoolRow:
        openMySchool();
        break;
    case ClassesRow: {
        auto* classes = Storyboard::make<SPWEditClassViewController>();
        if (classes)
            classes->setEditMode(1);
        pushScreen(classes);
        break;
    }
    case InviteRow:
        pushScreen(Storyboard::make<SPWInviteCodeViewController>());
        break;
    case RecipeRow:
        pushScreen(Storyboard::make<SPWRecipeViewController>());
        break;
    case BusRow: {
        auto* bus = new SPWBusScheduleViewController;
        // The bus screen is made directly and gets the user's school id.
        bus->setSchoolID(currentUser()->schoolID());
        pushScreen(bus);
        break;
    }
    default:
        break;
    }
}

void SPWLeaderCenterViewController::openMySchool() {
    if (m_viewModel->schoolInfo()) {
        performSegue(QStringLiteral("SPWMySchoolSegue"));
        return;
    }
    // The school record has not loaded: an edit form over nothing would save empty details over
    // the school's. The tap asks for the record again and opens the form once it is here; a
    // failure says why.
    QPointer<SPWLeaderCenterViewController> weakSelf(this);
    loadSchoolInfo([weakSelf] {
        NavigationController* navigation = weakSelf ? weakSelf->navigationController() : nullptr;
        // Segues only if this screen is still on top and the record arrived, so a load that
        // finishes after the user left or opened something else does not push over it.
        if (navigation && navigation->topViewController() == weakSelf &&
            weakSelf->m_viewModel->schoolInfo())
            weakSelf->performSegue(QStringLiteral("SPWMySchoolSegue"));
    });
}

void SPWLeaderCenterViewController::prepareForSegue(const StoryboardSegue& segue,
                                                    const QVariant& sender) {
    SPWCenterViewController::prepareForSegue(segue, sender);
    if (segue.identifier() != QLatin1String("SPWMySchoolSegue"))
        return;
    // The school form receives the record the segue was allowed on.
    if (auto* school = qobject_cast<SPWEditSchoolViewController*>(segue.destination()))
        school->setSchoolInfo(m_viewModel->schoolInfo());
}
