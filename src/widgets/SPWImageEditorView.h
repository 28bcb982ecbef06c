#pragma once

#include "widgets/KJImageEditorView.h"

// The crop editor with a 16:9 frame as wide as the editor, for the school's banner.
class SPWImageEditorView : public KJImageEditorView {
    Q_OBJECT
public:
    SPWImageEditorView(const QRectF& frame, const Image& photo, QWidget* parent = nullptr);

protected:
    static WallRectCover CreateWallRectCover(qreal editorWidth);
};
