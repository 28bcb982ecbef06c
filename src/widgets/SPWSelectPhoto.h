#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/services/PhotoSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "widgets/KJImageEditorViewDelegate.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>
#include <functional>

class ActionSheet;

// The public address of the stored picture and the picture as handed to the upload.
using SPWPhotoCallback = std::function<void(const QString& url, const Image& image)>;

// Takes one photo from the user and puts it in the cloud object store: the source sheet, the
// picker, the optional square or 16:9 crop, the upright JPEG upload with the cached token, and
// the callback with the public address. An owner keeps one and reuses it for every pick.
// Main thread only.
class SPWSelectPhoto : public QObject, public KJImageEditorViewDelegate {
    Q_OBJECT
public:
    // Asks for a fresh upload token at once.
    explicit SPWSelectPhoto(QObject* parent = nullptr);

    // Remembers the screen and shows the source sheet over the application window.
    void showPhotoSelection(ViewController* viewController);
    // The sheet's answer: 0 the album, 1 the camera when offered; the cancel index does nothing.
    void actionSheet(ActionSheet* sheet, int buttonIndex);
    // Without a screen to present on, nothing can be picked.
    void presentPhotoPicker(PhotoSource::SourceType sourceType);
    // A picked photo: crop editor asked for, or upload at once.
    void imagePickerController(const Image& photo, const QVariantMap& info);
    void KJImageEditorFinishedEditingImage(const Image& image) override;
    // Upright, size limit, JPEG, upload; extension "png" when none is given.
    void uploadImage(const Image& image, const OptionalString& imageExtension);
    Image imageOfRect(const QRectF& rect, const Image& image) const;

    ViewController* viewController() const { return m_viewController; }
    // Public address of the last successful upload; nothing before.
    OptionalString imageURL() const { return m_imageURL; }
    // From the start of an upload until the latest one has answered, whatever the answer: a
    // screen that sends the address must wait, for imageURL() still holds the earlier state.
    bool isUploading() const { return m_uploading; }
    QVariantMap imageInfo() const { return m_imageInfo; }
    SPWPhotoCallback callback() const { return m_callback; }
    void setCallback(SPWPhotoCallback callback) { m_callback = std::move(callback); }
    bool needResizeImage() const { return m_needResizeImage; }
    void setNeedResizeImage(bool on) { m_needResizeImage = on; }
    // (0, 0): no limit. A narrower picture is raised to the limit; a wider one is kept.
    QSizeF sizeLimit() const { return m_sizeLimit; }
    void setSizeLimit(const QSizeF& size) { m_sizeLimit = size; }
    bool isBanner() const { return m_isBanner; }
    void setIsBanner(bool on) { m_isBanner = on; }
    bool haveTakePhoto() const { return m_haveTakePhoto; }
    void setHaveTakePhoto(bool on) { m_haveTakePhoto = on; }

private:
    void uploadCompleted(quint64 generation, int statusCode, const QString& key,
                         const Image& picture);

    QPointer<ViewController> m_viewController;
    OptionalString m_imageURL;
    QVariantMap m_imageInfo;
    SPWPhotoCallback m_callback;
    bool m_needResizeImage = false;
    QSizeF m_sizeLimit;
    bool m_isBanner = false;
    bool m_haveTakePhoto = true;
    // Uploads may answer out of order; only the latest pick may set the address.
    quint64 m_uploadGeneration = 0;
    bool m_uploading = false;
};
