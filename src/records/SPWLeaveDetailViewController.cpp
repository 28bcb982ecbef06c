/*
 * Shows one leave in four fixed rows built once in viewDidLoad: child and parent, dates and kind,
 * the reason, then the parent's post with either the teacher's read state or an acknowledgement
 * button. The rows are plain cells owned here and handed to the table without reuse, and the table
 * shows none until the leave arrives. getLeaveInfo fills m_leaveInfo and updateView writes every
 * label and reloads. knowAction marks the leave read on the server, then redraws from the local
 * copy.
 */
#include "records/SPWLeaveDetailViewController.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "common/SPWTools.h"
#include "models/SPWLeaveInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWGetLeaveInfoHandler.h"
#include "models/handlers/SPWReadLeaveHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "records/SPWLeavePresentation.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWCellLabel.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

namespace {
constexpr int Margin = 15;

Label* caption(QWidget* parent, const QString& text, const QRect& frame) {
    Label* label = spw_makeCellLabel(parent, 14, SPWGreyText);
    label->setText(text);
    label->setGeometry(frame);
    return label;
}

SPWHeadButton* makeAvatar(QWidget* parent, const QRect& frame) {
    auto* avatar = new SPWHeadButton(parent);
    avatar->setGeometry(frame);
    // A picture only: the detail offers no photo choice.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatar->setImage(ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
    return avatar;
}

void loadAvatar(SPWHeadButton* avatar, const OptionalString& address) {
    const QPixmap placeholder = ImageLibrary::pixmap(QString(SPWAvatarPlaceholder));
    // An address that SPWLeavePresentation finds unusable stops any load in progress and shows the
    // placeholder; a usable one loads with the placeholder shown until the picture comes.
    if (!SPWLeavePresentation::isUsableText(address)) {
        avatar->cancelImageLoad();
        avatar->setImage(placeholder);
        return;
    }
    avatar->setImageUrl(QUrl(*address), Button::State::Normal, placeholder);
}

// A strip filled with one colour, used for row separators and the grey band.
QWidget* line(QWidget* parent, const QRect& frame, const QColor& color = SPWLineGrey) {
    auto* view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setGeometry(frame);
    return view;
}
} // namespace

SPWLeaveDetailViewController::SPWLeaveDetailViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("请假详情"));
}

void SPWLeaveDetailViewController::viewDidLoad() {
    tableView()->setTableFooterView(new QWidget);
    // The rows exist before any data, but numberOfRows stays 0 until m_leaveInfo is set, so the
    // empty cells never show.
    for (int index = 0; index < 4; ++index)
        m_rows.append(makeRow(index));
    getLeaveInfo();
}

TableViewCell* SPWLeaveDetailViewController::makeRow(int index) {
    // Parented to the table's content view and hidden; the table places and shows it through
    // cellForRow and never dequeues it.
    auto* cell =
        new TableViewCell(TableViewCell::Style::Default, QString(), tableView()->contentView());
    cell->setObjectName(QStringLiteral("leaveDetailRow%1").arg(index));
    cell->setAutoFillBackground(true);
    QPalette white = cell->palette();
    white.setColor(QPalette::Window, Qt::white);
    cell->setPalette(white);
    cell->hide();
    // Frames use the screen width once, at creation. Each separator sits on its row's last point
    // (74 in a 75-high row, 99 in a 100-high one), matching heightForRow.
    const int width = int(ScreenMetrics::width());
    switch (index) {
    case 0:
        m_headIcon = makeAvatar(cell, QRect(Margin, 12, 50, 50));
        m_nameLabel = spw_makeCellLabel(cell, 17, SPWDarkText, true);
        m_nameLabel->setGeometry(77, 14, width - 77 - Margin, 24);
        caption(cell, QStringLiteral("家长"), QRect(77, 42, 32, 20));
        m_parentLabel = spw_makeCellLabel(cell, 14, SPWDarkText);
        m_parentLabel->setGeometry(111, 42, width - 111 - Margin, 20);
        line(cell, QRect(0, 74, width, 1));
        break;
    case 1:
        caption(cell, QStringLiteral("请假日期"), QRect(Margin, 10, 80, 22));
        caption(cell, QStringLiteral("请假时长"), QRect(Margin, 39, 80, 22));
        caption(cell, QStringLiteral("请假类型"), QRect(Margin, 68, 80, 22));
        m_timeLabel = spw_makeCellLabel(cell, 15, SPWDarkText);
        m_timeLabel->setGeometry(100, 10, width - 100 - Margin, 22);
        m_leaveTimeLabel = spw_makeCellLabel(cell, 15, SPWDarkText);
        m_leaveTimeLabel->setGeometry(100, 39, width - 100 - Margin, 22);
        m_reasonLabel = spw_makeCellLabel(cell, 15, SPWDarkText);
        m_reasonLabel->setGeometry(100, 68, width - 100 - Margin, 22);
        line(cell, QRect(0, 99, width, 1));
        break;
    case 2:
        caption(cell, QStringLiteral("请假原因"), QRect(Margin, 12, 120, 22));
        m_memoLabel = spw_makeCellLabel(cell, 15, SPWDarkText);
        m_memoLabel->setNumberOfLines(0);
        m_memoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The reason label starts 20 high; updateView resizes it to its text, and m_memoHeight
        // carries that height to row 2.
        m_memoLabel->setGeometry(10, 40, width - 20, 20);
        break;
    default: {
        // The people below are set off from the leave above.
        line(cell, QRect(0, 0, width, 10), SPWPageGrey);
        m_parentHeadIcon = makeAvatar(cell, QRect(Margin, 22, 36, 36));
        m_parentNamelLabel = spw_makeCellLabel(cell, 15, SPWDarkText);
        m_parentNamelLabel->setGeometry(61, 21, width - 61 - Margin, 20);
        m_parentCreateTimeLabel = spw_makeCellLabel(cell, 12, SPWGreyText);
        m_parentCreateTimeLabel->setGeometry(61, 42, width - 61 - Margin, 16);
        line(cell, QRect(Margin, 68, width - 2 * Margin, 1));

        m_teacheStatusView = new QWidget(cell);
        m_teacheStatusView->setObjectName(QStringLiteral("teacheStatusView"));
        // The status view and the button below share y 69 to 124 of the 124-high row; updateView
        // shows exactly one of them.
        m_teacheStatusView->setGeometry(0, 69, width, 55);
        m_teacherNameLabel = spw_makeCellLabel(m_teacheStatusView, 15, SPWMainColor, true);
        m_teacherNameLabel->setGeometry(Margin, 8, 120, 20);
        m_teacherReadTimeLabel = spw_makeCellLabel(m_teacheStatusView, 12, SPWGreyText);
        m_teacherReadTimeLabel->setGeometry(Margin, 30, width - 2 * Margin, 16);

        m_knowButton = new SPWBlueButton(cell);
        m_knowButton->setObjectName(QStringLiteral("knowButton"));
        m_knowButton->setTitle(QStringLiteral("知道了"));
        m_knowButton->setGeometry(Margin, 77, width - 2 * Margin, 38);
        m_knowButton->addTouchUpInside([this] { knowAction(); });
        // Only a teacher's unread leave shows it (updateView).
        m_knowButton->hide();
        break;
    }
    }
    return cell;
}

int SPWLeaveDetailViewController::numberOfRows(TableView*, int) {
    // No rows until the leave has arrived, then all four.
    return m_leaveInfo ? int(m_rows.size()) : 0;
}

TableViewCell* SPWLeaveDetailViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    // m_rows.value gives nullptr for a row beyond the four.
    return m_rows.value(indexPath.row);
}

qreal SPWLeaveDetailViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    switch (indexPath.row) {
    case 0:
        return 75;
    case 1:
        return 100;
    case 2:
        // The reason starts at y 40 with 14 below it, so a 60-high text gives a 114-high row.
        return m_memoHeight + 54;
    default:
        return 124;
    }
}

void SPWLeaveDetailViewController::getLeaveInfo() {
    auto handler = std::make_shared<SPWGetLeaveInfoHandler>();
    handler->setupGetLeaveInfo(m_leaveId);
    spw_send(this, handler,
             {.expects = spw_reads<std::shared_ptr<SPWLeaveInfo>>(),
              .success = [this](const QVariant& result) {
                  // This callback is the only place the leave is set; without it the table keeps
                  // no rows.
                  m_leaveInfo = *resultAs<std::shared_ptr<SPWLeaveInfo>>(result, std::nullopt);
                  updateView();
              }});
}

void SPWLeaveDetailViewController::updateView() {
    if (!m_leaveInfo)
        return;
    const SPWLeaveInfo& leave = *m_leaveInfo;
    loadAvatar(m_headIcon, leave.childHeadIcon());
    m_nameLabel->setText(leave.childName().value_or(QString()));
    m_parentLabel->setText(leave.parentName().value_or(QString()));
    m_timeLabel->setText(
        leave.startDate() ? SPWTools::dateString(*leave.startDate(), QStringLiteral("yyyy.MM.dd"))
                          : QString());
    m_leaveTimeLabel->setText(SPWLeavePresentation::length(leave));
    m_reasonLabel->setText(SPWLeavePresentation::kindWithFever(leave));
    m_memoLabel->setText(SPWLeavePresentation::reason(leave));
    // The reason is measured at the width it is laid out with (screen width − 20) so row 2's
    // height fits it; the reloadData at the end makes the table read the new height.
    const int memoWidth = int(ScreenMetrics::width()) - 20;
    m_memoHeight = m_memoLabel->heightForWidth(memoWidth);
    m_memoLabel->resize(memoWidth, int(m_memoHeight));
    loadAvatar(m_parentHeadIcon, leave.parentHeadIcon());
    m_parentNamelLabel->setText(leave.parentName().value_or(QString()));
    m_parentCreateTimeLabel->setText(
        leave.createDate()
            ? SPWTools::dateString(*leave.createDate(), QStringLiteral("yyyy.MM.dd HH:mm"))
            : QString());

    const bool read = SPWLeavePresentation::isRead(leave);
    m_teacherNameLabel->setText(SPWLeavePresentation::readState(leave));
    m_teacherNameLabel->setTextColor(read ? SPWMainColor : SPWUnreadOrange);
    // The read time is written only for a read leave that has a date; otherwise the label keeps
    // what it had.
    if (read && leave.readDate())
        m_teacherReadTimeLabel->setText(
            SPWTools::dateString(*leave.readDate(), QStringLiteral("yyyy.MM.dd HH:mm")));

    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // Whether to offer acknowledgement depends on the user's identity and the leave; with nobody
    // logged in, no identity is passed.
    const bool acknowledges =
        SPWLeavePresentation::offersAcknowledgement(user ? user->identity() : std::nullopt, leave);
    m_knowButton->setVisible(acknowledges);
    m_teacheStatusView->setVisible(!acknowledges);
    tableView()->reloadData();
}

void SPWLeaveDetailViewController::knowAction() {
    // m_acknowledging blocks a second request while one is out; answered clears it once the reply
    // comes.
    if (!m_leaveInfo || m_acknowledging)
        return;
    auto handler = std::make_shared<SPWReadLeaveHandler>();
    handler->setupReadLeave(SPWSession::sharedInstance()->uid(), m_leaveInfo->leaveID());
    m_acknowledging = true;
    spw_send(this, handler,
             {.answered = [this] { m_acknowledging = false; },
              .success =
                  [this](const QVariant&) {
                      // The leave is not fetched again: the local copy is marked read as of now,
                      // and updateView redraws from it, choosing between the button and the status
                      // anew.
                      m_leaveInfo->setIsRead(QStringLiteral("1"));
                      m_leaveInfo->setReadDate(Clock::now());
                      updateView();
                  },
              .leavesWhenRemovedFromClass = true});
}

void SPWLeaveDetailViewController::pushDetail(ViewController& from, const OptionalString& leaveId) {
    auto* detail = Storyboard::make<SPWLeaveDetailViewController>();
    // If the storyboard gives no screen, nothing is pushed.
    if (!detail)
        return;
    // The id is set before the push because viewDidLoad requests the leave with it.
    detail->setLeaveId(leaveId);
    from.pushScreen(detail);
}
