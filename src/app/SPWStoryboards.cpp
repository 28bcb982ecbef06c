#include "app/SPWStoryboards.h"

#include "account/SPWAboutViewController.h"
#include "account/SPWContactsViewController.h"
#include "account/SPWCreateGardenViewController.h"
#include "account/SPWEditInfoViewController.h"
#include "account/SPWEditSchoolViewController.h"
#include "account/SPWFeedbackViewController.h"
#include "account/SPWInputParentInfoViewController.h"
#include "account/SPWInputTeacherInfoViewController.h"
#include "account/SPWInviteCodeViewController.h"
#include "account/SPWLeaderCenterViewController.h"
#include "account/SPWLoginViewController.h"
#include "account/SPWParentCenterViewController.h"
#include "account/SPWParentInputInviteCodeViewController.h"
#include "account/SPWRegisterViewController.h"
#include "account/SPWResetPWDViewController.h"
#include "account/SPWSchoolIntroViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "account/SPWSettingsViewController.h"
#include "account/SPWTeacherCenterViewController.h"
#include "account/SPWTeacherInfoViewController.h"
#include "account/SPWTeacherInputInviteCodeViewController.h"
#include "account/SPWUserAgreementViewController.h"
#include "account/SPWWelcomeViewController.h"
#include "family/SPWBirthedayViewController.h"
#include "family/SPWChildDetailViewController.h"
#include "family/SPWChildListViewController.h"
#include "family/SPWDirectorPushViewController.h"
#include "family/SPWInputChildInfoViewController.h"
#include "family/SPWMessageViewController.h"
#include "family/SPWParentHomeViewController.h"
#include "family/SPWParentListViewController.h"
#include "family/SPWParentPushViewController.h"
#include "family/SPWPostMessageViewController.h"
#include "family/SPWRelationDetailViewController.h"
#include "family/SPWRelationListViewController.h"
#include "family/SPWTeacherPushViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "records/SPWAddGrowRecordViewController.h"
#include "records/SPWAddLiveRecordViewController.h"
#include "records/SPWGrowRecordListViewController.h"
#include "records/SPWLeaveDetailViewController.h"
#include "records/SPWLeaveListViewController.h"
#include "records/SPWLeaveRecordViewController.h"
#include "records/SPWLeaveViewController.h"
#include "records/SPWLiveRecordListViewController.h"
#include "records/SPWPostReplyViewController.h"
#include "records/SPWRatingViewController.h"
#include "records/SPWReviewListViewController.h"
#include "records/SPWTeacherLiveRecordViewController.h"
#include "school/SPWClassScheduleViewController.h"
#include "school/SPWEditClassViewController.h"
#include "school/SPWRecipeViewController.h"
#include "school/SPWTeacherHomeViewController.h"

namespace {
template <typename T>
ViewController* make() {
    return new T;
}

template <typename Root>
ViewController* navigationWith() {
    return new NavigationController(new Root);
}
} // namespace

QList<SPWStoryboards::Screen> SPWStoryboards::screens() {
    return {
        {QStringLiteral("Main"), QStringLiteral("SPWWelcomeViewController")},
        {QStringLiteral("Login"), QStringLiteral("SPWNavigationViewController")},
        {QStringLiteral("Login"), QStringLiteral("SPWLoginViewController")},
        {QStringLiteral("Login"), QStringLiteral("SPWCreateGardenViewController")},
        {QStringLiteral("Login"), QStringLiteral("TestVC")},
        {QStringLiteral("Login"), QStringLiteral("SPWInputTeacherInfoViewController")},
        {QStringLiteral("Login"), QStringLiteral("SPWSelectIdentityViewController")},
        {QStringLiteral("Login"), QStringLiteral("SPWParentInputInviteCodeViewController")},
        {QStringLiteral("Login"), QStringLiteral("SPWInputChildInfoViewController")},
        {QStringLiteral("Login"), QStringLiteral("SPWInviteCodeViewController")},
        {QStringLiteral("Login"), QStringLiteral("SPWTeacherInputInviteCodeViewController")},
        {QStringLiteral("Login"), QStringLiteral("SPWEditClassViewController")},
        {QStringLiteral("Leader"), QStringLiteral("SPWMessageViewController")},
        {QStringLiteral("Leader"), QStringLiteral("SPWPostMessageViewController")},
        {QStringLiteral("Leader"), QStringLiteral("SPWLeaderCenterViewController")},
        {QStringLiteral("Leader"), QStringLiteral("SPWEditInfoViewController")},
        {QStringLiteral("Leader"), QStringLiteral("SPWRecipeViewController")},
        {QStringLiteral("Leader"), QStringLiteral("SPWSettingsViewController")},
        {QStringLiteral("Leader"), QStringLiteral("SPWPostReplyViewController")},
        {QStringLiteral("Teacher"), QStringLiteral("SPWTeacherNavigationController")},
        {QStringLiteral("Teacher"), QStringLiteral("SPWTeacherInfoViewController")},
        {QStringLiteral("Teacher"), QStringLiteral("SPWTeacherPushViewController")},
        {QStringLiteral("Teacher"), QStringLiteral("SPWLeaveListViewController")},
        {QStringLiteral("Teacher"), QStringLiteral("SPWChildDetailViewController")},
        {QStringLiteral("Parent"), QStringLiteral("SPWParentNavigationController")},
        {QStringLiteral("Parent"), QStringLiteral("SPWLeaveDetailViewController")},
        {QStringLiteral("Parent"), QStringLiteral("SPWParentPushViewController")},
        {QStringLiteral("Parent"), QStringLiteral("SPWAddGrowRecordViewController")},
        {QStringLiteral("Parent"), QStringLiteral("SPWClassScheduleViewController")},
        {QStringLiteral("Parent"), QStringLiteral("SPWReviewListViewController")},
        {QStringLiteral("Parent"), QStringLiteral("SPWRelationListViewController")},
        {QStringLiteral("Parent"), QStringLiteral("SPWLeaveRecordViewController")},
    };
}

QList<SPWStoryboards::Segue> SPWStoryboards::segues() {
    return {
        {QStringLiteral("SPWSelectIdentityViewController"), QStringLiteral("RegisterSegue")},
        {QStringLiteral("SPWLoginViewController"), QStringLiteral("SPWResetPWDSegue")},
        {QStringLiteral("SPWRegisterViewController"), QStringLiteral("CreateGardenSegue")},
        {QStringLiteral("SPWRegisterViewController"), QStringLiteral("InputTeacherInfoSegue")},
        {QStringLiteral("SPWRegisterViewController"), QStringLiteral("InputParentInfoSegue")},
        {QStringLiteral("SPWCreateGardenViewController"), QStringLiteral("SPWEditClassSegue")},
        {QStringLiteral("SPWEditSchoolViewController"), QStringLiteral("SPWEditClassSegue")},
        {QStringLiteral("SPWInputTeacherInfoViewController"),
         QStringLiteral("InputTeacherInviteCodeSegue")},
        {QStringLiteral("SPWInputParentInfoViewController"),
         QStringLiteral("ParentInputInviteCodeSegue")},
        {QStringLiteral("SPWParentInputInviteCodeViewController"),
         QStringLiteral("InputChildInfoSegue")},
        {QStringLiteral("SPWTeacherInputInviteCodeViewController"),
         QStringLiteral("TeacherInviteCodeSegue")},
        {QStringLiteral("SPWEditClassViewController"), QStringLiteral("LeaderInviteCodeSegue")},
        {QStringLiteral("SPWLeaderCenterViewController"), QStringLiteral("SPWMySchoolSegue")},
        {QStringLiteral("SPWSettingsViewController"), QStringLiteral("SPWDirectorPushSegue")},
        {QStringLiteral("SPWSettingsViewController"), QStringLiteral("SPWFeedbackSegue")},
        {QStringLiteral("SPWSettingsViewController"), QStringLiteral("SPWAboutSegue")},
        {QStringLiteral("SPWAboutViewController"), QStringLiteral("SPWUserAgreementSegue")},
        {QStringLiteral("SPWParentCenterViewController"), QStringLiteral("SPWRelationListSegue")},
        {QStringLiteral("SPWParentCenterViewController"), QStringLiteral("SPWChildrenListSegue")},
        {QStringLiteral("SPWParentCenterViewController"), QStringLiteral("SPWSchoolIntroSegue")},
        {QStringLiteral("SPWParentCenterViewController"), QStringLiteral("SPWContactsSegue")},
        {QStringLiteral("SPWParentHomeViewController"), QStringLiteral("SPWParentCenterSegue")},
        {QStringLiteral("SPWParentHomeViewController"), QStringLiteral("SPWClassScheduleSegue")},
        {QStringLiteral("SPWParentHomeViewController"), QStringLiteral("SPWLeaveSegue")},
        {QStringLiteral("SPWParentHomeViewController"), QStringLiteral("SPWRatingSegue")},
        {QStringLiteral("SPWParentHomeViewController"), QStringLiteral("SPWGrowRecordSegue")},
        {QStringLiteral("SPWParentHomeViewController"), QStringLiteral("SPWLiveRecordListSegue")},
        {QStringLiteral("SPWTeacherHomeViewController"), QStringLiteral("SPWTeacherCenterSegue")},
        {QStringLiteral("SPWTeacherHomeViewController"), QStringLiteral("SPWChildDetailSegue")},
        {QStringLiteral("SPWTeacherHomeViewController"), QStringLiteral("SPWLeaveListSegue")},
        {QStringLiteral("SPWTeacherHomeViewController"), QStringLiteral("SPWBirthdaySegue")},
        {QStringLiteral("SPWTeacherHomeViewController"),
         QStringLiteral("SPWTeacherLiveRecordSegue")},
        {QStringLiteral("SPWTeacherLiveRecordViewController"),
         QStringLiteral("SPWAddLiveRecordSegue")},
        {QStringLiteral("SPWGrowRecordListViewController"), QStringLiteral("SPWPostGrowSegue")},
        {QStringLiteral("SPWLeaveRecordViewController"), QStringLiteral("SPWLeaveDetailSegue")},
        {QStringLiteral("SPWRelationListViewController"), QStringLiteral("SPWRelationDetailSegue")},
        {QStringLiteral("SPWChildDetailViewController"), QStringLiteral("SPWParentListSegue")},
    };
}

void SPWStoryboards::registerAll() {
    Storyboard::registerViewController(QStringLiteral("Main"),
                                       QStringLiteral("SPWWelcomeViewController"),
                                       make<SPWWelcomeViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"),
                                       QStringLiteral("SPWNavigationViewController"),
                                       navigationWith<SPWLoginViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"),
                                       QStringLiteral("SPWLoginViewController"),
                                       make<SPWLoginViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"),
                                       QStringLiteral("SPWCreateGardenViewController"),
                                       make<SPWCreateGardenViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"), QStringLiteral("TestVC"),
                                       make<SPWInputParentInfoViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"),
                                       QStringLiteral("SPWInputTeacherInfoViewController"),
                                       make<SPWInputTeacherInfoViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"),
                                       QStringLiteral("SPWSelectIdentityViewController"),
                                       make<SPWSelectIdentityViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"),
                                       QStringLiteral("SPWParentInputInviteCodeViewController"),
                                       make<SPWParentInputInviteCodeViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"),
                                       QStringLiteral("SPWInputChildInfoViewController"),
                                       make<SPWInputChildInfoViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"),
                                       QStringLiteral("SPWInviteCodeViewController"),
                                       make<SPWInviteCodeViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"),
                                       QStringLiteral("SPWTeacherInputInviteCodeViewController"),
                                       make<SPWTeacherInputInviteCodeViewController>);
    Storyboard::registerViewController(QStringLiteral("Login"),
                                       QStringLiteral("SPWEditClassViewController"),
                                       make<SPWEditClassViewController>);
    Storyboard::registerViewController(QStringLiteral("Leader"),
                                       QStringLiteral("SPWMessageViewController"),
                                       make<SPWMessageViewController>);
    Storyboard::registerViewController(QStringLiteral("Leader"),
                                       QStringLiteral("SPWPostMessageViewController"),
                                       make<SPWPostMessageViewController>);
    Storyboard::registerViewController(QStringLiteral("Leader"),
                                       QStringLiteral("SPWLeaderCenterViewController"),
                                       make<SPWLeaderCenterViewController>);
    Storyboard::registerViewController(QStringLiteral("Leader"),
                                       QStringLiteral("SPWEditInfoViewController"),
                                       make<SPWEditInfoViewController>);
    Storyboard::registerViewController(QStringLiteral("Leader"),
                                       QStringLiteral("SPWRecipeViewController"),
                                       make<SPWRecipeViewController>);
    Storyboard::registerViewController(QStringLiteral("Leader"),
                                       QStringLiteral("SPWSettingsViewController"),
                                       make<SPWSettingsViewController>);
    Storyboard::registerViewController(QStringLiteral("Leader"),
                                       QStringLiteral("SPWPostReplyViewController"),
                                       make<SPWPostReplyViewController>);
    Storyboard::registerViewController(QStringLiteral("Teacher"),
                                       QStringLiteral("SPWTeacherNavigationController"),
                                       navigationWith<SPWTeacherHomeViewController>);
    Storyboard::registerViewController(QStringLiteral("Teacher"),
                                       QStringLiteral("SPWTeacherInfoViewController"),
                                       make<SPWTeacherInfoViewController>);
    Storyboard::registerViewController(QStringLiteral("Teacher"),
                                       QStringLiteral("SPWTeacherPushViewController"),
                                       make<SPWTeacherPushViewController>);
    Storyboard::registerViewController(QStringLiteral("Teacher"),
                                       QStringLiteral("SPWLeaveListViewController"),
                                       make<SPWLeaveListViewController>);
    Storyboard::registerViewController(QStringLiteral("Teacher"),
                                       QStringLiteral("SPWChildDetailViewController"),
                                       make<SPWChildDetailViewController>);
    Storyboard::registerViewController(QStringLiteral("Parent"),
                                       QStringLiteral("SPWParentNavigationController"),
                                       navigationWith<SPWParentHomeViewController>);
    Storyboard::registerViewController(QStringLiteral("Parent"),
                                       QStringLiteral("SPWLeaveDetailViewController"),
                                       make<SPWLeaveDetailViewController>);
    Storyboard::registerViewController(QStringLiteral("Parent"),
                                       QStringLiteral("SPWParentPushViewController"),
                                       make<SPWParentPushViewController>);
    Storyboard::registerViewController(QStringLiteral("Parent"),
                                       QStringLiteral("SPWAddGrowRecordViewController"),
                                       make<SPWAddGrowRecordViewController>);
    Storyboard::registerViewController(QStringLiteral("Parent"),
                                       QStringLiteral("SPWClassScheduleViewController"),
                                       make<SPWClassScheduleViewController>);
    Storyboard::registerViewController(QStringLiteral("Parent"),
                                       QStringLiteral("SPWReviewListViewController"),
                                       make<SPWReviewListViewController>);
    Storyboard::registerViewController(QStringLiteral("Parent"),
                                       QStringLiteral("SPWRelationListViewController"),
                                       make<SPWRelationListViewController>);
    Storyboard::registerViewController(QStringLiteral("Parent"),
                                       QStringLiteral("SPWLeaveRecordViewController"),
                                       make<SPWLeaveRecordViewController>);

    Storyboard::registerSegue(QStringLiteral("SPWSelectIdentityViewController"),
                              QStringLiteral("RegisterSegue"), make<SPWRegisterViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWLoginViewController"),
                              QStringLiteral("SPWResetPWDSegue"), make<SPWResetPWDViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWRegisterViewController"),
                              QStringLiteral("CreateGardenSegue"),
                              make<SPWCreateGardenViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWRegisterViewController"),
                              QStringLiteral("InputTeacherInfoSegue"),
                              make<SPWInputTeacherInfoViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWRegisterViewController"),
                              QStringLiteral("InputParentInfoSegue"),
                              make<SPWInputParentInfoViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWCreateGardenViewController"),
                              QStringLiteral("SPWEditClassSegue"),
                              make<SPWEditClassViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWEditSchoolViewController"),
                              QStringLiteral("SPWEditClassSegue"),
                              make<SPWEditClassViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWInputTeacherInfoViewController"),
                              QStringLiteral("InputTeacherInviteCodeSegue"),
                              make<SPWTeacherInputInviteCodeViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWInputParentInfoViewController"),
                              QStringLiteral("ParentInputInviteCodeSegue"),
                              make<SPWParentInputInviteCodeViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentInputInviteCodeViewController"),
                              QStringLiteral("InputChildInfoSegue"),
                              make<SPWInputChildInfoViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWTeacherInputInviteCodeViewController"),
                              QStringLiteral("TeacherInviteCodeSegue"),
                              make<SPWInviteCodeViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWEditClassViewController"),
                              QStringLiteral("LeaderInviteCodeSegue"),
                              make<SPWInviteCodeViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWLeaderCenterViewController"),
                              QStringLiteral("SPWMySchoolSegue"),
                              make<SPWEditSchoolViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWSettingsViewController"),
                              QStringLiteral("SPWDirectorPushSegue"),
                              make<SPWDirectorPushViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWSettingsViewController"),
                              QStringLiteral("SPWFeedbackSegue"), make<SPWFeedbackViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWSettingsViewController"),
                              QStringLiteral("SPWAboutSegue"), make<SPWAboutViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWAboutViewController"),
                              QStringLiteral("SPWUserAgreementSegue"),
                              make<SPWUserAgreementViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentCenterViewController"),
                              QStringLiteral("SPWRelationListSegue"),
                              make<SPWRelationListViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentCenterViewController"),
                              QStringLiteral("SPWChildrenListSegue"),
                              make<SPWChildListViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentCenterViewController"),
                              QStringLiteral("SPWSchoolIntroSegue"),
                              make<SPWSchoolIntroViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentCenterViewController"),
                              QStringLiteral("SPWContactsSegue"), make<SPWContactsViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentHomeViewController"),
                              QStringLiteral("SPWParentCenterSegue"),
                              make<SPWParentCenterViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentHomeViewController"),
                              QStringLiteral("SPWClassScheduleSegue"),
                              make<SPWClassScheduleViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentHomeViewController"),
                              QStringLiteral("SPWLeaveSegue"), make<SPWLeaveViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentHomeViewController"),
                              QStringLiteral("SPWRatingSegue"), make<SPWRatingViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentHomeViewController"),
                              QStringLiteral("SPWGrowRecordSegue"),
                              make<SPWGrowRecordListViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWParentHomeViewController"),
                              QStringLiteral("SPWLiveRecordListSegue"),
                              make<SPWLiveRecordListViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWTeacherHomeViewController"),
                              QStringLiteral("SPWTeacherCenterSegue"),
                              make<SPWTeacherCenterViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWTeacherHomeViewController"),
                              QStringLiteral("SPWChildDetailSegue"),
                              make<SPWChildDetailViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWTeacherHomeViewController"),
                              QStringLiteral("SPWLeaveListSegue"),
                              make<SPWLeaveListViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWTeacherHomeViewController"),
                              QStringLiteral("SPWBirthdaySegue"), make<SPWBirthedayViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWTeacherHomeViewController"),
                              QStringLiteral("SPWTeacherLiveRecordSegue"),
                              make<SPWTeacherLiveRecordViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWTeacherLiveRecordViewController"),
                              QStringLiteral("SPWAddLiveRecordSegue"),
                              make<SPWAddLiveRecordViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWGrowRecordListViewController"),
                              QStringLiteral("SPWPostGrowSegue"),
                              make<SPWAddGrowRecordViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWLeaveRecordViewController"),
                              QStringLiteral("SPWLeaveDetailSegue"),
                              make<SPWLeaveDetailViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWRelationListViewController"),
                              QStringLiteral("SPWRelationDetailSegue"),
                              make<SPWRelationDetailViewController>);
    Storyboard::registerSegue(QStringLiteral("SPWChildDetailViewController"),
                              QStringLiteral("SPWParentListSegue"),
                              make<SPWParentListViewController>);
}
