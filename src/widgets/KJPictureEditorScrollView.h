#pragma once

#include <QPixmap>
#include <QPointF>
#include <QWidget>

class KJImageEditorGeometry;

// The surface that shows the photo under the crop frame and takes the user's drags and zooms.
// It covers the whole editor, so a drag that starts outside the crop frame still moves the
// photo; the photo and the frame's border are drawn from the editor's geometry in one pass.
class KJPictureEditorScrollView : public QWidget {
    Q_OBJECT
public:
    KJPictureEditorScrollView(KJImageEditorGeometry* geometry, const QPixmap& photo,
                              QWidget* parent = nullptr);

    // The crop frame's border; an invalid colour draws none.
    void setBorderColor(const QColor& color);
    bool isDragging() const { return m_dragging; }
    // Drag driver for tests and the mouse alike: the photo follows the finger, and settles back
    // under the frame when the finger lets go.
    void drag(const QPointF& fingerDelta);
    void endDrag();
    // Zoom about the frame's centre by a factor of the current zoom.
    void zoomBy(qreal factor);

Q_SIGNALS:
    void didScroll();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    KJImageEditorGeometry* m_geometry;
    QPixmap m_photo;
    QColor m_border;
    bool m_dragging = false;
    QPointF m_lastMouse;
};
