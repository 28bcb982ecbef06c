/*
 * Builds and fills the parent's home row for one meal. The meal's name sits on the left, the value
 * icon at a fixed distance from the screen's right edge, and the value's text after it, with an
 * optional hairline along the bottom. updateCellWithLiveRecord fills the texts and the icon, and
 * prepareForReuse empties them. Each fill and each resize ends in layoutSubviews, which places all
 * four subviews from the cell's current size.
 */
#include "records/SPWLifeRecordCell.h"

#include "common/SPWPalette.h"
#include "models/SPWLiveRecord.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"
#include "records/SPWLiveRecordListCell.h"
#include "widgets/SPWArtworkList.h"
#include "widgets/SPWFormPage.h"

namespace {
constexpr qreal IconSide = SPWLiveRecordListCell::ValueSide;
constexpr int TypeSize = 15;
constexpr int ConditionSize = 14;
} // namespace

// The two text sizes come first, then one picture per meal image name, each IconSide square, in
// the order mealImages lists them.
SPWArtworkList SPWLifeRecordCell::artwork() {
    SPWArtworkList list{{{TypeSize}, {ConditionSize}}, {}};
    for (const QString& name : SPWLiveRecord::mealImages())
        list.pictures.append({name, QSizeF(IconSide, IconSide)});
    return list;
}

SPWLifeRecordCell::SPWLifeRecordCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("SPWLifeRecordCell"), parent) {
    ViewGeometry::setBackgroundColor(this, Qt::white);
    m_typeLabel = new Label(this);
    m_typeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_typeLabel->setFont(SPWFormPage::font(TypeSize));
    m_typeLabel->setTextColor(SPWFormPage::textColor());
    m_countImage = new ImageView(this);
    m_countImage->setObjectName(QStringLiteral("countImage"));
    m_conditionLabel = new Label(this);
    m_conditionLabel->setObjectName(QStringLiteral("conditionLabel"));
    m_conditionLabel->setFont(SPWFormPage::font(ConditionSize));
    m_conditionLabel->setTextColor(SPWCellText);
    m_seperatorLine = new QWidget(this);
    m_seperatorLine->setObjectName(QStringLiteral("seperatorLine"));
    ViewGeometry::setBackgroundColor(m_seperatorLine, SPWHairlineGrey);
    m_seperatorLine->hide();
    layoutSubviews();
}

void SPWLifeRecordCell::updateCellWithLiveRecord(const std::shared_ptr<SPWLiveRecord>& record) {
    if (!record)
        return;
    m_typeLabel->setText(record->typeString());
    // A meal found among the child's records carries the child's id.
    if (record->childID()) {
        m_countImage->setImage(SPWLiveRecordListCell::valueImage(*record));
        m_conditionLabel->setText(record->countString());
    } else {
        // A record without a child id gets no icon and the fixed text, whatever value it may hold.
        m_countImage->setImage(Image());
        m_conditionLabel->setText(QStringLiteral("没吃"));
    }
    layoutSubviews();
}

void SPWLifeRecordCell::showSeperatorLine(bool show) {
    m_seperatorLine->setVisible(show);
}

// The separator is hidden here as well, so the table must call showSeperatorLine again for every
// reused row that needs one.
void SPWLifeRecordCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    m_typeLabel->clear();
    m_countImage->setImage(Image());
    m_conditionLabel->clear();
    m_seperatorLine->hide();
}

void SPWLifeRecordCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWLifeRecordCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    // On a 375-wide screen iconLeft is 280: the name label is 255 wide, the icon spans 280 to 310,
    // and the condition label starts at 318 and gets w − 328 (47 on a 375-wide cell). qMax keeps
    // that width at 0 on narrower cells.
    const qreal iconLeft = ScreenMetrics::width() - 95;
    ViewGeometry::setFrame(m_typeLabel, QRectF(15, (h - 22) / 2, iconLeft - 25, 22));
    // The icon stands at a fixed place from the screen's right edge, level with the meal's name.
    ViewGeometry::setFrame(
        m_countImage,
        QRectF(iconLeft, ViewGeometry::centerY(m_typeLabel) - IconSide / 2, IconSide, IconSide));
    ViewGeometry::setFrame(m_conditionLabel,
                           QRectF(iconLeft + IconSide + 8, (h - 22) / 2,
                                  qMax<qreal>(0, w - iconLeft - IconSide - 8 - 10), 22));
    // A half-point line along the very bottom of the cell.
    ViewGeometry::setFrame(m_seperatorLine, QRectF(0, h - 0.5, w, 0.5));
}
