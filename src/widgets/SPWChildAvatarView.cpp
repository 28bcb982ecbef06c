/*
 * Builds a reusable grid cell for a child at a fixed 87.5 × 95 size. Avatar, name, flag and red
 * dot are placed once, at absolute positions worked out from the avatar's frame. The static name
 * face and flag picture are the ones the constructor uses, so a page that loads them ahead matches
 * what the cell draws.
 */
#include "widgets/SPWChildAvatarView.h"

#include "common/SPWPalette.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"

namespace {
constexpr qreal AvatarSide = 50;
constexpr qreal DotSide = 5;
} // namespace

SPWChildAvatarView::SPWChildAvatarView(const QString& reuseIdentifier, QWidget* parent)
    : CollectionViewCell(reuseIdentifier, parent) {
    const QSizeF size = avatarSize();
    ViewGeometry::setFrame(this, QRectF(QPointF(0, 0), size));

    m_avatar = new ImageView(this);
    // The avatar is centred across the cell: (87.5 − 50) / 2 = 18.75 from the left and 20 from the
    // top, so its bottom is at 70.
    ViewGeometry::setFrame(m_avatar,
                           QRectF((size.width() - AvatarSide) / 2, 20, AvatarSide, AvatarSide));
    ViewGeometry::setCornerRadius(m_avatar, 20);

    m_nameLabel = new Label(this);
    // The name row starts 10 below the avatar, at y 80, and spans the full cell width.
    ViewGeometry::setFrame(m_nameLabel,
                           QRectF(0, ViewGeometry::bottom(m_avatar) + 10, size.width(), 12));
    m_nameLabel->setTextColor(SPWMidText);
    QFont font = m_nameLabel->font();
    font.setPixelSize(nameFace().pixelSize);
    m_nameLabel->setFont(font);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setAdjustsFontSizeToFitWidth(true);

    m_flag = new ImageView(this);
    m_flag->setImage(ImageLibrary::image(flagPicture()));
    fitFlagToImage();

    m_redDotView = new QWidget(this);
    // The dot sits at x 50 + 18 = 68 and y 70 − 5 = 65, overlapping the avatar's bottom edge just
    // left of its right edge at 68.75; x is counted from the avatar's side, not from its left
    // edge.
    ViewGeometry::setFrame(m_redDotView, QRectF(AvatarSide + 18, ViewGeometry::bottom(m_avatar) - 5,
                                                DotSide, DotSide));
    ViewGeometry::setBackgroundColor(m_redDotView, Qt::red);
    ViewGeometry::setCornerRadius(m_redDotView, DotSide / 2);
    m_redDotView->hide();
}

SPWFace SPWChildAvatarView::nameFace() {
    return {12};
}

QLatin1StringView SPWChildAvatarView::flagPicture() {
    return QLatin1StringView("laoshibanji-queqin");
}

QSizeF SPWChildAvatarView::avatarSize() {
    return QSizeF(87.5, 95);
}

void SPWChildAvatarView::fitFlagToImage() {
    // The flag's centre: 20 points left of the avatar's right edge, 6 below its top.
    const QSizeF mark = m_flag->image().size();
    // With the avatar spanning 18.75–68.75 and its top at 20, the centre is (48.75, 26); a 16 × 16
    // image would get the frame (40.75, 18, 16, 16).
    const QPointF centre(ViewGeometry::right(m_avatar) - 20, ViewGeometry::top(m_avatar) + 6);
    ViewGeometry::setFrame(m_flag,
                           QRectF(centre.x() - mark.width() / 2, centre.y() - mark.height() / 2,
                                  mark.width(), mark.height()));
}
