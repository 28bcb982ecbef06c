/*
 * Runs the child form for adding a child or for showing and editing one, while
 * SPWInputChildInfoViewModel decides titles, which fields are enabled, marks, buttons and what
 * each press leads to. viewDidLoad builds three sections, fields, hints and the action button,
 * then builds the model from the values set before the view loaded; in show mode getChild loads
 * the child and fills the fields. Each press collects formValues, the model answers with a Next,
 * and perform carries out its step: a toast, a reload, an alert, a switch or save request, or a
 * move through the navigation stack. Request callbacks report back to the model, whose answer goes
 * through perform again.
 */
#include "family/SPWInputChildInfoViewController.h"

#include "account/SPWOnboardingChain.h"
#include "account/SPWParentInputInviteCodeViewController.h"
#include "account/SPWPersonalInfo.h"
#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "common/SPWUtilities.h"
#include "family/SPWChildListViewController.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWCreateChildHandler.h"
#include "models/handlers/SPWGetChildInfoHandler.h"
#include "models/handlers/SPWResult.h"
#include "models/handlers/SPWSwitchChildHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/DatePickerSheet.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/TapGesture.h"

using Step = SPWInputChildInfoViewModel::Step;

namespace {
// These indices follow the order of the addSection calls in viewDidLoad; the action button's
// section comes third.
constexpr int FieldsSection = 0;
constexpr int HintsSection = 1;
constexpr int AvatarHeight = 70;
constexpr int FieldHeight = 45;
constexpr int ActionHeight = 64;
// The hints are measured at a fixed width, a 375-pixel screen less the form margin on both sides,
// whatever the table's real width.
constexpr int HintWidth = 375 - 2 * SPWFormCell::Margin;

Label* makeHint(const QString& text, const QColor& color) {
    auto* hint = new Label(text);
    hint->setFont(SPWFormPage::font(13));
    hint->setTextColor(color);
    hint->setNumberOfLines(0);
    return hint;
}

// An absent or empty hint takes no height, so the hints row can shrink to its 13-pixel padding.
int heightOf(const Label* label) {
    return label && !label->text().isEmpty() ? label->heightForWidth(HintWidth) : 0;
}
} // namespace

SPWInputChildInfoViewController::SPWInputChildInfoViewController(QObject* parent)
    : SPWFormTableViewController(parent) {
    setTitle(QStringLiteral("添加孩子"));
}

SPWInputChildInfoViewController::~SPWInputChildInfoViewController() {
    // The picker is the form's: it goes with the form, not with the window.
    if (m_birthdaySheet)
        delete m_birthdaySheet->sheet();
}

// The model is built once, from the child id, status, current flag and parent id as the setters
// left them, so those must be set before the view loads; the user id falls back to the session's
// when there is no logged-in user object.
void SPWInputChildInfoViewController::viewDidLoad() {
    SPWSession* session = SPWSession::sharedInstance();
    auto user = session->loggedInUser();
    m_model.emplace(m_childId, m_propStatus, m_isCurrent, m_propParentId,
                    user ? user->uid() : session->uid());

    // Rows go avatar 0, name 1, nickname 2, gender 3, birthday 4, food 5, relation 6; the
    // required-mark loop below picks rows by these numbers, leaving out food.
    const int fields = addSection();
    m_headButton = addAvatarRow(fields, QStringLiteral("头像"), AvatarHeight);
    m_headButton->setObjectName(QStringLiteral("headButton"));
    SPWPersonalInfo::showAvatar(m_headButton, std::nullopt);
    m_nameTextField = addFieldRow<SPWTextField>(fields, QStringLiteral("姓名"),
                                                QStringLiteral("孩子的名字"), FieldHeight);
    m_nickNameTextField = addFieldRow<SPWTextField>(fields, QStringLiteral("小名"),
                                                    QStringLiteral("孩子的小名"), FieldHeight);
    m_genderTextField =
        addFieldRow<SPWGenderTextField>(fields, QStringLiteral("性别"), QString(), FieldHeight);
    m_birthdayTextField = addFieldRow<SPWTextField>(fields, QStringLiteral("生日"),
                                                    QStringLiteral("请选择生日"), FieldHeight);
    m_foodProhibitTextField = addFieldRow<SPWTextField>(
        fields, QStringLiteral("饮食禁忌"), QStringLiteral("如：海鲜过敏"), FieldHeight);
    m_relationTextField = addFieldRow<SPWTextField>(fields, QStringLiteral("您是孩子的"),
                                                    QStringLiteral("请选择关系"), FieldHeight);
    m_nameTextField->setObjectName(QStringLiteral("nameTextField"));
    m_nickNameTextField->setObjectName(QStringLiteral("nickNameTextField"));
    m_genderTextField->setObjectName(QStringLiteral("genderTextField"));
    m_birthdayTextField->setObjectName(QStringLiteral("birthdayTextField"));
    m_foodProhibitTextField->setObjectName(QStringLiteral("foodProhibitTextField"));
    m_relationTextField->setObjectName(QStringLiteral("relationTextField"));
    // The gender field offers its own choice; the others answer to this form.
    for (TextField* typed : std::initializer_list<TextField*>{
             m_nameTextField, m_nickNameTextField, m_birthdayTextField, m_foodProhibitTextField,
             m_relationTextField})
        typed->setDelegate(this);
    // Name, nickname, gender, birthday and relation carry the required mark.
    for (int row : {1, 2, 3, 4, 6})
        m_marks.append(formRow(fields, row)->requiredMark());
    // Return on the name moves to the nickname; shouldReturn does the same by hand, and any other
    // field resigns instead.
    m_nameTextField->setNextField(m_nickNameTextField);

    const int hints = addSection();
    auto* hintRow = new SPWFormCell;
    hintRow->setBackgroundColor(QColor());
    hintRow->setDividerHidden(true);
    auto* hintBox = new QWidget;
    m_firstHintMessageLabel = makeHint(
        QStringLiteral(
            "您是小朋友的第一家长，您还可以邀请孩子的多位亲属加入（爸爸、爷爷、奶奶、外公、"
            "外婆）；以后，请在个人中心管理家属"),
        SPWEmphasisText);
    m_firstHintMessageLabel->setObjectName(QStringLiteral("firstHintMessageLabel"));
    m_firstHintMessageLabel->setParent(hintBox);
    m_secondHintMessageLabel =
        makeHint(QStringLiteral("带 * 的为必填项"), SPWFormPage::hintColor());
    m_secondHintMessageLabel->setObjectName(QStringLiteral("secondHintMessageLabel"));
    m_secondHintMessageLabel->setParent(hintBox);
    hintRow->setContentWidget(hintBox);
    addRow(hints, hintRow);

    m_actionButton = addButtonRow(addSection(0), QStringLiteral("完  成"), ActionHeight);
    m_actionButton->setObjectName(QStringLiteral("actionButton"));
    // Presses go to nextStepAction, which hands the current formValues to the model.
    m_actionButton->addTouchUpInside([this] { nextStepAction(); });

    const SPWInputChildInfoViewModel& model = *m_model;
    setTitle(model.title());
    // With no action title from the model the button keeps its default caption.
    if (const OptionalString action = model.actionTitle())
        m_actionButton->setTitle(*action);
    if (SPWOnboardingChain::isInChain(m_propChangeIdentify))
        SPWOnboardingChain::showBackToMainViewButton(this);
    // updateView runs first with empty fields; in show mode getChild fills them later and calls
    // updateView again.
    updateView();
    if (model.mode() == SPWInputChildInfoViewModel::Mode::Show)
        getChild();
}

void SPWInputChildInfoViewController::viewWillAppear(bool animated) {
    SPWFormTableViewController::viewWillAppear(animated);
    // The hints take the height of their text.
    m_firstHintMessageLabel->setGeometry(0, 0, HintWidth, heightOf(m_firstHintMessageLabel));
    // The second hint sits 4 below the first; with heights 60 and 18 it starts at y 64, and
    // heightForRow gives 60 + 18 + 13 = 91, leaving 9 below it.
    m_secondHintMessageLabel->setGeometry(0, m_firstHintMessageLabel->height() + 4, HintWidth,
                                          heightOf(m_secondHintMessageLabel));
    // Reloading after setting the geometry lets heightForRow read the new hint heights.
    tableView()->reloadData();
    m_headButton->setParentViewController(this);
}

BarButtonItem* SPWInputChildInfoViewController::rightBarButton() const {
    // navigationItem is not const, hence the cast; the method only reads the item.
    return const_cast<SPWInputChildInfoViewController*>(this)
        ->navigationItem()
        ->rightBarButtonItem();
}

// The hint section's row count comes from the model; without one the section is empty.
int SPWInputChildInfoViewController::numberOfRows(TableView* tableView, int section) {
    if (section == HintsSection)
        return m_model ? m_model->hintRows() : 0;
    return SPWFormTableViewController::numberOfRows(tableView, section);
}

qreal SPWInputChildInfoViewController::heightForRow(TableView* tableView,
                                                    const IndexPath& indexPath) {
    if (indexPath.section == HintsSection)
        return heightOf(m_firstHintMessageLabel) + heightOf(m_secondHintMessageLabel) + 13;
    return SPWFormTableViewController::heightForRow(tableView, indexPath);
}

void SPWInputChildInfoViewController::HiddenXing(bool hidden) {
    // Marks are guarded pointers, so a mark whose row was destroyed is skipped.
    for (const QPointer<Label>& mark : std::as_const(m_marks)) {
        if (mark)
            mark->setVisible(!hidden);
    }
}

void SPWInputChildInfoViewController::updateView() {
    const SPWInputChildInfoViewModel& model = *m_model;
    // One flag turns the avatar's taps and all six fields on or off together.
    const bool enabled = model.areFieldsEnabled();
    m_headButton->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    for (TextField* field : std::initializer_list<TextField*>{
             m_nameTextField, m_nickNameTextField, m_genderTextField, m_birthdayTextField,
             m_foodProhibitTextField, m_relationTextField})
        field->setEnabled(enabled);
    HiddenXing(!model.areMarksShown());
    m_actionButton->setVisible(!model.isActionButtonHidden());

    using Right = SPWInputChildInfoViewModel::RightButton;
    const Right right = model.rightButton();
    if (right == Right::None) {
        navigationItem()->setRightBarButtonItem(nullptr);
    } else {
        // The item is made once and then only retitled, so both Edit and Done call editAction, and
        // the model tells the two apart.
        if (!rightBarButton())
            navigationItem()->setRightBarButtonItem(
                BarButtonItem::withTitle(QString(), [this] { editAction(); }));
        rightBarButton()->setTitle(right == Right::Edit ? QStringLiteral("编辑")
                                                        : QStringLiteral("完成"));
    }
    tableView()->reloadData();
}

SPWInputChildInfoViewModel::Values SPWInputChildInfoViewController::formValues() const {
    SPWInputChildInfoViewModel::Values values;
    values.headIcon = m_headButton->headImageURL();
    values.childName = m_nameTextField->text();
    values.aliasName = m_nickNameTextField->text();
    // Gender goes through the model, which gets both the chosen value and the field's text.
    values.gender =
        m_model->genderToSend(m_genderTextField->selectedGender(), m_genderTextField->text());
    // Birthday and relation come from what the pickers stored, not from the field texts, so a text
    // filled only by fillForm or fillRelation leaves them unset.
    values.birthday = m_birthday;
    values.foodProhibited = m_foodProhibitTextField->text();
    values.relationId = m_selectedRelation;
    return values;
}

void SPWInputChildInfoViewController::getChild() {
    auto handler = std::make_shared<SPWGetChildInfoHandler>();
    handler->setupGetChild(m_childId);
    spw_send(this, handler, {.success = [this](const QVariant& result) {
                 // A result that is not an object reaches the model as an empty object.
                 m_model->childLoaded(
                     resultAs<QJsonObject>(result, std::nullopt).value_or(QJsonObject()));
                 // The form is whole before the edit button shows: a save sends the
                 // texts as they stand, and the relation kinds may come late or never.
                 fillForm();
                 // Only the relation's title needs the kinds: it comes at once from the
                 // cached ones, and again when they have been fetched anew.
                 QPointer<SPWInputChildInfoViewController> weakSelf(this);
                 // The callback may run twice, so fillRelation must be repeatable; the weak
                 // pointer drops calls that come after the form is gone.
                 SPWParentHood::sharedInstance()->getParentHood([weakSelf] {
                     if (weakSelf)
                         weakSelf->fillRelation();
                 });
                 updateView();
             }});
}

void SPWInputChildInfoViewController::fillRelation() {
    // A relation picked in this form is the one the save sends: the field keeps its title when
    // the kinds arrive again.
    if (!m_selectedRelation)
        m_relationTextField->setText(SPWParentHood::sharedInstance()->nameForRelationId(
            m_model->childInfo().value(QStringLiteral("relation"))));
}

void SPWInputChildInfoViewController::fillForm() {
    const QJsonObject& info = m_model->childInfo();
    SPWPersonalInfo::showAvatar(m_headButton,
                                QUrl(info.value(QStringLiteral("headIcon")).toString()));
    // Missing keys come out as empty strings, which clear the fields.
    m_nameTextField->setText(info.value(QStringLiteral("childName")).toString());
    m_nickNameTextField->setText(info.value(QStringLiteral("aliasName")).toString());
    const SPWInputChildInfoViewModel::Values loaded = SPWInputChildInfoViewModel::valuesOf(info);
    m_genderTextField->setGender(loaded.gender);
    // With no birthday the field's text is left as it was.
    if (loaded.birthday)
        m_birthdayTextField->setText(
            SPWTools::dateString(*loaded.birthday, QStringLiteral("yyyy-MM-dd")));
    m_foodProhibitTextField->setText(info.value(QStringLiteral("foodProhibited")).toString());
}

void SPWInputChildInfoViewController::editAction() {
    // Editing ends first, so the field texts are final before formValues reads them.
    TextField::endEditing(view());
    removeTapGesture(this);
    perform(m_model->editPressed(formValues()));
}

void SPWInputChildInfoViewController::nextStepAction() {
    perform(m_model->actionPressed(formValues()));
}

bool SPWInputChildInfoViewController::shouldBeginEditing(TextField* field) {
    if (field != m_birthdayTextField && field != m_relationTextField)
        return true;
    // These two are picked, never typed.
    TextField::endEditing(view());
    if (field == m_birthdayTextField)
        showBirthdayPicker();
    else
        showRelationPicker();
    // False keeps the field from taking focus; the picker's callback sets its text.
    return false;
}

void SPWInputChildInfoViewController::didBeginEditing(TextField*) {
    // Added on each begin; shouldReturn, editAction and save remove it.
    addTapGesture(this);
}

bool SPWInputChildInfoViewController::shouldReturn(TextField* field) {
    // Return on the name jumps to the nickname; on any other field it resigns focus and drops the
    // tap gesture.
    if (field == m_nameTextField) {
        m_nickNameTextField->becomeFirstResponder();
    } else {
        field->resign();
        removeTapGesture(this);
    }
    return false;
}

DatePickerSheet* SPWInputChildInfoViewController::birthdaySheet() const {
    return m_birthdaySheet;
}

void SPWInputChildInfoViewController::showBirthdayPicker() {
    // One open at a time; a closed one that is still on its way out does not count.
    if (m_birthdaySheet && m_birthdaySheet->sheet() && m_birthdaySheet->sheet()->isShowing())
        return;
    const QDate today = Clock::now().date();
    QPointer<SPWInputChildInfoViewController> weakSelf(this);
    m_birthdaySheet = DatePickerSheet::show(
        QStringLiteral("选择生日"), today, QDate(), today, view(), [weakSelf](const QDate& day) {
            if (!weakSelf)
                return;
            // startOfDay keeps the picked day as local midnight; the weak pointer drops a pick
            // that lands after the form is gone.
            weakSelf->m_birthday = day.startOfDay();
            weakSelf->m_birthdayTextField->setText(
                SPWTools::dateString(*weakSelf->m_birthday, QStringLiteral("yyyy-MM-dd")));
        });
}

void SPWInputChildInfoViewController::showRelationPicker() {
    QPointer<SPWInputChildInfoViewController> weakSelf(this);
    SPWParentHood::sharedInstance()->showSelectParent(
        view(), [weakSelf](const QString& title, const QJsonValue& relationId) {
            if (!weakSelf)
                return;
            // The id is kept as a string and is what the save sends; the title only fills the
            // field.
            weakSelf->m_selectedRelation = SPWUtilities::idString(relationId);
            weakSelf->m_relationTextField->setText(title);
        });
}

bool SPWInputChildInfoViewController::isChildListBelow() const {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return false;
    const QList<ViewController*> stack = navigation->viewControllers();
    // With a stack of root, list, invite code and this form, size is 4 and entry 1 is the list, so
    // this is true; the list must sit exactly two below this form.
    return stack.size() >= 3 &&
           qobject_cast<SPWChildListViewController*>(stack.at(stack.size() - 3));
}

// Each step the model returns is carried out here, and every case returns at once.
void SPWInputChildInfoViewController::perform(const Next& next) {
    NavigationController* navigation = navigationController();
    switch (next.step) {
    case Step::None:
        return;
    case Step::Toast:
        spw_showToastMessage(next.text, this);
        return;
    case Step::Reload:
        updateView();
        return;
    case Step::ReLink: {
        auto* entry = Storyboard::make<SPWParentInputInviteCodeViewController>();
        if (!entry)
            return;
        entry->setPropChildId(next.childId);
        pushScreen(entry);
        return;
    }
    case Step::SwitchAlert: {
        auto* alert =
            new AlertView(QStringLiteral("提示"), QStringLiteral("确定要切换到这个孩子吗？"),
                          QStringLiteral("取消"), {QStringLiteral("确定")});
        QPointer<SPWInputChildInfoViewController> weakSelf(this);
        // Index 1 is taken as the first button after cancel; the confirmation goes back to the
        // model, whose answer runs through perform again.
        alert->setCallback([weakSelf](int index) {
            if (weakSelf && index == 1)
                weakSelf->perform(weakSelf->m_model->switchConfirmed());
        });
        alert->show();
        return;
    }
    case Step::Switch:
        switchChild(next.childId);
        return;
    case Step::Save:
        save(next);
        return;
    case Step::PopToRoot:
        if (navigation)
            navigation->popToRootViewController(true);
        return;
    case Step::PopToChildList:
        if (navigation) {
            const QList<ViewController*> stack = navigation->viewControllers();
            // Goes back to the entry two below this form, the same one isChildListBelow checks.
            navigation->popToViewController(stack.at(stack.size() - 3), true);
        }
        return;
    case Step::EnterHome:
        SPWOnboardingChain::enterHome();
        return;
    }
}

void SPWInputChildInfoViewController::switchChild(const QString& childId) {
    auto handler = std::make_shared<SPWSwitchChildHandler>();
    handler->setupSwitchCurrentChild(childId);
    // Only success is handled; the model then decides what follows the switch.
    spw_send(this, handler, {.success = [this](const QVariant&) { perform(m_model->switched()); }});
}

void SPWInputChildInfoViewController::save(const Next& next) {
    // Editing ends before sending, though the values were already taken when the press was made.
    TextField::endEditing(view());
    removeTapGesture(this);
    const SPWInputChildInfoViewModel::Values& values = next.values;
    auto handler = std::make_shared<SPWCreateChildHandler>();
    handler->setHeadIcon(values.headIcon);
    handler->setChildName(values.childName);
    handler->setAliasName(values.aliasName);
    handler->setGender(values.gender);
    handler->setBirthday(values.birthday);
    handler->setFoodProhibited(values.foodProhibited);
    handler->setRelationId(values.relationId);
    // Show mode updates the loaded child by the step's childId; any other mode creates a new one.
    const bool update = m_model->mode() == SPWInputChildInfoViewModel::Mode::Show;
    if (update)
        handler->setupUpdateChild(next.childId);
    else
        handler->setupCreateChild();
    spw_send(this, handler, {.success = [this, update, values](const QVariant&) {
                 // isChildListBelow is read when the answer arrives, so the stack at that time
                 // decides.
                 perform(update ? m_model->saved(values) : m_model->created(isChildListBelow()));
             }});
}
