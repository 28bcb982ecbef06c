/*
 * Lays out one menu row: a 64-wide bold meal name at the left margin, the wrapping dish text in
 * the rest of the row, and a half-point line along the top. heightFor measures the dish text in
 * the same 15-point font and at the same width that resizeEvent later gives the dish label, so the
 * height a table asks for matches the frame the label receives.
 */
#include "school/SPWRecipeCell.h"

#include "common/SPWPalette.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWSystemText.h"

#include <cmath>

namespace {
constexpr qreal NameWidth = 64;
constexpr qreal Margin = 15;
constexpr qreal MinimumHeight = 54;
constexpr qreal VerticalPadding = 16;

// The dish label's width is what remains after the left margin, the name column and a right
// margin. For a 375-wide row that is 375 − 15 − 64 − 15 = 281; a row narrower than 94 gives 0
// rather than a negative width.
qreal recipeWidth(qreal rowWidth) {
    return std::max<qreal>(0, rowWidth - Margin - NameWidth - Margin);
}
} // namespace

SPWRecipeCell::SPWRecipeCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    ViewGeometry::setBackgroundColor(this, Qt::white);
    m_recipeNameLabel = new Label(this);
    m_recipeNameLabel->setObjectName(QStringLiteral("recipeNameLabel"));
    m_recipeNameLabel->setFont(spw_systemFont(16, true));
    m_recipeNameLabel->setTextColor(SPWMainColor);
    m_recipeLabel = new Label(this);
    m_recipeLabel->setObjectName(QStringLiteral("recipeLabel"));
    m_recipeLabel->setFont(spw_systemFont(15));
    m_recipeLabel->setTextColor(SPWCellText);
    m_recipeLabel->setWordWrap(true);
    m_recipeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_topSeperator = new QWidget(this);
    ViewGeometry::setBackgroundColor(m_topSeperator, SPWLineGrey);
}

qreal SPWRecipeCell::heightFor(const QString& recipe, qreal width) {
    if (recipe.isEmpty())
        return MinimumHeight;
    // Measured as the label draws it, so that the row holds every line.
    const qreal needed = Label::textHeight(recipe, spw_systemFont(15), recipeWidth(width), 0);
    // Adds 16 above and below the rounded-up text height. Text needing 40.3 gives 41 + 32 = 73; a
    // line needing 18 gives 50, which the 54 floor raises to 54.
    return std::max(MinimumHeight, std::ceil(needed) + 2 * VerticalPadding);
}

void SPWRecipeCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    const qreal w = width();
    const qreal h = height();
    ViewGeometry::setFrame(m_recipeNameLabel, QRectF(Margin, 0, NameWidth, h));
    // The dish label starts 8 down and is h − 16 tall, clamped at 0 so a very short row gives no
    // negative height.
    ViewGeometry::setFrame(m_recipeLabel,
                           QRectF(Margin + NameWidth, VerticalPadding / 2, recipeWidth(w),
                                  std::max<qreal>(0, h - VerticalPadding)));
    ViewGeometry::setFrame(m_topSeperator, QRectF(Margin, 0, w - Margin, 0.5));
}
