/*
 * Fits a photo into the editor, derives the allowed zoom range, and keeps the offset of the zoomed
 * photo under a crop frame centred on the editor. It also maps that frame back to photo points.
 * The constructor fits the photo first, then sets the zoom range. It then centres the content at
 * zoom 1 and goes through setZoom, so the first offset is already clamped. pan may leave the
 * offset out of range until clampOffset runs. photoRect and cutRect are derived from m_fitted,
 * m_zoom and m_offset, so they follow the same state.
 */
#include "widgets/KJImageEditorGeometry.h"

#include <QtGlobal>
#include <algorithm>

KJImageEditorGeometry::KJImageEditorGeometry(const QSizeF& editor, const QSizeF& image,
                                             const QSizeF& crop)
    : m_editor(editor)
    , m_image(image)
    , m_crop(crop) {
    const qreal w = editor.width();
    const qreal h = editor.height();
    const qreal iw = image.width();
    const qreal ih = image.height();
    // With any size that is not positive, m_fitted stays empty and the zooms stay 1, so setZoom
    // does nothing afterwards.
    if (w <= 0 || h <= 0 || iw <= 0 || ih <= 0)
        return;
    // A photo that is narrower in proportion than the editor fits its height. For example, a
    // 200×400 photo in a 320×480 editor gives 0.5 < 0.667, so fitted is 240×480 and fullZoom is
    // 400/480 ≈ 0.833.
    if (iw / ih < w / h) {
        m_fitted = QSizeF(h * iw / ih, h);
        m_fullZoom = ih / h;
    } else {
        m_fitted = QSizeF(w, w * ih / iw);
        m_fullZoom = iw / w;
    }
    const qreal fw = m_fitted.width();
    const qreal fh = m_fitted.height();
    if (fw >= crop.width() && fh >= crop.height())
        m_minZoom = 1.0;
    else
        m_minZoom = std::max(crop.width() / fw, crop.height() / fh);
    // A photo smaller than the frame still gets a little room to zoom.
    m_maxZoom = m_fullZoom < m_minZoom ? m_minZoom + 0.2 : m_fullZoom;

    // m_zoom starts at 1 because setZoom scales the offset by next / m_zoom. The offset below
    // centres the frame on the content at that zoom.
    m_zoom = 1.0;
    m_offset = QPointF((fw - crop.width()) / 2, (fh - crop.height()) / 2);
    setZoom(m_minZoom);
}

QRectF KJImageEditorGeometry::cropRect() const {
    return QRectF(
        QPointF((m_editor.width() - m_crop.width()) / 2, (m_editor.height() - m_crop.height()) / 2),
        m_crop);
}

QRectF KJImageEditorGeometry::photoRect() const {
    return QRectF(cropRect().topLeft() - m_offset, contentSize());
}

QPointF KJImageEditorGeometry::minimumOffset() const {
    return QPointF(0, 0);
}

QPointF KJImageEditorGeometry::maximumOffset() const {
    const QSizeF content = contentSize();
    // On an axis where the content is smaller than the frame, the maximum is 0, so the offset is
    // pinned at 0 there.
    return QPointF(std::max<qreal>(0, content.width() - m_crop.width()),
                   std::max<qreal>(0, content.height() - m_crop.height()));
}

bool KJImageEditorGeometry::isOffsetInRange() const {
    const QPointF lo = minimumOffset();
    const QPointF hi = maximumOffset();
    return m_offset.x() >= lo.x() && m_offset.y() >= lo.y() && m_offset.x() <= hi.x() &&
           m_offset.y() <= hi.y();
}

void KJImageEditorGeometry::pan(const QPointF& fingerDelta) {
    m_offset -= fingerDelta;
}

void KJImageEditorGeometry::setZoom(qreal zoom) {
    if (m_fitted.isEmpty())
        return;
    const qreal next = std::clamp(zoom, m_minZoom, m_maxZoom);
    const QPointF half(m_crop.width() / 2, m_crop.height() / 2);
    // The content point under the frame's centre is scaled by the zoom ratio so that it stays
    // under the centre. For example, offset (0, 80) with half (160, 160) going from zoom 1 to
    // 1.333 gives centre (213.3, 320) and offset (53.3, 160).
    const QPointF centre = (m_offset + half) * (next / m_zoom);
    m_zoom = next;
    m_offset = centre - half;
    clampOffset();
}

void KJImageEditorGeometry::clampOffset() {
    const QPointF lo = minimumOffset();
    const QPointF hi = maximumOffset();
    m_offset =
        QPointF(std::clamp(m_offset.x(), lo.x(), hi.x()), std::clamp(m_offset.y(), lo.y(), hi.y()));
}

QRectF KJImageEditorGeometry::cutRect() const {
    const qreal shown = m_fitted.width() * m_zoom;
    if (shown <= 0)
        return QRectF();
    // k turns content points into photo points. Only widths are used because zoom keeps the
    // proportions. For example, image width 200 with shown width 240 × 1.333 = 320 gives k =
    // 0.625.
    const qreal k = m_image.width() / shown;
    return QRectF(k * m_offset.x(), k * m_offset.y(), k * m_crop.width(), k * m_crop.height());
}
