/*
 * A form for asking for a leave, built as seven fixed cells kept in m_rows, which the table
 * returns by index. Every choice lives in an SPWLeaveFormState made by configView. Each action
 * ends editing, updates that state and calls refresh, which redraws all buttons from the state and
 * reloads the table. viewDidLoad must build the rows before configView, because configView titles
 * the buttons and refresh reads them. commitAction lets the state check the form, then sends an
 * SPWAskLeaveHandler, and a success alert pops the screen.
 */
#include "records/SPWLeaveViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWAskLeaveHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePickerSheet.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

namespace {
constexpr int Margin = 15;
constexpr int ChoiceWidth = 88;
constexpr int ChoiceHeight = 34;
constexpr int ChoiceTop = 42;
// These are the row heights in the order buildRows appends the rows: day, custom dates, part of
// day, kind, fever, reason and submit. Positions in m_rows index this table.
const qreal RowHeights[] = {100, 56, 86, 86, 52, 150, 90};
const QColor UnchosenColor(247, 247, 247);

using State = SPWLeaveFormState;

// The choice convention: the chosen button is the disabled one.
void showChoice(Button* button, bool chosen) {
    // A chosen button is disabled, so tapping it again does nothing, and its disabled title colour
    // (white, from choiceButton) shows on the main colour.
    button->setEnabled(!chosen);
    ViewGeometry::setBackgroundColor(button, chosen ? SPWMainColor : UnchosenColor);
}

void showDateButton(Button* button, bool custom) {
    // The two date buttons share one look. Custom dates fill them with the main colour and a white
    // title.
    ViewGeometry::setBackgroundColor(button, custom ? SPWMainColor : UnchosenColor);
    const QColor title = custom ? QColor(Qt::white) : SPWDarkText;
    button->setTitleColor(title);
    // The disabled state gets the same title colour, so both states look alike.
    button->setTitleColor(title, Button::State::Disabled);
}
} // namespace

SPWLeaveViewController::SPWLeaveViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("请假"));
}

SPWLeaveViewController::~SPWLeaveViewController() {
    // Rows that the table has already reparented are left to their parent. Rows that were never
    // given a parent belong to no one else and are deleted here. The QPointer skips rows that are
    // already gone.
    for (const QPointer<TableViewCell>& row : std::as_const(m_rows))
        if (row && !row->parent())
            delete row.data();
}

namespace {
Button* plainButton(QWidget* row, const QString& title, const QString& name) {
    auto* button = new Button(row);
    button->setObjectName(name);
    button->setTitle(title);
    button->setTitleFont(SPWFormPage::font(15));
    button->setTitleColor(SPWDarkText);
    return button;
}
} // namespace

TableViewCell* SPWLeaveViewController::captionedRow(const QString& caption) {
    auto* row = new TableViewCell;
    // Every captioned row is white, with its caption at the top left.
    ViewGeometry::setBackgroundColor(row, Qt::white);
    auto* label = new Label(caption, row);
    label->setFont(SPWFormPage::font(15));
    label->setTextColor(SPWFormPage::hintColor());
    label->setGeometry(Margin, 10, 200, 22);
    auto* divider = new QWidget(row);
    // The divider is found by this name and positioned at the end of buildRows, once the row
    // heights are known.
    divider->setObjectName(QStringLiteral("divider"));
    ViewGeometry::setBackgroundColor(divider, SPWDividerGrey);
    // Appending here fixes the row's index, so rows must be made in the order of RowHeights.
    m_rows.append(row);
    return row;
}

Button* SPWLeaveViewController::choiceButton(QWidget* row, const QString& title,
                                             const QString& name) {
    Button* button = plainButton(row, title, name);
    // The disabled (chosen) state shows a white title.
    button->setTitleColor(Qt::white, Button::State::Disabled);
    ViewGeometry::setCornerRadius(button, 4);
    ViewGeometry::setBackgroundColor(button, UnchosenColor);
    return button;
}

Button* SPWLeaveViewController::feverChoice(QWidget* row, const QString& title,
                                            const QString& name) {
    Button* button = plainButton(row, title, name);
    // Fever choices keep a dark title when chosen and show the state through the checked image of
    // the disabled state.
    button->setTitleColor(SPWDarkText, Button::State::Disabled);
    button->setImage(
        ImageLibrary::pixmap(QStringLiteral("qj-gouxuan-weixuanzhong"), QSizeF(18, 18)));
    button->setImage(ImageLibrary::pixmap(QStringLiteral("qj-gouxuan-xuanzhong"), QSizeF(18, 18)),
                     Button::State::Disabled);
    button->setContentHorizontalAlignment(Qt::AlignLeft);
    return button;
}

void SPWLeaveViewController::buildRows() {
    const int width = tableView()->width();
    QPointer<SPWLeaveViewController> weakSelf(this);
    // Each button calls its action with itself as the sender, and only while the controller still
    // exists.
    auto wire = [weakSelf](Button* button, void (SPWLeaveViewController::*action)(Button*)) {
        button->addTouchUpInside([weakSelf, button, action] {
            if (weakSelf)
                (weakSelf.data()->*action)(button);
        });
    };

    TableViewCell* dayRow = captionedRow(QStringLiteral("请假日期"));
    m_todayButton = choiceButton(dayRow, QString(), QStringLiteral("todayButton"));
    m_tomorrowButton = choiceButton(dayRow, QString(), QStringLiteral("tomorrowButton"));
    // The day buttons are 48 tall so that each can hold a two-line title, which configView sets.
    m_todayButton->setGeometry(Margin, ChoiceTop, 120, 48);
    m_tomorrowButton->setGeometry(Margin + 120 + 12, ChoiceTop, 120, 48);
    for (Button* button : {m_todayButton, m_tomorrowButton})
        wire(button, &SPWLeaveViewController::selectDayAction);

    // The custom row uses captionedRow for its white background and divider. Its own label then
    // spans the full row height.
    TableViewCell* customRow = captionedRow(QString());
    auto* customLabel = new Label(QStringLiteral("自定义"), customRow);
    customLabel->setFont(SPWFormPage::font(15));
    customLabel->setTextColor(SPWFormPage::hintColor());
    customLabel->setGeometry(Margin, 0, 60, int(RowHeights[CustomRow]));
    m_startDateButton = choiceButton(customRow, QString(), QStringLiteral("startDateButton"));
    m_endDateButton = choiceButton(customRow, QString(), QStringLiteral("endDateButton"));
    m_startDateButton->setGeometry(80, 11, 110, ChoiceHeight);
    auto* to = new Label(QStringLiteral("至"), customRow);
    to->setFont(SPWFormPage::font(15));
    to->setTextColor(SPWFormPage::hintColor());
    to->setAlignment(Qt::AlignCenter);
    to->setGeometry(190, 11, 34, ChoiceHeight);
    m_endDateButton->setGeometry(224, 11, 110, ChoiceHeight);
    for (Button* button : {m_startDateButton, m_endDateButton})
        wire(button, &SPWLeaveViewController::selectDateAction);

    TableViewCell* partRow = captionedRow(QStringLiteral("请假时段"));
    m_totalDayButton =
        choiceButton(partRow, QStringLiteral("全天"), QStringLiteral("totalDayButton"));
    m_halfDayButton =
        choiceButton(partRow, QStringLiteral("上午"), QStringLiteral("halfDayButton"));
    m_pmHalfDayButton =
        choiceButton(partRow, QStringLiteral("下午"), QStringLiteral("pmHalfDayButton"));
    // The afternoon button is positioned by refresh, because its x depends on whether the morning
    // button is shown.
    m_totalDayButton->setGeometry(Margin, ChoiceTop, ChoiceWidth, ChoiceHeight);
    m_halfDayButton->setGeometry(Margin + ChoiceWidth + 12, ChoiceTop, ChoiceWidth, ChoiceHeight);
    for (Button* button : {m_totalDayButton, m_halfDayButton, m_pmHalfDayButton})
        wire(button, &SPWLeaveViewController::dayTypeSecltionAction);

    TableViewCell* kindRow = captionedRow(QStringLiteral("请假类型"));
    m_sickLeaveButton =
        choiceButton(kindRow, QStringLiteral("病假"), QStringLiteral("sickLeaveButton"));
    m_errandLeaveButton =
        choiceButton(kindRow, QStringLiteral("事假"), QStringLiteral("errandLeaveButton"));
    m_sickLeaveButton->setGeometry(Margin, ChoiceTop, ChoiceWidth, ChoiceHeight);
    m_errandLeaveButton->setGeometry(Margin + ChoiceWidth + 12, ChoiceTop, ChoiceWidth,
                                     ChoiceHeight);
    for (Button* button : {m_sickLeaveButton, m_errandLeaveButton})
        wire(button, &SPWLeaveViewController::leaveTypeAction);

    auto* feverRow = new TableViewCell;
    ViewGeometry::setBackgroundColor(feverRow, Qt::white);
    m_rows.append(feverRow);
    m_isFeverLabel = new Label(QStringLiteral("是否发烧"), feverRow);
    m_isFeverLabel->setObjectName(QStringLiteral("isFeverLabel"));
    m_isFeverLabel->setFont(SPWFormPage::font(15));
    m_isFeverLabel->setTextColor(SPWFormPage::hintColor());
    // The fever label spans the full row height, and the two choices sit at x 115 and 215.
    m_isFeverLabel->setGeometry(Margin, 0, 80, int(RowHeights[FeverRow]));
    m_isFeverButton =
        feverChoice(feverRow, QStringLiteral("发烧"), QStringLiteral("isFeverButton"));
    m_isnotFeverButton =
        feverChoice(feverRow, QStringLiteral("未发烧"), QStringLiteral("isnotFeverButton"));
    m_isFeverButton->setGeometry(Margin + ChoiceWidth + 12, 9, ChoiceWidth, ChoiceHeight);
    m_isnotFeverButton->setGeometry(Margin + 2 * (ChoiceWidth + 12), 9, ChoiceWidth, ChoiceHeight);
    for (Button* button : {m_isFeverButton, m_isnotFeverButton})
        wire(button, &SPWLeaveViewController::feverAction);

    auto* memoRow = new TableViewCell;
    ViewGeometry::setBackgroundColor(memoRow, SPWPageGrey);
    m_rows.append(memoRow);
    m_memoTextView = new TextView(memoRow);
    m_memoTextView->setObjectName(QStringLiteral("memoTextView"));
    m_memoTextView->setFont(SPWFormPage::font(15));
    m_memoTextView->setGeometry(Margin, 12, width - 2 * Margin, int(RowHeights[MemoRow]) - 12);
    SPWFormPage::styleCard(m_memoTextView);
    // Every edit to the reason is accepted as typed.
    m_memoTextView->setShouldChangeText([](int, int, const QString&) { return true; });

    auto* commitRow = new TableViewCell;
    ViewGeometry::setBackgroundColor(commitRow, SPWPageGrey);
    m_rows.append(commitRow);
    m_commitButton = new SPWBlueButton(commitRow);
    m_commitButton->setObjectName(QStringLiteral("commitButton"));
    m_commitButton->setTitle(QStringLiteral("提交"));
    m_commitButton->setGeometry(Margin, 25, width - 2 * Margin, 44);
    m_commitButton->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->commitAction();
    });

    // Dividers at the bottom of the captioned white rows.
    for (TableViewCell* row : std::as_const(m_rows)) {
        // Only direct children named "divider" are used, which picks out the four rows made by
        // captionedRow. For example, the day row of height 100 gets its divider at y 99.
        if (auto* divider =
                row->findChild<QWidget*>(QStringLiteral("divider"), Qt::FindDirectChildrenOnly))
            divider->setGeometry(Margin, int(RowHeights[m_rows.indexOf(row)]) - 1, width - Margin,
                                 1);
    }
}

void SPWLeaveViewController::viewDidLoad() {
    TableView* table = tableView();
    // Rows are not selectable, so taps reach only the buttons and the reason field.
    table->setAllowsSelection(false);
    buildRows();
    auto* tap = new TapGestureRecognizer([this](TapGestureRecognizer* recognizer) {
        // A tap in the reason keeps editing it; anywhere else ends it.
        const QPoint at = recognizer->location();
        // The reason field's rectangle is mapped into view coordinates so that it can be compared
        // with the tap location.
        const QRect memo(m_memoTextView->mapTo(view(), QPoint(0, 0)), m_memoTextView->size());
        if (!memo.contains(at))
            endEditing();
    });
    // With this as its parent, the recognizer lives as long as the screen.
    tap->setParent(this);
    tap->attach(view());
    configView();
    table->reloadData();
}

void SPWLeaveViewController::configView() {
    const QDateTime now = Clock::now();
    // Both day buttons and both date buttons are titled from one reading of the clock, the same
    // one the state is built from.
    m_todayButton->setTitle(QStringLiteral("今天\n%1").arg(State::dateString(now)));
    m_tomorrowButton->setTitle(QStringLiteral("明天\n%1").arg(State::nextDate(now)));
    m_startDateButton->setTitle(State::dateString(now));
    m_endDateButton->setTitle(State::nextDate(now));
    m_memoTextView->setPlaceholder(QStringLiteral("备注"));
    m_state = std::make_unique<SPWLeaveFormState>(now);
    refresh();
}

void SPWLeaveViewController::refresh() {
    const State& s = *m_state;
    showChoice(m_todayButton, s.day() == State::Day::Today);
    showChoice(m_tomorrowButton, s.day() == State::Day::Tomorrow);
    showChoice(m_totalDayButton, s.part() == State::Part::FullDay);
    showChoice(m_halfDayButton, s.part() == State::Part::Morning);
    showChoice(m_pmHalfDayButton, s.part() == State::Part::Afternoon);
    showChoice(m_sickLeaveButton, s.kind() == State::Kind::Sick);
    showChoice(m_errandLeaveButton, s.kind() == State::Kind::Personal);
    // The fever choices are only enabled or disabled, with no background change. The chosen one
    // shows the checked image of its disabled state.
    m_isFeverButton->setEnabled(s.fever() != State::Fever::Fever);
    m_isnotFeverButton->setEnabled(s.fever() != State::Fever::NoFever);
    showDateButton(m_startDateButton, s.isCustomDate());
    showDateButton(m_endDateButton, s.isCustomDate());

    m_halfDayButton->setHidden(s.isMorningHidden());
    // The x starts one past the full-day button's right edge, which is 102, so 103 plus the
    // margin. A margin of 12 gives 115, the morning button's own x.
    m_pmHalfDayButton->setGeometry(m_totalDayButton->geometry().right() + 1 + s.pmLeftMargin(),
                                   ChoiceTop, ChoiceWidth, ChoiceHeight);
    const bool feverShown = s.isFeverShown();
    m_isFeverLabel->setVisible(feverShown);
    m_isFeverButton->setVisible(feverShown);
    m_isnotFeverButton->setVisible(feverShown);
    // The reload lets heightForRow collapse or restore the fever row.
    tableView()->reloadData();
}

void SPWLeaveViewController::endEditing() {
    if (m_memoTextView)
        m_memoTextView->clearFocus();
}

void SPWLeaveViewController::selectDayAction(Button* sender) {
    endEditing();
    // Any button other than today's counts as tomorrow.
    m_state->selectDay(sender == m_todayButton ? State::Day::Today : State::Day::Tomorrow,
                       Clock::now());
    refresh();
}

void SPWLeaveViewController::dayTypeSecltionAction(Button* sender) {
    endEditing();
    m_state->selectPart(sender == m_totalDayButton  ? State::Part::FullDay
                        : sender == m_halfDayButton ? State::Part::Morning
                                                    : State::Part::Afternoon);
    refresh();
}

void SPWLeaveViewController::leaveTypeAction(Button* sender) {
    endEditing();
    m_state->selectKind(sender == m_sickLeaveButton ? State::Kind::Sick : State::Kind::Personal);
    refresh();
}

void SPWLeaveViewController::feverAction(Button* sender) {
    endEditing();
    m_state->selectFever(sender == m_isFeverButton ? State::Fever::Fever : State::Fever::NoFever);
    refresh();
}

void SPWLeaveViewController::selectDateAction(Button* sender) {
    endEditing();
    const bool start = sender == m_startDateButton;
    // The picker opens at the state's start day, which is worked out from now, or at its end day.
    const QDate first = start ? m_state->startPickerDay(Clock::now()) : m_state->endPickerDay();
    QPointer<SPWLeaveViewController> weakSelf(this);
    DatePickerSheet::show(QStringLiteral("选择一个日期"), first, first, QDate(), view(),
                          [weakSelf, start](const QDate& day) {
                              if (weakSelf)
                                  weakSelf->pickedDay(start, day);
                          });
}

void SPWLeaveViewController::pickedDay(bool start, const QDate& day) {
    if (start)
        m_state->pickStartDay(day);
    else
        m_state->pickEndDay(day);
    // A new start also moves the end to the day after it.
    m_startDateButton->setTitle(State::dateString(m_state->startDate()));
    m_endDateButton->setTitle(State::dateString(m_state->endDate()));
    // A picked day switches both date buttons to the custom look, and refresh redraws the other
    // choices from the state.
    refresh();
}

void SPWLeaveViewController::commitAction() {
    endEditing();
    // The state checks the form, including the child status and the reason. A returned message is
    // shown as a toast and nothing is sent.
    if (const auto failure = m_state->commit(m_childStatus, m_memoTextView->text(), Clock::now())) {
        spw_showToastMessage(*failure, this);
        return;
    }
    askLeave();
}

void SPWLeaveViewController::askLeave() {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    auto handler = std::make_shared<SPWAskLeaveHandler>();
    handler->setIsFever(m_state->isFever());
    handler->setType(m_state->type());
    // With no logged-in user, both ids are sent as missing.
    handler->setupAskLeave(user ? user->uid() : std::nullopt,
                           user ? user->nowChildID() : std::nullopt, m_state->startDate(),
                           m_state->endDate(), m_memoTextView->text());
    // The period as it was sent, for the failure toast.
    const QString period = State::Time(m_state->startDate(), m_state->endDate());
    QPointer<SPWLeaveViewController> weakSelf(this);
    spw_send(this, handler,
             {.success =
                  [weakSelf](const QVariant&) {
                      if (weakSelf)
                          weakSelf->ShowLeaveSucceed();
                  },
              .failure =
                  [weakSelf, period](const Error& error) {
                      // The toast puts the period text, as it was when sent, in front of the
                      // server's message.
                      if (weakSelf)
                          spw_showToastMessage(period + error.localizedDescription(), weakSelf);
                  },
              .showsProgress = true});
}

void SPWLeaveViewController::ShowLeaveSucceed() {
    auto* alert =
        new AlertView(QStringLiteral("提示"), QStringLiteral("请假成功"), QStringLiteral("知道了"));
    QPointer<SPWLeaveViewController> weakSelf(this);
    // The screen closes only after the alert is dismissed, and only if it is still inside a
    // navigation controller.
    alert->setCallback([weakSelf](int) {
        if (weakSelf && weakSelf->navigationController())
            weakSelf->navigationController()->popViewController(true);
    });
    alert->show();
}

int SPWLeaveViewController::numberOfRows(TableView*, int) {
    // There are no rows until buildRows has run.
    return int(m_rows.size());
}

TableViewCell* SPWLeaveViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    // An index outside m_rows yields a null cell.
    return m_rows.value(indexPath.row);
}

qreal SPWLeaveViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    // The fever row has zero height while the state hides it, and also before the state exists.
    if (indexPath.row == FeverRow && (!m_state || !m_state->isFeverShown()))
        return 0;
    // The index is clamped to the last row, so an out-of-range index gets that row's height
    // instead of reading past the table.
    return RowHeights[qBound(0, indexPath.row, RowCount - 1)];
}
