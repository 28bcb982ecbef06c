#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageForm.h"

#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

class ImageLoader;
class QPainter;

// Shows a picture, and loads one by address. Every load is tagged: a newer load, a cancel or a
// reuse of the cell that holds the view supersedes the older one, whose picture then never lands.
class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };
    using Completion =
        std::function<void(const Image& image, const OptionalError& error, const QUrl& url)>;

    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    const Image& image() const { return m_image; }
    // Shows the picture; a URL load still under way is cancelled, so it never replaces it.
    void setImage(const Image& image);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    // The loader to use; the shared one when none is set.
    void setImageLoader(ImageLoader* loader);
    // Whether the view's loads ask again for an address that gave no picture for good before,
    // which the loader otherwise answers at once with its old error (ImageLoader::Failed).
    void setRetriesFailed(bool retries) { m_retriesFailed = retries; }

    // Shows the placeholder, then the picture when it arrives. The completion runs for this load
    // only, with the picture or the error (the placeholder stays on an error). The picture comes
    // in the view's own form (ImageForm::forView), asked for once the view has its size
    // (ImageForm::whenSized) and again when ImageForm::refitBox says, the view showing the one it
    // has meanwhile.
    void setImageUrl(const QUrl& url, const Image& placeholder = Image(),
                     Completion completion = Completion());
    // The same with the picture in the loader's form for this view; no form: the view's own.
    void setImageUrl(const QUrl& url, const ImageForm& form, const Image& placeholder,
                     Completion completion);
    QUrl imageUrl() const { return m_url; }
    // Whether a load by address is still under way (the placeholder shows meanwhile).
    bool isLoading() const { return m_requestId != 0 || m_askPending; }
    void cancelImageLoad();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageLoader* loader() const;
    ImageForm::Fit fit() const;
    void startLoad(const ImageForm& form, Completion completion);
    // Asks for the picture in the view's own form, at the size it is drawn.
    void askOwnForm(Completion completion);
    // Asks again for the picture shown in the view's own form when the view now shows more of it
    // than it was asked for, or far less than a picture asked for before it had its size.
    void refit();
    void showPicture(const Image& image);
    void drawPicture(QPainter& painter, qreal radius) const;

    Image m_image;
    QImage m_upright;
    // The picture as last drawn into the view, when drawing it takes more than a copy.
    QPixmap m_drawn;
    qreal m_drawnRadius = 0;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    QPointer<ImageLoader> m_loader;
    QUrl m_url;
    quint64 m_loadTag = 0;
    quint64 m_requestId = 0;
    // The view's own form was asked for (the caller named none), for this box in points (empty:
    // the size was not known, the screen's bound was used).
    bool m_ownForm = false;
    QSizeF m_formBox;
    bool m_askPending = false;   // the view's own form is to be asked for once it has its size
    bool m_pictureShown = false; // the loaded picture, not the placeholder
    bool m_retriesFailed = false;
};
