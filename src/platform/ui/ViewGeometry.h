#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>

class QWidget;

// View attributes a phone view has and a QWidget lacks, kept beside the widget:
// - an exact fractional frame: layouts compute frames such as (W − 40) / 7 and read them back to
//   place the next view; the widget itself can only sit on whole points, so the frame is kept
//   as given and the widget gets the rounded rectangle;
// - alpha, a background colour, a corner radius and a border, painted over/under the widget's
//   own painting with antialiasing (never a widget mask, which has jagged edges and also cuts
//   away the children);
// - an integer tag for finding a subview.
// Hidden is QWidget's own setHidden()/isHidden().
class ViewGeometry : public QObject {
    Q_OBJECT
public:
    static QRectF frame(const QWidget* view);
    static void setFrame(QWidget* view, const QRectF& frame);

    static qreal left(const QWidget* view) { return frame(view).left(); }
    static qreal top(const QWidget* view) { return frame(view).top(); }
    static qreal width(const QWidget* view) { return frame(view).width(); }
    static qreal height(const QWidget* view) { return frame(view).height(); }
    static qreal right(const QWidget* view) { return frame(view).x() + frame(view).width(); }
    static qreal bottom(const QWidget* view) { return frame(view).y() + frame(view).height(); }
    static qreal centerX(const QWidget* view) { return frame(view).center().x(); }
    static qreal centerY(const QWidget* view) { return frame(view).center().y(); }
    // Each setter changes one measure and keeps the others; setRight/setBottom move the view.
    static void setLeft(QWidget* view, qreal x);
    static void setTop(QWidget* view, qreal y);
    static void setWidth(QWidget* view, qreal width);
    static void setHeight(QWidget* view, qreal height);
    static void setRight(QWidget* view, qreal right);
    static void setBottom(QWidget* view, qreal bottom);
    static void setCenterX(QWidget* view, qreal x);
    static void setCenterY(QWidget* view, qreal y);

    // 1 is opaque, 0 invisible (the view still takes part in layout).
    static qreal alpha(const QWidget* view);
    static void setAlpha(QWidget* view, qreal alpha);

    static QColor backgroundColor(const QWidget* view);
    static void setBackgroundColor(QWidget* view, const QColor& color);
    static qreal cornerRadius(const QWidget* view);
    static void setCornerRadius(QWidget* view, qreal radius);
    static qreal borderWidth(const QWidget* view);
    static QColor borderColor(const QWidget* view);
    static void setBorder(QWidget* view, qreal width, const QColor& color);

    static int tag(const QWidget* view);
    static void setTag(QWidget* view, int tag);
    // The view itself or its first descendant with the tag, depth first; nullptr when none.
    static QWidget* viewWithTag(QWidget* root, int tag);

    // Deletes every child widget of the view.
    static void removeAllSubviews(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static ViewGeometry* decorator();
    static void decorate(QWidget* view);
};
