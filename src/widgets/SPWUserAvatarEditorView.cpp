/*
 * Passes the base editor a square black cover as wide as the editor, the width rounded through
 * float, so the crop spans the editor's width.
 */
#include "widgets/SPWUserAvatarEditorView.h"

SPWUserAvatarEditorView::SPWUserAvatarEditorView(const QRectF& frame, const Image& photo,
                                                 QWidget* parent)
    : KJImageEditorView(frame, photo, CreateWallRectCover(frame.width()), parent) {
}

KJImageEditorView::WallRectCover SPWUserAvatarEditorView::CreateWallRectCover(qreal editorWidth) {
    const qreal side = qreal(float(editorWidth));
    return {QSizeF(side, side), QColor(Qt::black)};
}
