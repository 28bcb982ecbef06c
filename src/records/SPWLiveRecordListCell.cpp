/*
 * Builds the overview row for one record kind and lays it out from the right edge inward. The
 * value text is measured to its width, with the value icon placed before it or the finish mark at
 * the edge, and the name and recipe fill what remains. updateCellWithLiveRecord, updateStatistics
 * and updateRecipe each end in layoutSubviews. layoutSubviews reads back the labels' current text,
 * image and visibility, so the last of these calls decides what the right side shows.
 * prepareForReuse empties everything except the meal flag, which the next updateCellWithLiveRecord
 * sets again.
 */
#include "records/SPWLiveRecordListCell.h"

#include "common/SPWPalette.h"
#include "models/SPWLiveRecord.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"

namespace {
constexpr qreal TypeSide = SPWListRowCell::LeadSide;
constexpr qreal ValueSide = SPWLiveRecordListCell::ValueSide;
constexpr qreal FinishSide = 26;
constexpr qreal RightMargin = 15;

// Loads the named picture at the given logical size and keeps the pixmap's device pixel ratio in
// the returned Image.
Image named(const QString& name, const QSizeF& size) {
    const QPixmap pixmap = ImageLibrary::pixmap(name, size);
    return Image(pixmap.toImage(), pixmap.devicePixelRatio());
}
} // namespace

Image SPWLiveRecordListCell::valueImage(const SPWLiveRecord& record) {
    const OptionalString name = record.countImage();
    // A missing or empty name gives a null Image, which layoutSubviews reads as "no icon".
    return name && !name->isEmpty() ? named(*name, QSizeF(ValueSide, ValueSide)) : Image();
}

SPWLiveRecordListCell::SPWLiveRecordListCell(QWidget* parent)
    : SPWListRowCell(QStringLiteral("SPWLiveRecordListCell"), Divider::UnderText, parent) {
    m_typeImage = new ImageView(this);
    m_typeImage->setObjectName(QStringLiteral("typeImage"));
    m_nameLabel = new Label(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(SPWFormPage::font(16, true));
    m_nameLabel->setTextColor(SPWFormPage::textColor());
    m_timeLabel = new Label(this);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    // Never filled; layoutSubviews gives it zero height.
    m_timeLabel->hide();
    m_detailLabel = new Label(this);
    m_detailLabel->setObjectName(QStringLiteral("detailLabel"));
    m_detailLabel->setFont(SPWFormPage::font(13));
    m_detailLabel->setTextColor(SPWFormPage::hintColor());
    m_countImage = new ImageView(this);
    m_countImage->setObjectName(QStringLiteral("countImage"));
    m_countLabel = new Label(this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setFont(SPWFormPage::font(15));
    m_countLabel->setTextColor(SPWCellText);
    m_countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_finishImage = new ImageView(this);
    m_finishImage->setObjectName(QStringLiteral("finishImage"));
    // Loaded once here; only updateStatistics shows it.
    m_finishImage->setImage(
        named(QStringLiteral("shhjl-wancheng"), QSizeF(FinishSide, FinishSide)));
    m_finishImage->hide();
    layoutSubviews();
}

void SPWLiveRecordListCell::updateCellWithLiveRecord(const std::shared_ptr<SPWLiveRecord>& record) {
    if (!record)
        return;
    m_typeImage->setImage(named(record->recordImageName(), QSizeF(TypeSide, TypeSide)));
    m_nameLabel->setText(record->typeString());
    // The right side is reset first, so a reused cell for a record without a value shows none, and
    // a finish mark left by an earlier statistics call is hidden.
    m_countImage->setImage(Image());
    m_countLabel->clear();
    m_countLabel->show();
    m_finishImage->hide();
    // Each kind shows its own value: the cups of water, the condition of the others.
    if (record->hasValue()) {
        m_countImage->setImage(valueImage(*record));
        m_countLabel->setText(record->countString());
    }
    const int kind = record->kind();
    // Kinds 4 through 8 count as meals and get the recipe line under the name.
    m_meal = kind >= 4 && kind <= 8;
    layoutSubviews();
}

void SPWLiveRecordListCell::updateStatistics(const std::optional<QJsonObject>& statistics) {
    // Without figures the text and visibility set earlier stay as they are.
    if (!statistics)
        return;
    const QJsonValue recorded = statistics->value(QStringLiteral("recordsCount"));
    const QJsonValue children = statistics->value(QStringLiteral("childCount"));
    // A figure the server left out counts 0, here as in the comparison below.
    const auto figure = [](const QJsonValue& value) {
        return value.isUndefined() || value.isNull() ? QStringLiteral("0")
                                                     : Values::describe(value);
    };
    m_countLabel->setText(QStringLiteral("%1/%2").arg(figure(recorded), figure(children)));
    // 20 recorded of 20 children hides the text and shows the finish mark; 18 of 20 shows "18/20"
    // and no mark.
    const bool finished = Values::integerValue(recorded) == Values::integerValue(children);
    // A hidden count label makes layoutSubviews reserve the finish mark's width instead of the
    // text's.
    m_countLabel->setVisible(!finished);
    m_finishImage->setVisible(finished);
    layoutSubviews();
}

void SPWLiveRecordListCell::updateRecipe(const QString& recipe) {
    m_recipe = recipe;
    layoutSubviews();
}

void SPWLiveRecordListCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    m_typeImage->setImage(Image());
    m_nameLabel->clear();
    m_detailLabel->clear();
    m_recipe.clear();
    m_countImage->setImage(Image());
    m_countLabel->clear();
    m_countLabel->show();
    m_finishImage->hide();
}

void SPWLiveRecordListCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    ViewGeometry::setFrame(m_typeImage, leadFrame());

    // Right side: the text at the edge, the value's icon just before it.
    const QString count = m_countLabel->text();
    // The text's measured width plus 2 pixels of slack; empty text takes no width and no gap
    // before the icon.
    const qreal countWidth =
        count.isEmpty() ? 0 : m_countLabel->fontMetrics().horizontalAdvance(count) + 2;
    const qreal countLeft = w - RightMargin - countWidth;
    ViewGeometry::setFrame(m_countLabel, QRectF(countLeft, (h - 22) / 2, countWidth, 22));
    const bool hasIcon = !m_countImage->image().isNull();
    // For a 375-wide cell with "18/20" measuring 40: countWidth 42, countLeft 318, and the icon
    // starts at 318 − 6 − 30 = 282.
    const qreal iconLeft = countLeft - (countWidth > 0 ? 6 : 0) - ValueSide;
    ViewGeometry::setFrame(m_countImage,
                           QRectF(iconLeft, (h - ValueSide) / 2, ValueSide, ValueSide));
    ViewGeometry::setFrame(m_finishImage, QRectF(w - RightMargin - FinishSide, (h - FinishSide) / 2,
                                                 FinishSide, FinishSide));
    // The text column ends before the icon when there is one, otherwise before the count text, or
    // before the finish mark when the count label is hidden.
    qreal rightmost = m_countLabel->isHidden() ? w - RightMargin - FinishSide : countLeft;
    if (hasIcon)
        rightmost = iconLeft;
    // A 12-pixel gap before the right side, clamped at zero on narrow cells.
    const qreal textWidth = qMax<qreal>(0, rightmost - 12 - TextLeft);

    // Meals show their recipe under the name; the other kinds have the name alone, centred.
    m_detailLabel->setVisible(m_meal);
    if (m_meal) {
        ViewGeometry::setFrame(m_nameLabel, QRectF(TextLeft, h / 2 - 24, textWidth, 24));
        ViewGeometry::setFrame(m_detailLabel, QRectF(TextLeft, h / 2 + 2, textWidth, 20));
        // The recipe is shortened afresh from the full m_recipe on each layout, so recipe() always
        // returns it whole.
        m_detailLabel->setText(
            m_detailLabel->fontMetrics().elidedText(m_recipe, Qt::ElideRight, int(textWidth)));
    } else {
        ViewGeometry::setFrame(m_nameLabel, QRectF(TextLeft, (h - 24) / 2, textWidth, 24));
    }
    ViewGeometry::setFrame(m_timeLabel, QRectF(TextLeft, 0, textWidth, 0));
}
