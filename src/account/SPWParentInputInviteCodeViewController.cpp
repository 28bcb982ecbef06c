/*
 * The parent's invite-code screen, a thin view over SPWParentInputInviteCodeViewModel. Each user
 * action asks the model for a Next, and perform carries out its step: a toast, a request, the
 * relation picker, a redraw or navigation. Replies to the requests go back to the model
 * (codeChecked, codeFailed, relationsLoaded, joined), and the Next it returns is performed in
 * turn. updateView redraws the code, the class fields, the relation and the button title from the
 * model. The model is made in viewDidLoad from m_propChildId, so the child id must be set before
 * the view loads.
 */
#include "account/SPWParentInputInviteCodeViewController.h"

#include "account/SPWOnboardingChain.h"
#include "account/SPWPersonalInfo.h"
#include "family/SPWChildListViewController.h"
#include "family/SPWInputChildInfoViewController.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWConnectChildHandler.h"
#include "models/handlers/SPWGetChildParentRelationHandler.h"
#include "models/handlers/SPWResult.h"
#include "models/handlers/SPWVerifyParentCodeHandler.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

using Kind = SPWParentInputInviteCodeViewModel::Kind;
using Step = SPWParentInputInviteCodeViewModel::Step;

namespace {
// A row that shows a value of the code's reply; the parent reads it and types nothing.
SPWFormCell* shownRow(const QString& title, const QString& name, QPointer<SPWTextField>* field) {
    // The field is read-only and named so it can be found, and its pointer is written out through
    // `field`.
    auto* row = new SPWFormCell(title);
    auto* shown = row->addField<SPWTextField>(QString());
    shown->setObjectName(name);
    shown->setReadOnly(true);
    *field = shown;
    return row;
}

// A one-line hint row in the hint colour at size 13, built by the form's line-row helper.
SPWFormCell* hintRow(const QString& text) {
    Label* line = nullptr;
    SPWFormCell* row = SPWInviteCodeForm::makeLineRow(&line, SPWFormPage::hintColor(), 13);
    line->setText(text);
    return row;
}
} // namespace

SPWParentInputInviteCodeViewController::SPWParentInputInviteCodeViewController(QObject* parent)
    : SPWInviteCodeForm(parent) {
    setTitle(QStringLiteral("输入邀请码"));
}

void SPWParentInputInviteCodeViewController::viewDidLoad() {
    // Every other method dereferences m_model, so none may run before the view has loaded.
    m_model.emplace(m_propChildId);
    addCodeSection(QStringLiteral("老师或家人提供的邀请码"));
    buildClassSection();
    buildFamilySection();
    addNextButton(QStringLiteral("确   认"));
    // The button's first title is kept as the fallback for when the model names none.
    m_buttonTitle = m_nextButton->title();
    buildFooter();

    // Every edit of the code goes to the model, and the step it returns is performed at once.
    connect(m_inviteCodeTextField, &TextField::editingChanged, this,
            [this] { perform(m_model->codeEdited(m_inviteCodeTextField->text())); });

    // "Skip" is offered only when the screen belongs to the onboarding chain.
    if (showChainControls())
        navigationItem()->setRightBarButtonItem(
            BarButtonItem::withTitle(QStringLiteral("跳过"), [this] { skipAction(); }));
    updateView();
}

void SPWParentInputInviteCodeViewController::buildClassSection() {
    const int section = addSection();
    addGardenNameRow(section);
    addRow(section, shownRow(QStringLiteral("幼儿园"), QStringLiteral("gardenNameTextField"),
                             &m_gardenNameTextField));
    addRow(section,
           shownRow(QStringLiteral("班级"), QStringLiteral("classTextField"), &m_classTextField));
    addRow(section, shownRow(QStringLiteral("老师"), QStringLiteral("teachNameTextField"),
                             &m_teachNameTextField));
    addRow(section, hintRow(QStringLiteral("确认后即加入这个班级")));
}

void SPWParentInputInviteCodeViewController::buildFamilySection() {
    const int section = addSection();
    auto* pictureRow = new SPWFormCell(QStringLiteral("孩子"));
    m_headIcon = new SPWHeadButton;
    m_headIcon->setObjectName(QStringLiteral("headIcon"));
    // Only a picture here: no photo is chosen for someone else's child.
    m_headIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    pictureRow->setContentWidget(m_headIcon, 56, 56);
    addRow(section, pictureRow, 80);
    addRow(section, shownRow(QStringLiteral("孩子姓名"), QStringLiteral("childNameTextField"),
                             &m_childNameTextField));
    addRow(section, shownRow(QStringLiteral("小名"), QStringLiteral("nickNameTextField"),
                             &m_nickNameTextField));
    SPWTextField* relation = nullptr;
    addRow(section,
           makePickerRow(QStringLiteral("您是孩子的"), QStringLiteral("请选择关系"), &relation));
    // makePickerRow hands out the relation field through the pointer; it is kept and named here.
    m_relationTextField = relation;
    m_relationTextField->setObjectName(QStringLiteral("relationTextField"));
    addRow(section, hintRow(QStringLiteral("确认后，需等待孩子的第一家长审核")));
}

void SPWParentInputInviteCodeViewController::buildFooter() {
    m_tipsLabel = addFooter(
        QStringLiteral("班级邀请码由孩子的老师提供，家庭邀请码由孩子的第一家长提供，均为8-10位。"),
        QStringLiteral("也可以先跳过，稍后在首页中输入邀请码"));
}

void SPWParentInputInviteCodeViewController::updateView() {
    const SPWParentInputInviteCodeViewModel& model = *m_model;
    showCode(model.isCodeEditable(), model.gardenName());
    // The class fields are filled only for a verified teacher code; otherwise they keep their
    // earlier text.
    if (model.authInviteCode() && model.isTeacherInviteCode()) {
        m_gardenNameTextField->setText(model.info(QStringLiteral("schoolName")));
        m_classTextField->setText(model.info(QStringLiteral("className")));
        m_teachNameTextField->setText(model.info(QStringLiteral("name")));
    }
    m_relationTextField->setText(model.relationTitle());
    // The model's button title wins; with none, the title kept at load is restored.
    m_nextButton->setTitle(model.buttonTitle().value_or(m_buttonTitle));
    // The table is reloaded after the texts change so the rows show them.
    tableView()->reloadData();
}

void SPWParentInputInviteCodeViewController::pickerFieldTapped(TextField*) {
    selectRelation();
}

void SPWParentInputInviteCodeViewController::selectRelation() {
    perform(m_model->relationFieldTapped());
}

void SPWParentInputInviteCodeViewController::authInviteCodeAction() {
    perform(m_model->checkCode(m_inviteCodeTextField->text()));
}

void SPWParentInputInviteCodeViewController::nextStepAction() {
    // Editing stops before confirming, so the confirm acts on the final text.
    stopEditing();
    perform(m_model->confirmPressed());
}

void SPWParentInputInviteCodeViewController::skipAction() {
    perform(m_model->skipPressed(isChildListBelow()));
}

// True only when the screen right below this one in the stack is a child list. It is false without
// a navigation, when this screen is not in the stack (index −1) or when it is at the bottom (index
// 0).
bool SPWParentInputInviteCodeViewController::isChildListBelow() const {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return false;
    const QList<ViewController*> stack = navigation->viewControllers();
    const qsizetype index =
        stack.indexOf(const_cast<SPWParentInputInviteCodeViewController*>(this));
    return index > 0 && qobject_cast<SPWChildListViewController*>(stack.at(index - 1));
}

void SPWParentInputInviteCodeViewController::prepareForSegue(const StoryboardSegue& segue,
                                                             const QVariant&) {
    if (segue.identifier() != QLatin1String("InputChildInfoSegue"))
        return;
    if (auto* form = qobject_cast<SPWInputChildInfoViewController*>(segue.destination()))
        form->setPropChangeIdentify(propChangeIdentify());
}

// The navigation is read once. Both pop steps do nothing without one, and PopToChildList pops
// exactly one screen.
void SPWParentInputInviteCodeViewController::perform(const Next& next) {
    NavigationController* navigation = navigationController();
    switch (next.step) {
    case Step::None:
        return;
    case Step::Toast:
        spw_showToastMessage(next.text, this);
        return;
    case Step::VerifyCode:
        verifyCode(next);
        return;
    case Step::LoadRelations:
        checkChildrenRelation(next.childId);
        return;
    case Step::ShowRelationPicker:
        showRelationPicker(next);
        return;
    case Step::JoinClass:
        joinClass(next);
        return;
    case Step::JoinFamily:
        joinFamily(next);
        return;
    case Step::Reload:
        updateView();
        return;
    case Step::EnterHome:
        SPWOnboardingChain::enterHome();
        return;
    case Step::PopToRoot:
        if (navigation)
            navigation->popToRootViewController(true);
        return;
    case Step::PopToChildList:
        if (navigation)
            navigation->popViewController(true);
        return;
    case Step::AddChild:
        performSegue(QStringLiteral("InputChildInfoSegue"));
        return;
    }
}

// The kind picks the teacher or the parent check. Kind and code are copied into the callback, so
// the reply is judged against the code that was sent.
void SPWParentInputInviteCodeViewController::verifyCode(const Next& next) {
    stopEditing();
    auto handler = std::make_shared<SPWVerifyParentCodeHandler>();
    if (next.kind == Kind::Class)
        handler->setupVerifyTeacherCode(next.code);
    else
        handler->setupVerifyParentCode(next.code);
    const Kind kind = next.kind;
    const QString code = next.code;
    spw_send(
        this, handler,
        {.success =
             [this, kind, code](const QVariant& result) {
                 // A reply that is not an object reaches the model as an empty object.
                 const QJsonObject data =
                     resultAs<QJsonObject>(result, std::nullopt).value_or(QJsonObject());
                 const Next checked = m_model->codeChecked(kind, code, data);
                 // For a family code whose check asks for a redraw, the child's avatar, name and
                 // nickname are filled from the model first, so updateView shows them.
                 if (checked.step == Step::Reload && kind == Kind::Family) {
                     SPWPersonalInfo::showAvatar(m_headIcon,
                                                 QUrl(m_model->info(QStringLiteral("headIcon"))));
                     m_childNameTextField->setText(m_model->info(QStringLiteral("childName")));
                     m_nickNameTextField->setText(m_model->info(QStringLiteral("aliasName")));
                 }
                 perform(checked);
             },
         .failure = [this](const Error& error) { perform(m_model->codeFailed(error.code())); }});
}

void SPWParentInputInviteCodeViewController::checkChildrenRelation(const QString& childId) {
    auto handler = std::make_shared<SPWGetChildParentRelationHandler>();
    handler->setupChildId(childId);
    // No progress covers this request, so the code may change while it travels: the relatives
    // then belong to a child no longer shown, and a father or mother taken there says nothing
    // about the child now accepted.
    const QString code = m_model->verifiedCode();
    spw_send(this, handler,
             {.success =
                  [this, code](const QVariant& result) {
                      // The reply is dropped when no code is accepted any more, or when a
                      // different code now is.
                      if (!m_model->authInviteCode() || m_model->verifiedCode() != code)
                          return;
                      m_relationData =
                          resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray());
                      searchHaveParent();
                  },
              .showsProgress = false});
}

void SPWParentInputInviteCodeViewController::searchHaveParent() {
    perform(m_model->relationsLoaded(m_relationData));
}

void SPWParentInputInviteCodeViewController::showRelationPicker(const Next& next) {
    // The picker calls back later, so it holds a weak pointer, and a choice made after the screen
    // is gone is ignored.
    QPointer<SPWParentInputInviteCodeViewController> weakSelf(this);
    const SPWParentHood::RelationPicked picked = [weakSelf](const QString& title,
                                                            const QJsonValue& relationId) {
        if (weakSelf)
            weakSelf->perform(weakSelf->m_model->relationPicked(title, relationId));
    };
    SPWParentHood* relations = SPWParentHood::sharedInstance();
    // With neither a father nor a mother among the relatives, the plain relation choice is shown.
    // Otherwise the choice is given both, so it can account for them.
    if (!next.father && !next.mother)
        relations->showSelectRelation(view(), picked);
    else
        relations->showChildRelation(view(), picked, next.father, next.mother);
}

void SPWParentInputInviteCodeViewController::joinClass(const Next& next) {
    auto handler = std::make_shared<SPWConnectChildHandler>();
    // An empty child id is sent as no child id at all.
    handler->setupConnectChildToSchool(next.schoolId, next.classId,
                                       next.childId.isEmpty() ? OptionalString() : next.childId);
    // Joining goes back to the model together with whether the screen is in the chain; the model
    // then picks where to go.
    spw_send(this, handler,
             {.success = [this](const QVariant&) { perform(m_model->joined(isInChain())); }});
}

void SPWParentInputInviteCodeViewController::joinFamily(const Next& next) {
    auto handler = std::make_shared<SPWConnectChildHandler>();
    // Joining a family sends the code, the chosen relation and the child id.
    handler->setupConnectChild(next.code, next.relationId, next.childId);
    spw_send(this, handler,
             {.success = [this](const QVariant&) { perform(m_model->joined(isInChain())); }});
}
