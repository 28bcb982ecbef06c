#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>
#include <QUrl>

class ActivityIndicatorView;
class ImageLoader;
class ImageView;
class Timer;

// One picture over the whole screen on black: loaded from its address, fitted to the screen,
// zoomed by a double tap (1 to 3 times, more for a very wide picture) and panned; a long press
// offers to save it to the photo album, a single tap fades the viewer out and removes it. The
// opener adds it to its window and keeps no reference: the viewer deletes itself when closed.
class ZVCheckBigImageView : public ScrollView {
    Q_OBJECT
public:
    static constexpr int LongPressMs = 500;

    explicit ZVCheckBigImageView(const QRectF& frame, QWidget* parent = nullptr);
    ~ZVCheckBigImageView() override;

    // Shows the thumbnail (may be null), starts the spinner and loads the picture; a failed load
    // leaves whatever is shown.
    void StartReviewImages(const Image& thumbnail, const QUrl& url);

    const Image& propImage() const { return m_propImage; }
    // Shows the picture fitted to the screen.
    void setPropImage(const Image& image);

    // The loader for the picture (the shared one unless set).
    void setImageLoader(ImageLoader* loader);

    ImageView* imageView() const { return m_pImageView; }
    ActivityIndicatorView* activityIndicator() const { return m_pActivityIndicatorV; }
    ActionSheet* actionSheet() const { return m_pActionSheet; }
    bool isClosing() const { return m_closing; }

    // What the gestures do. A point is in the viewer's coordinates.
    void CancelReviewImage();
    void zoomInOrOut(const QPointF& point);
    void SaveImageToAlbum();

protected:
    void handleTap(const QPointF& contentPoint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scrollViewDidZoom();
    void actionSheetClicked(int buttonIndex);
    void imageDidFinishSaving(const OptionalError& error);

    ImageView* m_pImageView = nullptr;
    QPointer<ActionSheet> m_pActionSheet;
    ActivityIndicatorView* m_pActivityIndicatorV = nullptr;
    Image m_propImage;
    Timer* m_singleTapTimer = nullptr;
    Timer* m_longPressTimer = nullptr;
    bool m_longPressFired = false;
    bool m_afterDoubleTap = false;
    bool m_closing = false;
};
