/*
 * Builds the class card on the director's home once, in the constructor, and lays it out again on
 * every resize. resizeEvent calls layoutTiles, which fits the white 110-high card to the cell's
 * width and places the arrow, badge, rules and four equal tiles, then calls layoutTopRow.
 * setClassName calls only layoutTopRow, which sizes the name to its text and strings the child,
 * girl and boy counts after it. Layout finds each tile's figure and caption again by object name.
 */
#include "school/SPWHomeClassTableCell.h"

#include "common/SPWPalette.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "school/SPWFigureLabel.h"
#include "widgets/SPWSystemText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <cmath>

namespace {
// The card is a 40-high name row above 70-high tiles, 110 in all, and layoutTiles uses that total
// as the container's height.
constexpr qreal CardHeight = 110;
constexpr qreal NameRowHeight = 40;
constexpr qreal TileHeight = 70;
const QColor BadgeRed(255, 6, 0);

QWidget* makeLine(const QColor& color, QWidget* parent) {
    auto* line = new QWidget(parent);
    ViewGeometry::setBackgroundColor(line, color);
    return line;
}

QLabel* makeIcon(const QString& name, QWidget* parent) {
    auto* icon = new QLabel(parent);
    const QPixmap pixmap = ImageLibrary::pixmap(name);
    icon->setPixmap(pixmap);
    icon->setScaledContents(true);
    const QSizeF size = ImageLibrary::image(name).size();
    ViewGeometry::setFrame(icon, QRectF(QPointF(0, 0), size));
    return icon;
}

Label* makeSmallLabel(QWidget* parent) {
    auto* label = new Label(parent);
    label->setFont(spw_systemFont(12));
    label->setTextColor(SPWMidText);
    return label;
}

void centre(QWidget* view, const QPointF& point) {
    ViewGeometry::setCenterX(view, point.x());
    ViewGeometry::setCenterY(view, point.y());
}

// Tiles take their width from the window rather than the cell, and fall back to the cell's own
// width when the cell is its own window.
qreal screenWidth(const QWidget* cell) {
    const QWidget* window = cell->window();
    return window && window != cell ? window->width() : cell->width();
}
} // namespace

SPWHomeClassTableCell::SPWHomeClassTableCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    ViewGeometry::setBackgroundColor(this, SPWPageGrey);
    m_containerView = new QWidget(this);
    m_containerView->setObjectName(QStringLiteral("containerView"));
    ViewGeometry::setBackgroundColor(m_containerView, Qt::white);

    m_arrow = makeIcon(QStringLiteral("yuanzhangzhuye-jiantou"), m_containerView);

    m_auditView = new Label(QStringLiteral("审核信息"), m_containerView);
    m_auditView->setAlignment(Qt::AlignCenter);
    m_auditView->setFont(spw_systemFont(12));
    m_auditView->setTextColor(BadgeRed);
    ViewGeometry::setBorder(m_auditView, 1, BadgeRed);
    ViewGeometry::setCornerRadius(m_auditView, 8);

    m_className = new Label(m_containerView);
    m_className->setFont(spw_systemFont(16));
    m_className->setTextColor(SPWDarkText);

    m_lines.append(makeLine(SPWLineGrey, m_containerView));
    // Each entry gives a tile's caption and figure colour, and names the member that stateViewFor
    // fills with the tile's figure label.
    const struct {
        QString caption;
        QColor color;
        SPWFigureLabel** label;
    } tiles[] = {
        {QStringLiteral("综合评分"), SPWFigureOrange, &m_rating},
        {QStringLiteral("出勤率"), SPWMainColor, &m_attendanceRate},
        {QStringLiteral("生活记录"), SPWMainColor, &m_liveRecordCount},
        {QStringLiteral("联系册"), SPWMainColor, &m_growRecordCount},
    };
    for (const auto& tile : tiles) {
        m_tiles.append(stateViewFor(tile.caption, tile.label, tile.color));
        // The check runs after the append, so sizes 1 to 3 each add a divider and size 4 adds
        // none: four tiles get three dividers.
        if (m_tiles.size() < 4)
            m_dividers.append(makeLine(SPWSeparatorGrey, m_containerView));
    }
    m_lines.append(makeLine(SPWLineGrey, m_containerView));

    m_childCount = makeSmallLabel(m_containerView);
    m_girlIcon = makeIcon(QStringLiteral("yuanzhangzhuye-girl"), m_containerView);
    ViewGeometry::setTag(m_girlIcon, GirlIconTag);
    m_girlCount = makeSmallLabel(m_containerView);
    m_boyIcon = makeIcon(QStringLiteral("yuanzhangzhuye-boy"), m_containerView);
    ViewGeometry::setTag(m_boyIcon, BoyIconTag);
    m_boyCount = makeSmallLabel(m_containerView);
    // These are the top and bottom edges of the card. layoutTiles indexes m_lines 0 to 3 in this
    // append order.
    m_lines.append(makeLine(SPWEdgeGrey, m_containerView));
    m_lines.append(makeLine(SPWEdgeGrey, m_containerView));

    ViewGeometry::setFrame(m_className, QRectF(10, 0, 50, NameRowHeight));
    // This is only a starting frame; layoutTiles redoes the whole layout whenever the cell is
    // resized.
    ViewGeometry::setFrame(this, QRectF(0, 0, 320, 120));
}

QWidget* SPWHomeClassTableCell::stateViewFor(const QString& caption, SPWFigureLabel** label,
                                             const QColor& numColor) {
    auto* tile = new QWidget(m_containerView);
    ViewGeometry::setFrame(tile, QRectF(0, 0, 80, TileHeight));
    auto* number = new SPWFigureLabel(tile);
    number->setObjectName(QStringLiteral("number"));
    number->setColor(numColor);
    auto* captionLabel = new Label(caption, tile);
    captionLabel->setObjectName(QStringLiteral("caption"));
    captionLabel->setFont(spw_systemFont(12));
    captionLabel->setTextColor(SPWGreyText);
    captionLabel->setAlignment(Qt::AlignCenter);
    *label = number;
    return tile;
}

void SPWHomeClassTableCell::setClassName(const QString& name) {
    m_className->setText(name);
    layoutTopRow();
}

void SPWHomeClassTableCell::layoutTopRow() {
    // The counts follow the name and end clear of the badge's place (whether it shows or not):
    // a longer name ends in "…" rather than push them under the badge.
    const qreal counts = 10 + 30 + 6 + ViewGeometry::width(m_girlIcon) + 3 + 30 + 6 +
                         ViewGeometry::width(m_boyIcon) + 3 + 30;
    const qreal room =
        ViewGeometry::left(m_auditView) - 10 - counts - ViewGeometry::left(m_className);
    // The measured width is rounded up and capped at 170, then 2 is added. Clamping at 0 keeps the
    // width from going negative when room is below zero.
    const qreal measured = std::min<qreal>(
        170, std::ceil(QFontMetricsF(spw_systemFont(16)).horizontalAdvance(m_className->text())));
    ViewGeometry::setWidth(m_className, std::max<qreal>(0, std::min(measured + 2, room)));
    // The counts share the name's top and row height, and both icons are centred on the child
    // count's vertical centre.
    const qreal top = ViewGeometry::top(m_className);
    ViewGeometry::setFrame(m_childCount,
                           QRectF(ViewGeometry::right(m_className) + 10, top, 30, NameRowHeight));
    const qreal centreY = ViewGeometry::centerY(m_childCount);
    centre(m_girlIcon,
           QPointF(ViewGeometry::right(m_childCount) + 6 + ViewGeometry::width(m_girlIcon) / 2,
                   centreY));
    ViewGeometry::setFrame(m_girlCount,
                           QRectF(ViewGeometry::right(m_girlIcon) + 3, top, 30, NameRowHeight));
    centre(m_boyIcon,
           QPointF(ViewGeometry::right(m_girlCount) + 6 + ViewGeometry::width(m_boyIcon) / 2,
                   centreY));
    ViewGeometry::setFrame(m_boyCount,
                           QRectF(ViewGeometry::right(m_boyIcon) + 3, top, 30, NameRowHeight));
}

void SPWHomeClassTableCell::layoutTiles() {
    const qreal w = width();
    ViewGeometry::setFrame(m_containerView, QRectF(0, 0, w, CardHeight));
    // The arrow's centre sits 10 plus half its width in from the right edge, and 20 down, which is
    // the middle of the 40-high name row.
    centre(m_arrow, QPointF(w - 10 - ViewGeometry::width(m_arrow) / 2, 20));
    ViewGeometry::setFrame(m_auditView, QRectF(0, 0, 85, 16));
    // The 85-wide badge is centred 42.5, half its width, to the left of a 10 gap before the arrow,
    // so its right edge ends 10 short of the arrow.
    centre(m_auditView,
           QPointF(ViewGeometry::left(m_arrow) - 10 - 42.5, ViewGeometry::centerY(m_arrow)));
    ViewGeometry::setFrame(m_lines[0], QRectF(10, 39.5, w - 20, 0.5));
    // Example: a 320-wide window gives 80-wide tiles at x 0, 80, 160 and 240, with dividers
    // centred at 79.5, 159.5 and 239.5, all halfway down the tile row.
    const qreal tileWidth = screenWidth(this) / 4;
    qreal x = 0;
    for (int i = 0; i < m_tiles.size(); ++i) {
        QWidget* tile = m_tiles[i];
        ViewGeometry::setFrame(tile, QRectF(x, NameRowHeight, tileWidth, TileHeight));
        ViewGeometry::setFrame(tile->findChild<QWidget*>(QStringLiteral("number")),
                               QRectF(0, 13, tileWidth, 22));
        ViewGeometry::setFrame(tile->findChild<QWidget*>(QStringLiteral("caption")),
                               QRectF(0, 45, tileWidth, 12));
        x += tileWidth;
        // There are only three dividers, so the last tile gets none.
        if (i < m_dividers.size()) {
            ViewGeometry::setFrame(m_dividers[i], QRectF(0, 0, 1, 40));
            centre(m_dividers[i], QPointF(x - 0.5, NameRowHeight + TileHeight / 2));
        }
    }
    ViewGeometry::setFrame(m_lines[1], QRectF(10, NameRowHeight + TileHeight - 0.5, w - 20, 0.5));
    ViewGeometry::setFrame(m_lines[2], QRectF(0, 0, w, 0.5));
    ViewGeometry::setFrame(m_lines[3], QRectF(0, CardHeight - 0.5, w, 0.5));
    // The badge has just moved, so the name and counts are fitted again against its new left edge.
    layoutTopRow();
}

void SPWHomeClassTableCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutTiles();
}
