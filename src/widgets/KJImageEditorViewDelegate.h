#pragma once

#include "platform/ui/Image.h"

// Answers of a crop editor. Choosing must be answered; cancelling may be ignored.
class KJImageEditorViewDelegate {
public:
    virtual ~KJImageEditorViewDelegate() = default;
    // "选择" tapped: the cut, redrawn at twice the crop frame's size unless narrower.
    virtual void KJImageEditorFinishedEditingImage(const Image& image) = 0;
    // "取消" tapped.
    virtual void KJImageEditorCancelEditingImage() {}
};
