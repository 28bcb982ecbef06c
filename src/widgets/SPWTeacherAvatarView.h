#pragma once

#include "widgets/SPWArtworkList.h"

#include <QRectF>
#include <QSizeF>
#include <QWidget>

class ImageView;
class Label;

// A teacher in a horizontal strip: a round 45-point avatar with the name below it and a flag on
// the avatar's top-right corner (the "waiting for approval" mark). The tile builds its parts
// once and leaves them to its screen, which loads the avatar (placeholder
// `SPWAvatarPlaceholder`), sets the name and decides whether the flag shows. Strips place tile
// i at x = i × (avatarSize().width() + 4).
//
//     auto* tile = new SPWTeacherAvatarView(QRectF(x, 15, 0, 0), strip);
//     tile->avatar()->setImageUrl(url, ImageLibrary::image(SPWAvatarPlaceholder));
//     tile->nameLabel()->setText(name);
//     tile->flag()->setHidden(approved);
class SPWTeacherAvatarView : public QWidget {
    Q_OBJECT
public:
    // Only the frame's origin counts: a tile is always 77 × 95 points.
    explicit SPWTeacherAvatarView(const QRectF& frame, QWidget* parent = nullptr);

    // 64 × 95 points: the tile's pitch in a strip, without its 13 points of room for the flag.
    static QSizeF avatarSize();
    // The name's face and the flag's picture, for a page to load ahead.
    static SPWFace nameFace();
    static QLatin1StringView flagPicture();

    ImageView* avatar() const { return m_avatar; }
    // Shrinks a long name to fit.
    Label* nameLabel() const { return m_nameLabel; }
    // Shown until the screen hides it.
    ImageView* flag() const { return m_flag; }

private:
    ImageView* m_avatar;
    Label* m_nameLabel;
    ImageView* m_flag;
};
