/*
 * Shows one teacher's record and lets a director approve, reject or remove that teacher.
 * viewDidLoad builds five fixed cells and the audit button once, then fetches the record; until
 * the fetch fills m_teacherInfo the table has no rows. The record's auditStatus sets m_isAudit,
 * which picks both the director's visible control (the audit button while unapproved, the bar item
 * after) and the sheet auditAction opens. A state change either leaves the screen or, after an
 * approval, swaps the controls in place.
 */
#include "account/SPWTeacherInfoViewController.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWGetTeacherInfoHandler.h"
#include "models/handlers/SPWUpdateTeacherStateHandler.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

namespace {
constexpr int Margin = 15;
// Heights by row index: the header, the three field rows, then the counts row; heightForRow clamps
// into RowCount, so this must hold at least RowCount entries in the order viewDidLoad appends
// cells.
const qreal RowHeights[] = {96, 52, 52, 52, 84};

template <class W>
W* passThrough(W* widget) {
    // The row takes the tap, whatever part of it the finger lands on.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

Label* makeLabel(QWidget* parent, const char* name, int pixels, const QColor& color,
                 bool bold = false) {
    auto* label = passThrough(new Label(parent));
    label->setObjectName(QLatin1String(name));
    label->setFont(SPWFormPage::font(pixels, bold));
    label->setTextColor(color);
    return label;
}

TableViewCell* whiteCell(QWidget* parent) {
    auto* cell = new TableViewCell(TableViewCell::Style::Default, QString(), parent);
    cell->hide();
    ViewGeometry::setBackgroundColor(cell, Qt::white);
    return cell;
}

// A titled row with its value on the right half.
TableViewCell* fieldRow(const QString& title, Label*& value, const char* name, QWidget* parent) {
    const int width = int(ScreenMetrics::size().width());
    TableViewCell* cell = whiteCell(parent);
    Label* titleLabel = makeLabel(cell, "", 15, SPWFormPage::hintColor());
    titleLabel->setText(title);
    titleLabel->setGeometry(Margin, 0, 80, 52);
    value = makeLabel(cell, name, 15, SPWFormPage::textColor());
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The title takes 80 after the margin and the value the rest less both margins; e.g. on a
    // 375-wide screen the value starts at 95 and is 375 − 30 − 80 = 265 wide.
    value->setGeometry(Margin + 80, 0, width - 2 * Margin - 80, 52);
    auto* line = passThrough(new QWidget(cell));
    ViewGeometry::setBackgroundColor(line, SPWDividerGrey);
    // A 1-high divider on the row's last line (y 51 of 52), from the margin to the right edge.
    ViewGeometry::setFrame(line, QRectF(Margin, 51, width - Margin, 1));
    return cell;
}

// A count with its caption below, over half the row.
void countColumn(QWidget* cell, qreal left, qreal width, const QString& caption, Label*& value,
                 const char* name) {
    value = makeLabel(cell, name, 22, SPWMainColor, true);
    value->setAlignment(Qt::AlignCenter);
    // Value at 14 to 44 and caption at 46 to 66 fit inside the 84-high counts row.
    ViewGeometry::setFrame(value, QRectF(left, 14, width, 30));
    Label* captionLabel = makeLabel(cell, "", 13, SPWFormPage::hintColor());
    captionLabel->setText(caption);
    captionLabel->setAlignment(Qt::AlignCenter);
    ViewGeometry::setFrame(captionLabel, QRectF(left, 46, width, 20));
}

QString text(const QJsonValue& value) {
    // Only strings and numbers are shown; null, missing, arrays and objects become empty text.
    return value.isString() || value.isDouble() ? Values::describe(value) : QString();
}
} // namespace

SPWTeacherInfoViewController::SPWTeacherInfoViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("老师信息"));
}

bool SPWTeacherInfoViewController::viewerIsDirector() {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // Identity "0" marks a director; with nobody logged in the viewer is not one.
    return user && user->identity() == QStringLiteral("0");
}

void SPWTeacherInfoViewController::viewDidLoad() {
    TableView* table = tableView();
    QWidget* content = table->contentView();
    const int width = int(ScreenMetrics::size().width());

    TableViewCell* head = whiteCell(content);
    m_headImage = SPWHeadButton::stillAvatar(head);
    m_headImage->setObjectName(QStringLiteral("headImage"));
    m_headImage->setGeometry(Margin, 16, 64, 64);
    m_nameLabel = makeLabel(head, "nameLabel", 18, SPWFormPage::textColor(), true);
    // The name fills what is left after the 64 avatar and a 14 gap: width − 30 − 78.
    m_nameLabel->setGeometry(Margin + 64 + 14, 16, width - 2 * Margin - 78, 64);
    // Append order is the row order (header, phone, class, job, counts), so RowHeights and the
    // PhoneRow checked in didSelectRow must follow it.
    m_cells.append(head);
    TableViewCell* phone = fieldRow(QStringLiteral("电话"), m_phoneLabel, "phoneLabel", content);
    m_phoneLabel->setTextColor(SPWMainColor);
    m_cells.append(phone);
    m_cells.append(fieldRow(QStringLiteral("班级"), m_classLabel, "classLabel", content));
    m_cells.append(fieldRow(QStringLiteral("职务"), m_jobTitleLabel, "jobTitleLabel", content));
    TableViewCell* counts = whiteCell(content);
    countColumn(counts, 0, width / 2.0, QStringLiteral("生活记录"), m_lifeRecordCountLabel,
                "lifeRecordCountLabel");
    countColumn(counts, width / 2.0, width / 2.0, QStringLiteral("成长记录"),
                m_growRecordCountLabel, "growRecordCountLabel");
    auto* divider = passThrough(new QWidget(counts));
    ViewGeometry::setBackgroundColor(divider, SPWDividerGrey);
    // A 1-wide divider on the centre line between the two counts, from 20 to 64.
    ViewGeometry::setFrame(divider, QRectF(width / 2.0, 20, 1, 44));
    m_cells.append(counts);

    auto* footer = new QWidget;
    footer->resize(width, 100);
    m_auditButton = new SPWBlueButton(footer);
    m_auditButton->setObjectName(QStringLiteral("auditButton"));
    m_auditButton->setTitle(QStringLiteral("审核"));
    m_auditButton->setGeometry(Margin, 32, width - 2 * Margin, 44);
    QPointer<SPWTeacherInfoViewController> weakSelf(this);
    m_auditButton->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->auditAction();
    });
    // A teacher still waiting, as the director's class page says, can be decided on at once.
    m_auditButton->setVisible(viewerIsDirector() && m_propIsAudio);
    table->setTableFooterView(footer);

    // configView runs before the fetch is sent, so m_deleteBtn exists by the time the reply's
    // showDirectorControls may put it on the bar.
    configView();
    getTeacherInfo();
}

void SPWTeacherInfoViewController::configView() {
    // For other viewers the bar item is never made; showDirectorControls gives them nullptr in any
    // case.
    if (!viewerIsDirector())
        return;
    QPointer<SPWTeacherInfoViewController> weakSelf(this);
    m_deleteBtn = BarButtonItem::withImage(
        ImageLibrary::pixmap(QStringLiteral("xiaopengyouxiangqing-point")),
        [weakSelf] {
            if (weakSelf)
                weakSelf->auditAction();
        },
        this);
    // Shown once the record says the teacher is approved: before that nobody knows whether
    // the sheet should offer the decision or the removal.
}

void SPWTeacherInfoViewController::getTeacherInfo() {
    auto handler = std::make_shared<SPWGetTeacherInfoHandler>();
    handler->setupGetTeacherInfoWithTeacherID(m_teacherId);
    QPointer<SPWTeacherInfoViewController> weakSelf(this);
    spw_send(this, handler, {.success = [weakSelf](const QVariant& result) {
                 if (!weakSelf)
                     return;
                 weakSelf->m_teacherInfo =
                     resultAs<QJsonObject>(result, std::nullopt).value_or(QJsonObject());
                 // m_isAudit means approved, read from the record's auditStatus.
                 weakSelf->m_isAudit = Values::truthValue(
                     weakSelf->m_teacherInfo.value(QStringLiteral("auditStatus")));
                 weakSelf->updateView();
                 // The reload comes after updateView, so the rows appear with their labels already
                 // filled.
                 weakSelf->tableView()->reloadData();
             }});
}

void SPWTeacherInfoViewController::updateView() {
    const QJsonValue headIcon = m_teacherInfo.value(QStringLiteral("headIcon"));
    const QString address = headIcon.toString();
    // The avatar loads only for a non-empty string address other than "(null)"; otherwise the
    // previous image stays.
    if (headIcon.isString() && !address.isEmpty() && address != QLatin1String("(null)"))
        m_headImage->loadAvatar(address);
    m_nameLabel->setText(text(m_teacherInfo.value(QStringLiteral("name"))));
    m_phoneLabel->setText(text(m_teacherInfo.value(QStringLiteral("telephone"))));
    // A missing class yields an empty object, hence an empty class name rather than a failure.
    m_classLabel->setText(text(m_teacherInfo.value(QStringLiteral("class"))
                                   .toObject()
                                   .value(QStringLiteral("className"))));
    m_jobTitleLabel->setText(text(m_teacherInfo.value(QStringLiteral("job"))));
    const auto count = [this](const char* key) {
        const QString value = text(m_teacherInfo.value(QLatin1String(key)));
        // An absent or unusable count shows "0" rather than a blank.
        return value.isEmpty() ? QStringLiteral("0") : value;
    };
    m_lifeRecordCountLabel->setText(count("lifeRecordCount"));
    m_growRecordCountLabel->setText(count("growRecordCount"));
    showDirectorControls();
}

void SPWTeacherInfoViewController::showDirectorControls() {
    const bool director = viewerIsDirector();
    // A director sees exactly one control: the audit button before approval, the bar item after;
    // others see neither.
    m_auditButton->setVisible(director && !m_isAudit);
    navigationItem()->setRightBarButtonItem(director && m_isAudit ? m_deleteBtn : nullptr);
}

void SPWTeacherInfoViewController::auditAction() {
    // Only a director decides; the server checks it again.
    if (!viewerIsDirector())
        return;
    QPointer<SPWTeacherInfoViewController> weakSelf(this);
    ActionSheet* sheet = nullptr;
    if (m_isAudit) {
        sheet =
            new ActionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("删除")});
        sheet->setCallback([weakSelf, sheet](int index) {
            // Any choice other than cancel removes; the sheet pointer is captured to read its own
            // cancel index.
            if (weakSelf && index != sheet->cancelButtonIndex())
                weakSelf->updateTeacherState(Remove);
        });
    } else {
        sheet = new ActionSheet(QStringLiteral("审核"), QStringLiteral("取消"), QString(),
                                {QStringLiteral("通过"), QStringLiteral("不通过")});
        sheet->setCallback([weakSelf](int index) {
            // Index 0 approves and 1 rejects; higher indices are ignored.
            if (!weakSelf || index > 1)
                return;
            weakSelf->updateTeacherState(index == 0 ? Approve : Reject);
        });
    }
    // On the screen's own view, so it goes with the screen.
    sheet->show(view());
}

void SPWTeacherInfoViewController::updateTeacherState(qint64 state) {
    auto handler = std::make_shared<SPWUpdateTeacherStateHandler>();
    // The request carries the director's uid, the teacher's ID and the chosen state.
    handler->setupAgreeTeacher(SPWSession::sharedInstance()->uid(), m_teacherId, state);
    // Captured now, so the reply is judged by which sheet was offered, not by m_isAudit at reply
    // time.
    const bool wasApproved = m_isAudit;
    QPointer<SPWTeacherInfoViewController> weakSelf(this);
    spw_send(this, handler, {.success = [weakSelf, state, wasApproved](const QVariant&) {
                 if (!weakSelf)
                     return;
                 // A removal or a rejection leaves the teacher's page, when there is a navigation
                 // controller to pop.
                 if (wasApproved || state == Reject) {
                     if (NavigationController* navigation = weakSelf->navigationController())
                         navigation->popViewController(true);
                     return;
                 }
                 // An approval keeps the screen and swaps the audit button for the bar item.
                 weakSelf->m_isAudit = true;
                 weakSelf->showDirectorControls();
             }});
}

int SPWTeacherInfoViewController::numberOfRows(TableView*, int) {
    // No rows until a non-empty record has arrived.
    return m_teacherInfo.isEmpty() ? 0 : RowCount;
}

TableViewCell* SPWTeacherInfoViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    // QList::value gives nullptr for an index past the built cells.
    return m_cells.value(indexPath.row);
}

qreal SPWTeacherInfoViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    // The row is clamped into 0..RowCount − 1, so an out-of-range row takes the nearest end's
    // height.
    return RowHeights[qBound(0, indexPath.row, RowCount - 1)];
}

void SPWTeacherInfoViewController::didSelectRow(TableView* table, const IndexPath& indexPath) {
    table->deselectRow(indexPath, false);
    // Only the phone row acts: it calls the record's telephone.
    if (indexPath.row == PhoneRow)
        SPWTools::makePhoneCall(m_teacherInfo.value(QStringLiteral("telephone")).toString());
}
