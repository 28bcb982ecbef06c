#pragma once

#include "widgets/SPWArtworkList.h"

#include "platform/ui/CollectionViewCell.h"

#include <QSizeF>

class ImageView;
class Label;

// A child in a grid of the class: a rounded 50-point avatar with the name below it, a flag near
// the avatar's top-right corner and a small red dot at its bottom-right corner. The cell builds
// its parts once; the grid's data source fills every part each time it hands the cell out (the
// cell is reused): the avatar (placeholder `SPWAvatarPlaceholder`), the name, the flag's image
// and whether it shows (it starts with the absence mark "laoshibanji-queqin", shown; call
// fitFlagToImage() after changing its image), and the red dot (hidden at first).
class SPWChildAvatarView : public CollectionViewCell {
    Q_OBJECT
public:
    explicit SPWChildAvatarView(const QString& reuseIdentifier = QString(),
                                QWidget* parent = nullptr);

    // 87.5 × 95 points, the cell's size: grids use it as their item size.
    static QSizeF avatarSize();
    // The name's face and the flag's picture, for a page to load ahead.
    static SPWFace nameFace();
    static QLatin1StringView flagPicture();

    ImageView* avatar() const { return m_avatar; }
    // Shrinks a long name to fit.
    Label* nameLabel() const { return m_nameLabel; }
    ImageView* flag() const { return m_flag; }
    QWidget* redDotView() const { return m_redDotView; }

    // Sizes the flag to its image around its centre.
    void fitFlagToImage();

private:
    ImageView* m_avatar;
    Label* m_nameLabel;
    ImageView* m_flag;
    QWidget* m_redDotView;
};
