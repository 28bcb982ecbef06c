/*
 * Shows a child's most recent leave as one line of text beside a fixed caption, with an arrow at
 * the right edge and a rule along the bottom. leaveText builds the string, updateCellWidhData puts
 * it in the detail label, and resizeEvent places all four parts by the row's width at the fixed
 * height.
 */
#include "family/SPWChildLeaveCell.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "models/SPWLeaveInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWCellLabel.h"

SPWChildLeaveCell::SPWChildLeaveCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    ViewGeometry::setBackgroundColor(this, Qt::white);
    m_caption = spw_makeCellLabel(this, 15, SPWDarkText);
    m_caption->setText(QStringLiteral("最近请假"));
    m_leaveDetailLabel = spw_makeCellLabel(this, 14, SPWGreyText);
    m_leaveDetailLabel->setObjectName(QStringLiteral("leaveDetailLabel"));
    m_leaveDetailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_arrow = new ImageView(this);
    const QPixmap arrow = ImageLibrary::pixmap(QStringLiteral("jzhshy-chakanquanbu"), {13, 20});
    m_arrow->setImage(Image(arrow.toImage(), arrow.devicePixelRatio()));
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_line = new QWidget(this);
    ViewGeometry::setBackgroundColor(m_line, SPWLineGrey);
    // Starts with the no-leave text, so the label is never blank before data arrives.
    updateCellWidhData(nullptr);
}

QString SPWChildLeaveCell::leaveText(const SPWLeaveInfo* leave) {
    if (!leave)
        return QStringLiteral("小朋友最近没有请假");
    // Each part is dropped on its own: no start date gives no "MM.dd" prefix, and the day count
    // needs both dates, so a leave with only a start date reads as date plus type.
    const QString start = leave->startDate()
                              ? SPWTools::dateString(*leave->startDate(), QStringLiteral("MM.dd"))
                              : QString();
    const QString days = leave->startDate() && leave->endDate()
                             ? SPWTools::daysBetween(*leave->startDate(), *leave->endDate())
                             : QString();
    return start + leave->type() + days;
}

void SPWChildLeaveCell::updateCellWidhData(const std::shared_ptr<SPWLeaveInfo>& leave) {
    m_leaveDetailLabel->setText(leaveText(leave.get()));
}

void SPWChildLeaveCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    const int w = width();
    m_caption->setGeometry(15, 0, 80, Height);
    // The detail runs from x 95 to 36 short of the right edge; at width 375 it is 244 wide and
    // ends before the arrow at 347, and narrower rows clamp it to zero.
    m_leaveDetailLabel->setGeometry(95, 0, std::max(0, w - 95 - 36), Height);
    m_arrow->setGeometry(w - 28, (Height - 20) / 2, 13, 20);
    m_line->setGeometry(0, Height - 1, w, 1);
}
