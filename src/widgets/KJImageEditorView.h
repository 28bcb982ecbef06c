#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/WeakDelegate.h"
#include "widgets/KJImageEditorGeometry.h"
#include "widgets/KJImageEditorViewDelegate.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

class Button;
class KJPictureEditorScrollView;

// A full-size editor laid over a screen: the photo on black behind a fixed square crop frame as
// wide as the editor. The user pans and zooms the photo, then "选择" hands the frame's contents
// to the delegate, or "取消" gives up; either way the editor removes itself.
class KJImageEditorView : public QWidget {
    Q_OBJECT
public:
    KJImageEditorView(const QRectF& frame, const Image& photo, QWidget* parent = nullptr);

    // Not owned. A delegate that is also a QObject is forgotten when it goes away.
    KJImageEditorViewDelegate* proDelegate() const { return m_pDelegate.get(); }
    void setProDelegate(KJImageEditorViewDelegate* delegate) { m_pDelegate.set(delegate); }

    // The last cut made by Choose; null before.
    Image GetResultImage() const { return m_pResultImage; }
    void Cancel();
    // Settles a photo that is still moving first, so that the cut is always covered by it.
    void Choose();

    const KJImageEditorGeometry& geometry() const { return m_geometry; }
    KJPictureEditorScrollView* scrollView() const { return m_pScrollView; }
    Button* cancelButton() const { return m_cancelButton; }
    Button* chooseButton() const { return m_chooseButton; }

    // The part of the photo inside rect (photo points), mapped through its orientation onto the
    // stored bitmap and kept in that orientation.
    static Image imageOfRect(const QRectF& rect, const Image& image);
    // The picture redrawn upright at size (points, at the screen's scale), or the picture itself
    // when it is narrower: never enlarged.
    static Image imageWithImage(const Image& image, const QSizeF& size);
    static Image Get640PixImageFromImage(const Image& image, const QRectF& rect);
    static Image Get640PixImageFromImageOfCenterBigestRect(const Image& image);

protected:
    // The crop frame's shape and border of one kind of editor.
    struct WallRectCover {
        QSizeF size;
        QColor border; // invalid: the platform's default border colour
    };
    static WallRectCover CreateWallRectCover(qreal editorWidth);
    KJImageEditorView(const QRectF& frame, const Image& photo, const WallRectCover& cover,
                      QWidget* parent);

private:
    void build(const WallRectCover& cover);

    Image m_photo;
    KJImageEditorGeometry m_geometry;
    KJPictureEditorScrollView* m_pScrollView = nullptr;
    Button* m_cancelButton = nullptr;
    Button* m_chooseButton = nullptr;
    QSizeF m_imageSize;
    Image m_pResultImage;
    WeakDelegate<KJImageEditorViewDelegate> m_pDelegate;
};
