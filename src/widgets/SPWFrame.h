#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ViewGeometry.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

class QWidget;

// A view's frame read and changed one edge or one measure at a time, in points of the
// superview, for code-built layouts. Every setter writes the whole frame at once and keeps
// what it does not name: setRight and setBottom move the view (width and height stay),
// setWidth keeps the left edge and setHeight the top edge.
namespace SPWFrame {
QPointF origin(const QWidget* view);
void setOrigin(QWidget* view, const QPointF& origin);
QSizeF size(const QWidget* view);
void setSize(QWidget* view, const QSizeF& size);

// One edge or measure each: the platform view's own.
inline constexpr auto centerX = &ViewGeometry::centerX;
inline constexpr auto setCenterX = &ViewGeometry::setCenterX;
inline constexpr auto centerY = &ViewGeometry::centerY;
inline constexpr auto setCenterY = &ViewGeometry::setCenterY;
inline constexpr auto top = &ViewGeometry::top;
inline constexpr auto setTop = &ViewGeometry::setTop;
inline constexpr auto bottom = &ViewGeometry::bottom;
inline constexpr auto setBottom = &ViewGeometry::setBottom;
inline constexpr auto right = &ViewGeometry::right;
inline constexpr auto setRight = &ViewGeometry::setRight;
inline constexpr auto left = &ViewGeometry::left;
inline constexpr auto setLeft = &ViewGeometry::setLeft;
inline constexpr auto width = &ViewGeometry::width;
inline constexpr auto setWidth = &ViewGeometry::setWidth;
inline constexpr auto height = &ViewGeometry::height;
inline constexpr auto setHeight = &ViewGeometry::setHeight;

// Removes every subview, also those that a removal adds, until none is left.
void spw_removeAllSubViews(QWidget* view);
// Rounded corners that clip the content.
void spw_setRadius(QWidget* view, qreal radius);
void spw_setBorder(QWidget* view, qreal border, const QColor& color, qreal radius);
// The view and its subviews drawn into an opaque bitmap of its bounds at the screen scale.
Image spw_snapShotImage(QWidget* view);
} // namespace SPWFrame
