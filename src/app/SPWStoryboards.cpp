/*
 * Holds two constant tables, screens keyed by storyboard and identifier and segues keyed by source
 * class name and identifier, each row carrying a factory that creates its view controller with
 * new. registerAll() walks both tables and hands every row to Storyboard, screens first. screens()
 * and segues() return spans over the same arrays, so what callers inspect is exactly what was
 * registered. Rows built by screen<T>() also record T's meta-object for lookup by class, while
 * rows built by navigation<Root>() record none and wrap a new Root in a plain
 * NavigationController. Adding a screen or segue means adding one row here.
 */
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

using namespace Qt::StringLiterals;

namespace {
// Each instantiation is an ordinary function with no captures or arguments, so its address fits
// SPWStoryboards::Make and can sit in the constexpr tables below. Every call creates a fresh
// object with T's default constructor, so opening the same screen twice gives two separate
// instances.
template <typename T>
ViewController* make() {
    return new T;
}

// Creates the root screen first, then the navigation controller over it, both with new. The
// wrapper is the base NavigationController, not SPWNavigationController, so the styling in
// SPWNavigationController::viewDidLoad() does not reach the login, teacher or parent navigations
// built here.
template <typename Root>
ViewController* navigationWith() {
    return new NavigationController(new Root);
}

using S = SPWStoryboards;

// A screen found by its class.
template <typename T>
constexpr S::Screen screen(QLatin1StringView storyboard, QLatin1StringView identifier) {
    // Stops the build for any class whose StoryboardRow<T>::value is false, and the message names
    // the STORYBOARD_ROW declaration it needs. A class therefore cannot join the table without
    // being marked first, and the check costs nothing at run time.
    static_assert(StoryboardRow<T>::value, "the row's class declares STORYBOARD_ROW after it");
    // The meta-object is how Storyboard::make<T>() finds this row from a class alone.
    // SPWInputParentInfoViewController's identifier is "TestVC", which differs from its class
    // name, yet its row is still reached by class through this pointer.
    return {storyboard, identifier, make<T>, &T::staticMetaObject};
}

// A navigation controller over `Root`'s screen, asked for by name.
template <typename Root>
constexpr S::Screen navigation(QLatin1StringView storyboard, QLatin1StringView identifier) {
    // The null type leaves this row reachable only by storyboard and identifier. The login
    // navigation and the SPWLoginViewController screen both sit in the Login storyboard, but only
    // the bare screen row carries SPWLoginViewController's meta-object, so the two rows never
    // compete for a lookup by class.
    return {storyboard, identifier, navigationWith<Root>, nullptr};
}

// Every screen created by storyboard and identifier; its identifier is its class name, except
// the navigation controllers (their root's class) and "TestVC" (the parent's information form).
constexpr SPWStoryboards::Screen kScreens[] = {
    screen<SPWWelcomeViewController>(S::Main, S::InitialIdentifier),
    navigation<SPWLoginViewController>(S::Login, S::LoginNavigation),
    screen<SPWLoginViewController>(S::Login, "SPWLoginViewController"_L1),
    screen<SPWCreateGardenViewController>(S::Login, "SPWCreateGardenViewController"_L1),
    screen<SPWInputParentInfoViewController>(S::Login, "TestVC"_L1),
    screen<SPWInputTeacherInfoViewController>(S::Login, "SPWInputTeacherInfoViewController"_L1),
    screen<SPWSelectIdentityViewController>(S::Login, "SPWSelectIdentityViewController"_L1),
    screen<SPWParentInputInviteCodeViewController>(S::Login,
                                                   "SPWParentInputInviteCodeViewController"_L1),
    screen<SPWInputChildInfoViewController>(S::Login, "SPWInputChildInfoViewController"_L1),
    screen<SPWInviteCodeViewController>(S::Login, "SPWInviteCodeViewController"_L1),
    screen<SPWTeacherInputInviteCodeViewController>(S::Login,
                                                    "SPWTeacherInputInviteCodeViewController"_L1),
    screen<SPWEditClassViewController>(S::Login, "SPWEditClassViewController"_L1),
    screen<SPWMessageViewController>(S::Leader, "SPWMessageViewController"_L1),
    screen<SPWPostMessageViewController>(S::Leader, "SPWPostMessageViewController"_L1),
    screen<SPWLeaderCenterViewController>(S::Leader, "SPWLeaderCenterViewController"_L1),
    screen<SPWEditInfoViewController>(S::Leader, "SPWEditInfoViewController"_L1),
    screen<SPWRecipeViewController>(S::Leader, "SPWRecipeViewController"_L1),
    screen<SPWSettingsViewController>(S::Leader, "SPWSettingsViewController"_L1),
    screen<SPWPostReplyViewController>(S::Leader, "SPWPostReplyViewController"_L1),
    navigation<SPWTeacherHomeViewController>(S::Teacher, S::TeacherNavigation),
    screen<SPWTeacherInfoViewController>(S::Teacher, "SPWTeacherInfoViewController"_L1),
    screen<SPWTeacherPushViewController>(S::Teacher, "SPWTeacherPushViewController"_L1),
    screen<SPWLeaveListViewController>(S::Teacher, "SPWLeaveListViewController"_L1),
    screen<SPWChildDetailViewController>(S::Teacher, "SPWChildDetailViewController"_L1),
    navigation<SPWParentHomeViewController>(S::Parent, S::ParentNavigation),
    screen<SPWLeaveDetailViewController>(S::Parent, "SPWLeaveDetailViewController"_L1),
    screen<SPWParentPushViewController>(S::Parent, "SPWParentPushViewController"_L1),
    screen<SPWAddGrowRecordViewController>(S::Parent, "SPWAddGrowRecordViewController"_L1),
    screen<SPWClassScheduleViewController>(S::Parent, "SPWClassScheduleViewController"_L1),
    screen<SPWReviewListViewController>(S::Parent, "SPWReviewListViewController"_L1),
    screen<SPWRelationListViewController>(S::Parent, "SPWRelationListViewController"_L1),
    screen<SPWLeaveRecordViewController>(S::Parent, "SPWLeaveRecordViewController"_L1),
};

// Every segue performed from code, by the class name of the screen it starts from.
constexpr SPWStoryboards::Segue kSegues[] = {
    {"SPWSelectIdentityViewController"_L1, "RegisterSegue"_L1, make<SPWRegisterViewController>},
    {"SPWLoginViewController"_L1, "SPWResetPWDSegue"_L1, make<SPWResetPWDViewController>},
    {"SPWRegisterViewController"_L1, "CreateGardenSegue"_L1, make<SPWCreateGardenViewController>},
    {"SPWRegisterViewController"_L1, "InputTeacherInfoSegue"_L1,
     make<SPWInputTeacherInfoViewController>},
    {"SPWRegisterViewController"_L1, "InputParentInfoSegue"_L1,
     make<SPWInputParentInfoViewController>},
    {"SPWCreateGardenViewController"_L1, "SPWEditClassSegue"_L1, make<SPWEditClassViewController>},
    {"SPWEditSchoolViewController"_L1, "SPWEditClassSegue"_L1, make<SPWEditClassViewController>},
    {"SPWInputTeacherInfoViewController"_L1, "InputTeacherInviteCodeSegue"_L1,
     make<SPWTeacherInputInviteCodeViewController>},
    {"SPWInputParentInfoViewController"_L1, "ParentInputInviteCodeSegue"_L1,
     make<SPWParentInputInviteCodeViewController>},
    {"SPWParentInputInviteCodeViewController"_L1, "InputChildInfoSegue"_L1,
     make<SPWInputChildInfoViewController>},
    {"SPWTeacherInputInviteCodeViewController"_L1, "TeacherInviteCodeSegue"_L1,
     make<SPWInviteCodeViewController>},
    {"SPWEditClassViewController"_L1, "LeaderInviteCodeSegue"_L1,
     make<SPWInviteCodeViewController>},
    {"SPWLeaderCenterViewController"_L1, "SPWMySchoolSegue"_L1, make<SPWEditSchoolViewController>},
    {"SPWSettingsViewController"_L1, "SPWDirectorPushSegue"_L1,
     make<SPWDirectorPushViewController>},
    {"SPWSettingsViewController"_L1, "SPWFeedbackSegue"_L1, make<SPWFeedbackViewController>},
    {"SPWSettingsViewController"_L1, "SPWAboutSegue"_L1, make<SPWAboutViewController>},
    {"SPWAboutViewController"_L1, "SPWUserAgreementSegue"_L1, make<SPWUserAgreementViewController>},
    {"SPWParentCenterViewController"_L1, "SPWRelationListSegue"_L1,
     make<SPWRelationListViewController>},
    {"SPWParentCenterViewController"_L1, "SPWChildrenListSegue"_L1,
     make<SPWChildListViewController>},
    {"SPWParentCenterViewController"_L1, "SPWSchoolIntroSegue"_L1,
     make<SPWSchoolIntroViewController>},
    {"SPWParentCenterViewController"_L1, "SPWContactsSegue"_L1, make<SPWContactsViewController>},
    {"SPWParentHomeViewController"_L1, "SPWParentCenterSegue"_L1,
     make<SPWParentCenterViewController>},
    {"SPWParentHomeViewController"_L1, "SPWClassScheduleSegue"_L1,
     make<SPWClassScheduleViewController>},
    {"SPWParentHomeViewController"_L1, "SPWLeaveSegue"_L1, make<SPWLeaveViewController>},
    {"SPWParentHomeViewController"_L1, "SPWRatingSegue"_L1, make<SPWRatingViewController>},
    {"SPWParentHomeViewController"_L1, "SPWGrowRecordSegue"_L1,
     make<SPWGrowRecordListViewController>},
    {"SPWParentHomeViewController"_L1, "SPWLiveRecordListSegue"_L1,
     make<SPWLiveRecordListViewController>},
    {"SPWTeacherHomeViewController"_L1, "SPWTeacherCenterSegue"_L1,
     make<SPWTeacherCenterViewController>},
    {"SPWTeacherHomeViewController"_L1, "SPWChildDetailSegue"_L1,
     make<SPWChildDetailViewController>},
    {"SPWTeacherHomeViewController"_L1, "SPWLeaveListSegue"_L1, make<SPWLeaveListViewController>},
    {"SPWTeacherHomeViewController"_L1, "SPWBirthdaySegue"_L1, make<SPWBirthedayViewController>},
    {"SPWTeacherHomeViewController"_L1, "SPWTeacherLiveRecordSegue"_L1,
     make<SPWTeacherLiveRecordViewController>},
    {"SPWTeacherLiveRecordViewController"_L1, "SPWAddLiveRecordSegue"_L1,
     make<SPWAddLiveRecordViewController>},
    {"SPWGrowRecordListViewController"_L1, "SPWPostGrowSegue"_L1,
     make<SPWAddGrowRecordViewController>},
    {"SPWLeaveRecordViewController"_L1, "SPWLeaveDetailSegue"_L1,
     make<SPWLeaveDetailViewController>},
    {"SPWRelationListViewController"_L1, "SPWRelationDetailSegue"_L1,
     make<SPWRelationDetailViewController>},
    {"SPWChildDetailViewController"_L1, "SPWParentListSegue"_L1, make<SPWParentListViewController>},
};
} // namespace

// The span's length comes from the array itself, so a row added to kScreens shows up here and in
// registerAll() with no count to update. The array is static, so the span stays valid for the
// whole program.
std::span<const SPWStoryboards::Screen> SPWStoryboards::screens() {
    return kScreens;
}

// A segue is named by its source and identifier together. SPWEditClassSegue appears under two
// sources, and SPWParentHomeViewController starts six segues. Some destinations, such as
// SPWInviteCodeViewController, are reached by two different segues, each row holding its own copy
// of the same factory pointer.
std::span<const SPWStoryboards::Segue> SPWStoryboards::segues() {
    return kSegues;
}

// Screens are registered before segues, and each table in row order. The loops keep no state of
// their own, so a second call hands every row to Storyboard again, and the result depends on
// Storyboard's register functions.
void SPWStoryboards::registerAll() {
    // Navigation rows pass a null type here, so Storyboard receives them for lookup by name only.
    for (const Screen& screen : kScreens)
        Storyboard::registerViewController(screen.storyboard, screen.identifier, screen.make,
                                           screen.type);
    // Nothing here ties a segue's source string to a row of kScreens. SPWRegisterViewController,
    // SPWEditSchoolViewController, SPWParentCenterViewController and SPWAboutViewController start
    // segues but have no screen row.
    for (const Segue& segue : kSegues)
        Storyboard::registerSegue(segue.source, segue.identifier, segue.make);
}
