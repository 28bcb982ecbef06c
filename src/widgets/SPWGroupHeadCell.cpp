/*
 * A table cell with a small picture on the left and a title after it. layoutSubviews places both
 * from the cell's size, once in the constructor and again on each resize. updateCellWithImage only
 * swaps the picture and the text.
 */
#include "widgets/SPWGroupHeadCell.h"

#include "common/SPWPalette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWArtworkList.h"

namespace {
constexpr qreal Margin = 15;
constexpr qreal ImageSide = 20;
constexpr int TitleSize = 15;
} // namespace

SPWArtworkList SPWGroupHeadCell::artwork() {
    return {{{TitleSize}}, {}};
}

SPWGroupHeadCell::SPWGroupHeadCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("SPWGroupHeadCell"), parent) {
    m_headImageView = new ImageView(this);
    m_headImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_titleLable = new Label(this);
    QFont font = m_titleLable->font();
    font.setPixelSize(TitleSize);
    m_titleLable->setFont(font);
    m_titleLable->setTextColor(SPWDarkText);
    // Laid out once now, so both parts have frames before the first resize.
    layoutSubviews();
}

void SPWGroupHeadCell::updateCellWithImage(const Image& image, const QString& title) {
    m_headImageView->setImage(image);
    m_titleLable->setText(title);
}

void SPWGroupHeadCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWGroupHeadCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    ViewGeometry::setFrame(m_headImageView,
                           QRectF(Margin, (h - ImageSide) / 2, ImageSide, ImageSide));
    const qreal x = Margin + ImageSide + 10;
    // The title starts 10 after the picture (x = 45) and takes the row's full height. Its width is
    // clamped at zero, so a row narrower than 60 gets an empty title rather than a negative width.
    ViewGeometry::setFrame(m_titleLable, QRectF(x, 0, qMax<qreal>(0, w - x - Margin), h));
}
