#pragma once

#include "platform/ui/Image.h"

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
qreal centerX(const QWidget* view);
void setCenterX(QWidget* view, qreal centerX);
qreal centerY(const QWidget* view);
void setCenterY(QWidget* view, qreal centerY);
qreal top(const QWidget* view);
void setTop(QWidget* view, qreal top);
qreal bottom(const QWidget* view);
void setBottom(QWidget* view, qreal bottom);
qreal right(const QWidget* view);
void setRight(QWidget* view, qreal right);
qreal left(const QWidget* view);
void setLeft(QWidget* view, qreal left);
qreal width(const QWidget* view);
void setWidth(QWidget* view, qreal width);
qreal height(const QWidget* view);
void setHeight(QWidget* view, qreal height);

// Removes every subview, also those that a removal adds, until none is left.
void spw_removeAllSubViews(QWidget* view);
// Rounded corners that clip the content.
void spw_setRadius(QWidget* view, qreal radius);
void spw_setBorder(QWidget* view, qreal border, const QColor& color, qreal radius);
// The view and its subviews drawn into an opaque bitmap of its bounds at the screen scale.
Image spw_snapShotImage(QWidget* view);
} // namespace SPWFrame
