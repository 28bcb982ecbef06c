#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The pan-and-zoom state of a crop editor, without any widget: a photo fitted into the editor,
// a crop frame centred on the editor and the photo zoomed and moved under the frame. Kept apart
// from the drawing so that every number a user sees can be checked exactly.
//
// Coordinates: the content is the fitted photo at the current zoom; the offset is the content
// point that lies under the crop frame's top-left corner.
class KJImageEditorGeometry {
public:
    KJImageEditorGeometry() = default;
    // editor: the editor's size; image: the photo as displayed, in points; crop: the frame.
    KJImageEditorGeometry(const QSizeF& editor, const QSizeF& image, const QSizeF& crop);

    QSizeF editorSize() const { return m_editor; }
    QSizeF imageSize() const { return m_image; }
    QSizeF cropSize() const { return m_crop; }
    // The photo fitted into the editor at zoom 1, keeping its proportions.
    QSizeF fittedSize() const { return m_fitted; }
    // The zoom at which one photo point covers one screen point.
    qreal fullDetailZoom() const { return m_fullZoom; }
    qreal minimumZoom() const { return m_minZoom; }
    qreal maximumZoom() const { return m_maxZoom; }
    qreal zoom() const { return m_zoom; }
    QPointF offset() const { return m_offset; }
    QSizeF contentSize() const { return m_fitted * m_zoom; }
    // The crop frame in editor coordinates.
    QRectF cropRect() const;
    // Where the photo is drawn, in editor coordinates.
    QRectF photoRect() const;

    // The range the offset settles into: the photo covers the frame wherever it can.
    QPointF minimumOffset() const;
    QPointF maximumOffset() const;
    bool isOffsetInRange() const;

    // The finger moves by delta; the photo follows, also past the edges (it settles later).
    void pan(const QPointF& fingerDelta);
    void setOffset(const QPointF& offset) { m_offset = offset; }
    // Zooms about the crop frame's centre, within the allowed zooms, then settles the offset.
    void setZoom(qreal zoom);
    // Moves the offset back into its range (the end of a drag, or a choice while moving).
    void clampOffset();

    // The part of the photo under the crop frame, in photo points.
    QRectF cutRect() const;

private:
    QSizeF m_editor;
    QSizeF m_image;
    QSizeF m_crop;
    QSizeF m_fitted;
    qreal m_fullZoom = 1.0;
    qreal m_minZoom = 1.0;
    qreal m_maxZoom = 1.0;
    qreal m_zoom = 1.0;
    QPointF m_offset;
};
