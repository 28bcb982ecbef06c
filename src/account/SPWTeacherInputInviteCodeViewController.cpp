/*
 * Drives the teacher's join-a-school form. Every user event goes to
 * SPWTeacherInputInviteCodeViewModel, and perform carries out the Next step the model answers.
 * Network steps (code check, class list, job list, join) are sent with spw_send, and each reply
 * goes back into the model; the step the model then returns is performed in turn. A verified code
 * therefore runs on its own from VerifyCode to LoadClasses to LoadJobs to Reload. Where the
 * model's state changed, updateView redraws the screen from that state before perform runs the
 * follow-up step. Alerts and pickers hold the screen only through a QPointer, so an answer that
 * comes after the screen is gone does nothing.
 */
#include "account/SPWTeacherInputInviteCodeViewController.h"

#include "account/SPWInviteCodeViewController.h"
#include "account/SPWOnboardingChain.h"
#include "account/SPWPersonalInfo.h"
#include "models/SPWClassInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWConfirmInvitationHandler.h"
#include "models/handlers/SPWGetClassListHandler.h"
#include "models/handlers/SPWJobListHandler.h"
#include "models/handlers/SPWResult.h"
#include "models/handlers/SPWVerifyTeacherCodeHandler.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

using Step = SPWTeacherInputInviteCodeViewModel::Step;

SPWTeacherInputInviteCodeViewController::SPWTeacherInputInviteCodeViewController(QObject* parent)
    : SPWInviteCodeForm(parent) {
    setTitle(QStringLiteral("加入幼儿园"));
}

// The code section comes first, then one section holding the school line and the two picker
// fields. Those are the three rows the model counts for section 1. The model's row counts decide
// which of them show in each state.
void SPWTeacherInputInviteCodeViewController::viewDidLoad() {
    addCodeSection(QStringLiteral("园长提供的邀请码"));

    const int place = addSection();
    addGardenNameRow(place);
    // makePickerRow hands the new field back through this pointer. It is kept in a QPointer, so a
    // destroyed field reads as null instead of dangling.
    SPWTextField* classField = nullptr;
    addRow(place, makePickerRow(QStringLiteral("班级"), QStringLiteral("请选择班级"), &classField));
    m_classTextField = classField;
    m_classTextField->setObjectName(QStringLiteral("classTextField"));
    SPWTextField* jobField = nullptr;
    addRow(place, makePickerRow(QStringLiteral("职位"), QStringLiteral("请选择职位"), &jobField));
    m_jobTitleTextField = jobField;
    m_jobTitleTextField->setObjectName(QStringLiteral("jobTitleTextField"));

    addNextButton(QString());
    addFooter(QString(), QStringLiteral("加入后需等待园长审核，审核通过即可进入班级"));
    addInviteParentsButton();

    // Skip is only the starting item. updateView retitles it to Edit or Save, or removes it,
    // following the model's RightButton. Its action always calls skipAction, and the model decides
    // what that means in the current state.
    navigationItem()->setRightBarButtonItem(
        BarButtonItem::withTitle(QStringLiteral("跳过"), [this] { skipAction(); }));

    showChainControls();
    // With nobody logged in, every id passes as nullopt, so the model treats the screen as a
    // teacher without a school. Approval counts only when the audit status is exactly "1". load
    // answers None without a school, or LoadClasses for a member, which then fetches both lists.
    auto user = SPWSession::sharedInstance()->loggedInUser();
    const Next next = m_model.load(
        user ? user->schoolID() : std::nullopt, user ? user->schoolName() : std::nullopt,
        user ? user->classID() : std::nullopt, user ? user->jobID() : std::nullopt,
        user && user->auditStatus() == QStringLiteral("1"));
    // Drawn before perform, so a member's screen already shows its title and school line while the
    // lists are still loading.
    updateView();
    perform(next);
}

// Places the button just below the footer's current height and centres it with (width - 120) / 2;
// a 375-wide footer puts it at x 127. The footer then grows by 46, the button's 36 plus a 10 gap,
// and is set again so the table lays out the taller footer.
void SPWTeacherInputInviteCodeViewController::addInviteParentsButton() {
    // Under the form, at the foot of the table; shown in the member state only.
    QWidget* footer = tableView()->tableFooterView();
    const int width = footer->width();
    m_inviteParentsButton = new Button(footer);
    m_inviteParentsButton->setObjectName(QStringLiteral("inviteParentsButton"));
    m_inviteParentsButton->setTitle(QStringLiteral("邀请家长"));
    m_inviteParentsButton->setTitleColor(SPWBlueButton::mainColor());
    m_inviteParentsButton->setTitleFont(SPWFormPage::font(15));
    m_inviteParentsButton->setGeometry((width - 120) / 2, footer->height(), 120, 36);
    m_inviteParentsButton->hide();
    // The press goes through the model, which answers ShowInviteCode only while offersParentCode
    // holds and None otherwise.
    m_inviteParentsButton->addTouchUpInside([this] { perform(m_model.parentCodePressed()); });
    footer->resize(width, footer->height() + 46);
    tableView()->setTableFooterView(footer);
}

// Title, title colour and background all come from the model's buttonLook: the re-association look
// for a member, the finish look for everyone else.
void SPWTeacherInputInviteCodeViewController::actionButtonCHanged() {
    const SPWTeacherInputInviteCodeViewModel::ButtonLook look = m_model.buttonLook();
    m_nextButton->setTitle(look.title);
    m_nextButton->setTitleColor(look.titleColor);
    ViewGeometry::setBackgroundColor(m_nextButton, look.background);
}

// Redraws everything from the model. reloadData runs last, so the table asks sectionsShown and
// rowsShown only after the new state is in place.
void SPWTeacherInputInviteCodeViewController::updateView() {
    setTitle(m_model.title());
    actionButtonCHanged();
    showCode(m_model.isCodeEditable(), m_model.gardenName());
    m_classTextField->setText(m_model.classText());
    m_jobTitleTextField->setText(m_model.jobText());
    // A member's class and job are shown, not picked, until the member chooses to change them.
    for (TextField* field : {static_cast<TextField*>(m_classTextField.data()),
                             static_cast<TextField*>(m_jobTitleTextField.data())})
        field->setAttribute(Qt::WA_TransparentForMouseEvents, !m_model.arePickersEnabled());

    m_inviteParentsButton->setVisible(m_model.offersParentCode());

    using Right = SPWTeacherInputInviteCodeViewModel::RightButton;
    // None takes the item off the bar. Otherwise only the existing item's title changes. Once
    // removed, rightBarButton() yields null and nothing is retitled, and after re-association the
    // model keeps answering None.
    const Right right = m_model.rightButton();
    if (right == Right::None) {
        navigationItem()->setRightBarButtonItem(nullptr);
    } else if (BarButtonItem* item = rightBarButton()) {
        item->setTitle(right == Right::Skip   ? QStringLiteral("跳过")
                       : right == Right::Edit ? QStringLiteral("编辑")
                                              : QStringLiteral("保存"));
    }
    tableView()->reloadData();
}

// Any field other than the class field is taken as the job field, since these two are the only
// picker rows.
void SPWTeacherInputInviteCodeViewController::pickerFieldTapped(TextField* field) {
    if (field == m_classTextField)
        selectClass();
    else
        selectJob();
}

void SPWTeacherInputInviteCodeViewController::selectClass() {
    perform(m_model.classFieldTapped());
}

void SPWTeacherInputInviteCodeViewController::selectJob() {
    perform(m_model.jobFieldTapped());
}

// The model checks the typed text for emptiness and length first. Only a VerifyCode answer reaches
// the server.
void SPWTeacherInputInviteCodeViewController::authInviteCodeAction() {
    perform(m_model.checkCode(m_inviteCodeTextField->text()));
}

void SPWTeacherInputInviteCodeViewController::nextStepAction() {
    perform(m_model.nextPressed());
}

void SPWTeacherInputInviteCodeViewController::skipAction() {
    perform(m_model.skipPressed());
}

// Only the parents' code segue is configured: the code screen it opens gets a close button.
void SPWTeacherInputInviteCodeViewController::prepareForSegue(const StoryboardSegue& segue,
                                                              const QVariant&) {
    if (segue.identifier() != QLatin1String("TeacherInviteCodeSegue"))
        return;
    if (auto* code = qobject_cast<SPWInviteCodeViewController*>(segue.destination()))
        code->setShowCloseButton(true);
}

// Runs exactly one step. Steps that need the user (alerts, pickers) feed the user's answer back
// into the model and perform whatever that returns. Model changes that need no request come back
// as Reload, which redraws.
void SPWTeacherInputInviteCodeViewController::perform(const Next& next) {
    switch (next.step) {
    case Step::None:
        return;
    case Step::Toast:
        spw_showToastMessage(next.text, this);
        return;
    case Step::VerifyCode:
        verifyCode(next.code);
        return;
    case Step::LoadClasses:
        loadClasses(next.schoolId);
        return;
    case Step::LoadJobs:
        loadJobs(next.schoolId);
        return;
    case Step::ShowClassPicker:
        showPicker(QStringLiteral("选择一个班级"), next.rows,
                   [this](int row) { return m_model.classPicked(row); });
        return;
    case Step::ShowJobPicker:
        showPicker(QStringLiteral("选择职位"), next.rows,
                   [this](int row) { return m_model.jobPicked(row); });
        return;
    // Confirming only clears the model's school and returns Reload. Nothing is sent until a new
    // code is verified and a join is made.
    case Step::ReassociateAlert:
        ask(QStringLiteral("重新关联幼儿园之后,您将无法进入现在的班级,您确定这样做吗?"),
            [this] { return m_model.reassociateConfirmed(); });
        return;
    case Step::ChangeAlert:
        ask(QStringLiteral("修改班级之后,您将不能进入当前的班级,而需要园长审核后进入新的班级,"
                           "确定要这样做吗?"),
            [this] { return m_model.changeConfirmed(); });
        return;
    case Step::Join:
        join(next);
        return;
    case Step::Reload:
        updateView();
        return;
    case Step::EnterHome:
        SPWOnboardingChain::enterHome();
        return;
    case Step::Pop:
        if (NavigationController* navigation = navigationController())
            navigation->popViewController(true);
        return;
    case Step::ShowInviteCode:
        performSegue(QStringLiteral("TeacherInviteCodeSegue"));
        return;
    }
}

// A result that is not an object becomes an empty QJsonObject. It holds no schoolId, so
// codeChecked reports it as a failure with code -1. A request error passes its own code to the
// same failure message.
void SPWTeacherInputInviteCodeViewController::verifyCode(const QString& code) {
    stopEditing();
    auto handler = std::make_shared<SPWVerifyTeacherCodeHandler>();
    handler->setupVerifyTeacherCode(code);
    spw_send(
        this, handler,
        {.success =
             [this, code](const QVariant& result) {
                 const Next next = m_model.codeChecked(
                     code, resultAs<QJsonObject>(result, std::nullopt).value_or(QJsonObject()));
                 updateView();
                 perform(next);
             },
         .failure = [this](const Error& error) { perform(m_model.codeFailed(error.code())); }});
}

// On success the model keeps the non-null classes and answers LoadJobs, so the job list is
// requested only after the class list has arrived.
void SPWTeacherInputInviteCodeViewController::loadClasses(const QString& schoolId) {
    auto handler = std::make_shared<SPWGetClassListHandler>();
    handler->setupGetClassList(schoolId);
    spw_send(this, handler,
             {.success =
                  [this](const QVariant& result) {
                      perform(m_model.classesLoaded(
                          resultAs<QList<std::shared_ptr<SPWClassInfo>>>(result, std::nullopt)
                              .value_or(QList<std::shared_ptr<SPWClassInfo>>())));
                  },
              .failure = [this](const Error& error) { listFailed(error); }});
}

// On success the model drops entries without an id and sets m_authInviteCode, which reveals the
// form rows.
void SPWTeacherInputInviteCodeViewController::loadJobs(const QString& schoolId) {
    auto handler = std::make_shared<SPWJobListHandler>();
    handler->setupGetJobList(schoolId);
    spw_send(this, handler,
             {.success =
                  [this](const QVariant& result) {
                      perform(m_model.jobsLoaded(
                          resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray())));
                  },
              .failure = [this](const Error& error) { listFailed(error); }});
}

// The model answers only a toast here. The form stays hidden because m_authInviteCode is still
// false. Pressing the code's button again re-verifies the code and fetches both lists anew.
void SPWTeacherInputInviteCodeViewController::listFailed(const Error& error) {
    const Next next = m_model.listFailed(error.localizedDescription());
    updateView();
    perform(next);
}

// The request carries the ids from the Next step. The names are read from the model now, before
// sending, so the local user record gets what the screen showed when the join was sent.
void SPWTeacherInputInviteCodeViewController::join(const Next& next) {
    stopEditing();
    auto handler = std::make_shared<SPWConfirmInvitationHandler>();
    SPWSession* session = SPWSession::sharedInstance();
    handler->setupWithUID(session->uid(), next.schoolId, next.classId, next.subjectId);
    // What the user now belongs to, as this screen shows it; the request itself stores the ids.
    const QString schoolName = m_model.schoolName();
    const QString className = m_model.classText();
    const QString job = m_model.jobText();
    // Captured at send time and compared in modelWork, so the names are written only into the user
    // who made the request.
    const OptionalString uid = session->uid();
    spw_send(this, handler,
             {.modelWork =
                  [uid, schoolName, className, job](const QVariant&) {
                      // Only into the user who joined, should another have logged in since.
                      SPWSession* session = SPWSession::sharedInstance();
                      std::shared_ptr<SPWUserInfo> user = session->loggedInUser();
                      if (user && session->uid() == uid) {
                          user->setSchoolName(schoolName);
                          user->setClassName(className);
                          user->setJob(job);
                          // Status "0" is not "1", so when this screen loads next it counts the
                          // user as unapproved and hides the parents' code button.
                          user->setAuditStatus(QStringLiteral("0"));
                          session->updateUserInfo(user);
                      }
                  },
              .success = [this](const QVariant&) { perform(m_model.joined(isInChain())); }});
}

// Only button index 1, the single confirm title, runs the model's answer. Any other index leaves
// the model untouched.
void SPWTeacherInputInviteCodeViewController::ask(const QString& message,
                                                  std::function<Next()> confirmed) {
    auto* alert = new AlertView(QStringLiteral("提示"), message, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    QPointer<SPWTeacherInputInviteCodeViewController> weakSelf(this);
    alert->setCallback([weakSelf, confirmed = std::move(confirmed)](int index) {
        if (weakSelf && index == 1)
            weakSelf->perform(confirmed());
    });
    alert->show();
}

// The sheet starts on row 0. The chosen row goes to the model, which answers None for an index
// outside its list.
void SPWTeacherInputInviteCodeViewController::showPicker(const QString& title,
                                                         const QStringList& rows,
                                                         std::function<Next(int)> picked) {
    auto* sheet = new StringPickerSheet(title, rows, 0, view());
    QPointer<SPWTeacherInputInviteCodeViewController> weakSelf(this);
    sheet->setDoneHandler([weakSelf, picked = std::move(picked)](int row) {
        if (weakSelf)
            weakSelf->perform(picked(row));
    });
    sheet->show();
}
