/*
 * Draws one timetable row: a rounded, tinted pill for the part of the day, the lesson's name in
 * bold and its note in grey. A lesson object fills the three labels, and the table decides whether
 * the separator band shows. The layout pins the lesson to the bottom 40 points of the row, so the
 * table's taller first-afternoon row gains an empty band above it. A reused cell is cleared first
 * so it keeps nothing of its last lesson.
 */
#include "school/SPWClassScheduleCell.h"

#include "common/SPWPalette.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"

#include <QJsonValue>

namespace {
// Teal text on a pale teal fill: the colours of the day-part pill.
constexpr QColor TimeText{35, 130, 150};
constexpr QColor TimeFill{229, 247, 251};
// The height the lesson itself takes, whatever the row's height.
constexpr int ContentHeight = 40;
constexpr int TimeWidth = 40;
constexpr int NameWidth = 92;
} // namespace

SPWClassScheduleCell::SPWClassScheduleCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("SPWClassScheduleCell"), parent) {
    ViewGeometry::setBackgroundColor(this, Qt::white);
    m_timeLabel = new Label(this);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(SPWFormPage::font(13));
    m_timeLabel->setTextColor(TimeText);
    m_timeLabel->setAlignment(Qt::AlignCenter);
    ViewGeometry::setBackgroundColor(m_timeLabel, TimeFill);
    ViewGeometry::setCornerRadius(m_timeLabel, 10);
    m_classLabel = new Label(this);
    m_classLabel->setObjectName(QStringLiteral("classLabel"));
    m_classLabel->setFont(SPWFormPage::font(15, true));
    m_classLabel->setTextColor(SPWFormPage::textColor());
    m_classLabel->setAdjustsFontSizeToFitWidth(true);
    m_memolLabel = new Label(this);
    m_memolLabel->setObjectName(QStringLiteral("memolLabel"));
    m_memolLabel->setFont(SPWFormPage::font(13));
    m_memolLabel->setTextColor(SPWSystemGrey);
    m_memolLabel->setAdjustsFontSizeToFitWidth(true);
    m_topSeperatorLIne = new QWidget(this);
    m_topSeperatorLIne->setObjectName(QStringLiteral("topSeperatorLIne"));
    ViewGeometry::setBackgroundColor(m_topSeperatorLIne, SPWPageGrey);
    m_topSeperatorLIne->hide();
    // Laid out once here so the labels have frames before any resize event arrives.
    layoutSubviews();
}

QString SPWClassScheduleCell::timeWithType(const QJsonValue& type) {
    return Values::integerValue(type) == 1 ? QStringLiteral("上午") : QStringLiteral("下午");
}

// A "name" or "description" that is not a string shows as empty rather than as a number's text.
void SPWClassScheduleCell::updateCellWithCurriculum(const QJsonObject& curriculum) {
    m_timeLabel->setText(timeWithType(curriculum.value(QStringLiteral("type"))));
    const QJsonValue name = curriculum.value(QStringLiteral("name"));
    const QJsonValue description = curriculum.value(QStringLiteral("description"));
    m_classLabel->setText(name.isString() ? name.toString() : QString());
    m_memolLabel->setText(description.isString() ? description.toString() : QString());
}

void SPWClassScheduleCell::showTopSepeator(bool show) {
    m_topSeperatorLIne->setVisible(show);
}

// Clears the texts and hides the separator so a recycled cell never shows the previous row's
// lesson or line.
void SPWClassScheduleCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    m_timeLabel->clear();
    m_classLabel->clear();
    m_memolLabel->clear();
    m_topSeperatorLIne->hide();
}

void SPWClassScheduleCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

// Worked layout: a 40-point row gives top 0, and the separator height qMax(0, -4) is 0. A 60-point
// row gives top 20 and a 16-point separator, leaving a 4-point gap above the lesson.
void SPWClassScheduleCell::layoutSubviews() {
    const int w = width();
    // The lesson keeps to the bottom 40 points; a taller row opens a grey band above it that
    // parts the morning from the afternoon.
    const int top = height() - ContentHeight;
    m_topSeperatorLIne->setGeometry(0, 0, w, qMax(0, top - 4));
    // The 20-point pill sits 10 points down, centred in the 40-point band.
    ViewGeometry::setFrame(m_timeLabel, QRectF(15, top + 10, TimeWidth, 20));
    // 15 + 40 + 12 = 67 for the name. The note starts at 67 + 92 + 8 = 167, so a 375-point row
    // leaves it 375 - 167 - 15 = 193 points.
    const int nameLeft = 15 + TimeWidth + 12;
    m_classLabel->setGeometry(nameLeft, top, NameWidth, ContentHeight);
    const int memoLeft = nameLeft + NameWidth + 8;
    m_memolLabel->setGeometry(memoLeft, top, qMax(0, w - memoLeft - 15), ContentHeight);
}
