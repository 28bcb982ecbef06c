#pragma once

#include "widgets/KJImageEditorView.h"

// A square crop editor whose frame is drawn like the banner editor's.
class SPWUserAvatarEditorView : public KJImageEditorView {
    Q_OBJECT
public:
    SPWUserAvatarEditorView(const QRectF& frame, const Image& photo, QWidget* parent = nullptr);

protected:
    static WallRectCover CreateWallRectCover(qreal editorWidth);
};
