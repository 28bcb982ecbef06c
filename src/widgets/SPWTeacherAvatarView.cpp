#include "widgets/SPWTeacherAvatarView.h"

#include "common/SPWPalette.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"

namespace {
constexpr qreal FlagRoom = 13;
constexpr qreal AvatarSide = 45;
} // namespace

SPWTeacherAvatarView::SPWTeacherAvatarView(const QRectF& frame, QWidget* parent)
    : QWidget(parent) {
    const QSizeF size = avatarSize();
    const qreal width = size.width() + FlagRoom;
    ViewGeometry::setFrame(this, QRectF(frame.topLeft(), QSizeF(width, size.height())));

    m_avatar = new ImageView(this);
    ViewGeometry::setFrame(m_avatar, QRectF((width - AvatarSide) / 2, 0, AvatarSide, AvatarSide));
    ViewGeometry::setCornerRadius(m_avatar, AvatarSide / 2);

    m_nameLabel = new Label(this);
    // The name keeps to the avatar's pitch: the flag's room on the right overlaps the next tile,
    // and a name as wide as the tile would be drawn over its neighbour's.
    ViewGeometry::setFrame(
        m_nameLabel,
        QRectF((width - size.width()) / 2, ViewGeometry::bottom(m_avatar) + 7, size.width(), 12));
    m_nameLabel->setTextColor(SPWDarkText);
    QFont font = m_nameLabel->font();
    font.setPixelSize(nameFace().pixelSize);
    m_nameLabel->setFont(font);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setAdjustsFontSizeToFitWidth(true);

    // The mark's centre sits on the avatar's top-right corner, 6 points down.
    m_flag = new ImageView(this);
    const Image mark = ImageLibrary::image(flagPicture());
    m_flag->setImage(mark);
    const QSizeF markSize = mark.size();
    ViewGeometry::setFrame(m_flag, QRectF(ViewGeometry::right(m_avatar) - markSize.width() / 2,
                                          ViewGeometry::top(m_avatar) + 6 - markSize.height() / 2,
                                          markSize.width(), markSize.height()));
}

SPWFace SPWTeacherAvatarView::nameFace() {
    return {12};
}

QLatin1StringView SPWTeacherAvatarView::flagPicture() {
    return QLatin1StringView("banjizhuye-daishenhe");
}

QSizeF SPWTeacherAvatarView::avatarSize() {
    return QSizeF(64, 95);
}
