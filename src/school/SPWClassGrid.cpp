/*
 * Shared builders for the staff class pages: the children grid and its header container, the child
 * tiles, the sideways teacher strip, the leave avatars and the present-count row. Each builder
 * makes fresh widgets and reads only the SPWClassRecord it is given. A page calls headerView from
 * its data source to host a header it built, and it calls discardHeader before building a
 * replacement. Frames are set directly through ViewGeometry rather than through layouts, so every
 * position is a fixed number worked out here. The artwork lists name the faces and pictures these
 * builders use.
 */
#include "school/SPWClassGrid.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewGeometry.h"
#include "school/SPWClassRecord.h"
#include "widgets/SPWChildAvatarView.h"
#include "widgets/SPWSystemText.h"
#include "widgets/SPWTeacherAvatarView.h"

#include <QFontMetricsF>
#include <cmath>

namespace {
constexpr QLatin1StringView MorePicture{"laoshibanji-gengduo"};
constexpr SPWFace CountFace{10};

// This is the picture shown in every avatar built here while its URL loads.
Image placeholder() {
    return ImageLibrary::image(SPWAvatarPlaceholder);
}
} // namespace

namespace SPWClassGrid {

CollectionView* make(QWidget* page, const QString& identifier, CollectionViewDataSource* dataSource,
                     CollectionViewDelegate* delegate) {
    auto* grid = new CollectionView(page);
    grid->setObjectName(QStringLiteral("childrenGrid"));
    // Content that paints every pixel of itself (the page's white) lets a scroll step move what
    // is drawn and paint only the strip it uncovers, instead of every tile on screen.
    QWidget* content = grid->contentView();
    ViewGeometry::setBackgroundColor(content, Qt::white);
    content->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tiles and the header container are registered under the same identifier; the header factory
    // makes a bare container that headerView fills later.
    grid->registerCell(identifier, [identifier] { return new SPWChildAvatarView(identifier); });
    grid->registerHeader(identifier, [] { return new QWidget; });
    grid->setDataSource(dataSource);
    grid->setDelegate(delegate);
    return grid;
}

QWidget* headerView(CollectionView* grid, const QString& identifier, QWidget* header) {
    QWidget* container = grid->dequeueReusableHeader(identifier);
    // A null container is returned as is, and with no header the container stays empty.
    if (!container || !header)
        return container;
    // The container takes the header's colour, so any area it shows beyond the header matches it.
    ViewGeometry::setBackgroundColor(container, ViewGeometry::backgroundColor(header));
    // Reparenting moves the header into whichever container the grid hands out this time, taking
    // it out of any earlier one.
    header->setParent(container);
    header->move(0, 0);
    header->show();
    return container;
}

void discardHeader(QWidget* header) {
    if (!header)
        return;
    // The header is hidden and unparented at once, so it stops drawing in its container now;
    // deleteLater frees it after pending events, so the next header can be placed in the same
    // pass.
    header->hide();
    header->setParent(nullptr);
    header->deleteLater();
}

SPWChildAvatarView* childTile(CollectionView* grid, const QString& identifier,
                              const SPWClassRecord& record, int row) {
    // qobject_cast gives nullptr when the grid hands out no cell or a cell of another type.
    auto* tile = qobject_cast<SPWChildAvatarView*>(grid->dequeueReusableCell(identifier));
    if (!tile)
        return nullptr;
    tile->setObjectName(QStringLiteral("childTile%1").arg(row));
    tile->avatar()->setImageUrl(record.avatarForChildrenIndex(row), placeholder());
    tile->nameLabel()->setText(record.nameForChildrenIndex(row));
    return tile;
}

QWidget* makeTeacherStrip(qreal width, const SPWClassRecord& record, const QString& scrollName,
                          bool markAuditing, std::function<void(int index)> tapped) {
    auto* strip = new QWidget;
    ViewGeometry::setFrame(strip, QRectF(0, 0, width, 94));
    ViewGeometry::setBackgroundColor(strip, Qt::white);
    auto* scroll = new ScrollView(strip);
    scroll->setObjectName(scrollName);
    ViewGeometry::setFrame(scroll, QRectF(0, 0, width, 94));

    const int count = record.teacherCount();
    const qreal pitch = SPWTeacherAvatarView::avatarSize().width();
    for (int i = 0; i < count; ++i) {
        // A tile takes its own size; only the origin counts.
        auto* tile =
            new SPWTeacherAvatarView(QRectF(i * (pitch + 4), 15, 0, 0), scroll->contentView());
        tile->setObjectName(QStringLiteral("teacherTile%1").arg(i));
        tile->avatar()->setImageUrl(record.avatarForTeacherIndex(i), placeholder());
        tile->nameLabel()->setText(record.nameForTeacherIndex(i));
        tile->flag()->setHidden(!markAuditing || !record.isAuditingForTeacherIndex(i));
        // The tag carries the tile's index, and the tap handler reads it back from the
        // recognizer's view rather than capturing i.
        ViewGeometry::setTag(tile, i);
        auto* tap = new TapGestureRecognizer(
            [tapped](TapGestureRecognizer* recognizer) {
                if (recognizer->view())
                    tapped(ViewGeometry::tag(recognizer->view()));
            },
            tile);
        tap->attach(tile);
    }
    // The width is count tiles plus count - 1 gaps of 4 plus 18 at the end; for example, 3 tiles
    // of 60 give 2*4 + 180 + 18 = 206. With no teachers it is 0.
    const qreal contentWidth = count > 0 ? (count - 1) * 4 + count * pitch + 18 : 0;
    scroll->setContentSize(QSizeF(contentWidth, 94));
    return strip;
}

void addLeaveAvatars(QWidget* row, const SPWClassRecord& record, qreal centerY) {
    const int count = record.leaveCount();
    // cursor is the left edge of the last item placed. Each item keeps 5 points from it, so the
    // first avatar's right edge is at width - 21.
    qreal cursor = ViewGeometry::width(row) - 16;
    int shown = count;
    // With four or more leaves, the "more" mark takes the rightmost place and only the first three
    // avatars follow it. For example, 5 leaves show avatars 0–2 to the left of the mark.
    if (count >= 4) {
        auto* more = new ImageView(row);
        more->setObjectName(QStringLiteral("leaveMore"));
        const Image picture = ImageLibrary::image(MorePicture);
        more->setImage(picture);
        ViewGeometry::setFrame(more, QRectF(QPointF(0, 0), picture.size()));
        ViewGeometry::setRight(more, cursor - 5);
        ViewGeometry::setCenterY(more, centerY);
        more->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The avatars continue leftward from the mark's left edge.
        cursor = ViewGeometry::left(more);
        shown = 3;
    }
    for (int i = 0; i < shown; ++i) {
        auto* avatar = new ImageView(row);
        avatar->setObjectName(QStringLiteral("leaveAvatar%1").arg(i));
        // Each avatar is a 30-point square, 5 points left of cursor and centred on centerY; a
        // radius of 15 makes it a circle.
        ViewGeometry::setFrame(avatar, QRectF(cursor - 5 - 30, centerY - 15, 30, 30));
        ViewGeometry::setCornerRadius(avatar, 15);
        avatar->setImageUrl(record.avatarForLeaveChildIndex(i), placeholder());
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        cursor = ViewGeometry::left(avatar);
    }
}

QWidget* makeChildCountRow(qreal width, const SPWClassRecord& record, qreal labelHeight) {
    auto* row = new QWidget;
    ViewGeometry::setFrame(row, QRectF(0, 0, width, 38));
    ViewGeometry::setBackgroundColor(row, SPWPageGrey);
    auto* rule = new QWidget(row);
    // A half-point rule runs at y 24, inset 10 from each side.
    ViewGeometry::setFrame(rule, QRectF(10, 24, width - 20, 0.5));
    ViewGeometry::setBackgroundColor(rule, SPWLineGrey);
    rule->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QFont font = CountFace.font();
    Label* count = spw_makeLabel(record.currentChildCount(), font, SPWLightText, row);
    count->setObjectName(QStringLiteral("childCountLabel"));
    count->setAlignment(Qt::AlignCenter);
    count->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label's grey background hides the rule behind the text, so the count seems to break the
    // line.
    ViewGeometry::setBackgroundColor(count, SPWPageGrey);
    // The width is the text's advance rounded up, plus 10 of padding; for example, text 41.3 wide
    // gives 42 + 10 = 52, centred at width / 2.
    const qreal labelWidth = std::ceil(QFontMetricsF(font).horizontalAdvance(count->text())) + 10;
    ViewGeometry::setFrame(
        count, QRectF(width / 2 - labelWidth / 2, 24 - labelHeight / 2, labelWidth, labelHeight));
    return row;
}

SPWArtworkList tileArtwork() {
    return {{SPWChildAvatarView::nameFace()},
            {{SPWAvatarPlaceholder}, {SPWChildAvatarView::flagPicture()}}};
}

SPWArtworkList headerArtwork() {
    return {{SPWTeacherAvatarView::nameFace(), CountFace},
            {{SPWAvatarPlaceholder}, {SPWTeacherAvatarView::flagPicture()}, {MorePicture}}};
}

} // namespace SPWClassGrid
