/*
 * Builds the teacher's centre on the shared centre screen: viewDidLoad wires the join-school
 * button and adds the class and settings sections, and each appearance redraws the header from the
 * logged-in user. A tap on a class row passes three gates in order (a graduated class, then
 * refusal's text, then open), so open only ever sees a row the teacher may use. refusal, open and
 * the header all read the same session user, and fall back to a default-built record when nobody
 * is logged in.
 */
#include "account/SPWTeacherCenterViewController.h"

#include "account/SPWEditInfoViewController.h"
#include "account/SPWInviteCodeViewController.h"
#include "account/SPWSettingsViewController.h"
#include "account/SPWTeacherInputInviteCodeViewController.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewGeometry.h"
#include "school/SPWBusScheduleViewController.h"
#include "school/SPWClassScheduleViewController.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWProgressHUD.h"

#include <QFontMetrics>
#include <QPointer>

namespace {
QString noSchool() {
    return QStringLiteral("您还未关联幼儿园");
}

// "0" is the server's word for none; a value that never came means the same.
bool isNone(const OptionalString& id) {
    return !id || id->isEmpty() || *id == QLatin1String("0");
}

std::shared_ptr<SPWUserInfo> currentUser() {
    std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // With nobody logged in a default-built record is returned instead, so every caller can
    // dereference the result.
    return user ? user : std::make_shared<SPWUserInfo>();
}
} // namespace

SPWTeacherCenterViewController::SPWTeacherCenterViewController(QObject* parent)
    : SPWCenterViewController(QStringLiteral("关联幼儿园"), parent) {
}

std::optional<QString> SPWTeacherCenterViewController::refusal(int row, const SPWUserInfo& user) {
    // A missing audit status is passed on as an empty string before boolValue decides whether the
    // teacher is approved.
    const bool approved = Values::boolValue(user.auditStatus().value_or(QString()));
    switch (row) {
    case InviteRow:
        // Inviting needs both approval and a class; without a class the no-school text wins, e.g.
        // an approved teacher whose class ID is "0" gets noSchool, not the waiting text.
        if (approved && !isNone(user.classID()))
            return std::nullopt;
        return isNone(user.classID()) ? noSchool()
                                      : QStringLiteral("园长正在审核您的信息，暂时还不能邀请家长");
    case BusRow:
        // Bus and timetable check the school before approval, so an unapproved teacher without a
        // school is told to join one first.
        if (isNone(user.schoolID()))
            return noSchool();
        if (!approved)
            return QStringLiteral("园长正在审核您的信息，暂时无法查看班车信息。");
        return std::nullopt;
    case TimetableRow:
        if (isNone(user.schoolID()))
            return noSchool();
        if (!approved)
            return QStringLiteral("园长正在审核您的信息，暂时无法查看课程信息。");
        return std::nullopt;
    // Rows outside the class entries are never refused.
    default:
        return std::nullopt;
    }
}

void SPWTeacherCenterViewController::viewDidLoad() {
    SPWCenterViewController::viewDidLoad();
    // The button holds only a weak pointer, so a tap arriving after the screen is gone does
    // nothing.
    QPointer<SPWTeacherCenterViewController> weakSelf(this);
    bindSchoolButton()->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->bindSchollAction();
    });
    // The order here must match ClassRow, because refusal and open switch on the row index.
    addSection({
        makeEntry("inviteRow", QStringLiteral("center-invite"), QStringLiteral("邀请家长")),
        makeEntry("busRow", QStringLiteral("center-bus"), QStringLiteral("校车信息")),
        makeEntry("timetableRow", QStringLiteral("center-timetable"), QStringLiteral("课程表"),
                  false),
    });
    addSection({makeEntry("settingsRow", QStringLiteral("center-settings"), QStringLiteral("设置"),
                          false)});
}

void SPWTeacherCenterViewController::viewWillAppear(bool animated) {
    SPWCenterViewController::viewWillAppear(animated);
    // Redrawn on every appearance, so a school joined or an approval granted on a pushed screen
    // shows on the way back.
    updatevView();
}

void SPWTeacherCenterViewController::updatevView() {
    const std::shared_ptr<SPWUserInfo> user = currentUser();
    headIcon()->loadAvatar(user->headIcon() ? user->headIcon()->toString() : QString());
    nameLabel()->setText(user->name().value_or(QString()));

    Label* line = schoolNameLabel();
    const bool joined = !isNone(user->schoolID());
    // Exactly one of the join button and the school line is visible.
    bindSchoolButton()->setVisible(!joined);
    line->setVisible(joined);
    // The badge is made once and then only shown or hidden, so coming back never stacks a
    // second one on the first.
    const bool awaiting = joined && user->auditStatus() == QStringLiteral("0");
    // The badge may not exist yet; it is created further down the first time a waiting teacher is
    // shown.
    if (m_auditBadge)
        m_auditBadge->setVisible(awaiting);
    const int width = int(ScreenMetrics::size().width());
    // The left edge is reset each time, undoing the shift a waiting state made on an earlier
    // appearance.
    ViewGeometry::setLeft(line, 10);
    // Without a school the line stays hidden and keeps whatever text it had.
    if (!joined)
        return;
    const QString text =
        QStringLiteral("%1 | %2 | %3")
            .arg(user->schoolName().value_or(QString()), user->className().value_or(QString()),
                 user->job().value_or(QString()));
    if (!awaiting) {
        line->setText(text);
        return;
    }
    // Two trailing spaces leave room before the badge, and the width is measured on the padded
    // text.
    line->setText(text + QStringLiteral("  "));
    const qreal measured = QFontMetricsF(line->font()).horizontalAdvance(line->text());
    if (!m_auditBadge) {
        m_auditBadge = new Label(QStringLiteral("审核中"), line->parentWidget());
        m_auditBadge->setObjectName(QStringLiteral("auditBadge"));
        m_auditBadge->setFont(SPWFormPage::font(13));
        m_auditBadge->setTextColor(Qt::white);
        m_auditBadge->setAlignment(Qt::AlignCenter);
        ViewGeometry::setBorder(m_auditBadge, 0.5, Qt::white);
        ViewGeometry::setCornerRadius(m_auditBadge, 4);
    }
    // The line moves left to make room; the badge follows its end.
    ViewGeometry::setLeft(line, 10 - 40);
    // The badge's left edge is half the text width past the screen's centre, less 25; e.g. a
    // 375-wide screen and 200 of text give x = 100 + 187.5 − 25 = 262.5 for a 50 by 14 box.
    ViewGeometry::setFrame(m_auditBadge, QRectF(measured / 2 + width / 2.0 - 25, 0, 50, 14));
    ViewGeometry::setCenterY(m_auditBadge, ViewGeometry::centerY(line));
    m_auditBadge->show();
    // Raised so the badge sits above the line it overlaps.
    m_auditBadge->raise();
}

void SPWTeacherCenterViewController::Edit() {
    pushScreen(Storyboard::make<SPWEditInfoViewController>());
}

void SPWTeacherCenterViewController::bindSchollAction() {
    pushScreen(Storyboard::make<SPWTeacherInputInviteCodeViewController>());
}

void SPWTeacherCenterViewController::didSelectRow(TableView* table, const IndexPath& indexPath) {
    // Deselected at once so the row never stays highlighted after the push or the toast.
    table->deselectRow(indexPath, false);
    // Settings opens for every teacher, before the graduation check.
    if (indexPath.section == SettingsSection) {
        pushScreen(Storyboard::make<SPWSettingsViewController>());
        return;
    }
    // Taps in the profile section do nothing here.
    if (indexPath.section != ClassSection)
        return;
    // A graduated class blocks every class entry, whatever refusal would answer.
    if (m_propClassIsGraduation) {
        (new AlertView(QStringLiteral("提示"), QStringLiteral("您所在的班级已毕业"),
                       QStringLiteral("知道了")))
            ->show();
        return;
    }
    // refusal gets a fresh read of the session user, not the one the header was drawn from.
    if (const std::optional<QString> refused = refusal(indexPath.row, *currentUser())) {
        spw_showToastMessage(*refused, this);
        return;
    }
    open(indexPath.row);
}

void SPWTeacherCenterViewController::open(int row) {
    const std::shared_ptr<SPWUserInfo> user = currentUser();
    switch (row) {
    case InviteRow:
        pushScreen(Storyboard::make<SPWInviteCodeViewController>());
        break;
    case BusRow: {
        // The bus screen is built directly rather than from the storyboard.
        auto* bus = new SPWBusScheduleViewController;
        bus->setSchoolID(user->schoolID());
        pushScreen(bus);
        break;
    }
    case TimetableRow: {
        auto* timetable = Storyboard::make<SPWClassScheduleViewController>();
        // The class ID is set only when the storyboard produced a screen.
        if (timetable)
            timetable->setClassId(user->classID());
        pushScreen(timetable);
        break;
    }
    default:
        break;
    }
}
