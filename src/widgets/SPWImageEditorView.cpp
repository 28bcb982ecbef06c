#include "widgets/SPWImageEditorView.h"

SPWImageEditorView::SPWImageEditorView(const QRectF& frame, const Image& photo, QWidget* parent)
    : KJImageEditorView(frame, photo, CreateWallRectCover(frame.width()), parent) {
}

KJImageEditorView::WallRectCover SPWImageEditorView::CreateWallRectCover(qreal editorWidth) {
    // Single precision, as the frame's size is kept; 16:9 of 375 is exactly 210.9375.
    const float side = float(editorWidth);
    const float height = side * 0.0625f * 9.0f;
    return {QSizeF(side, height), QColor(Qt::black)};
}
