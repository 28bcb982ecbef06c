/*
 * Takes one photo from choice to stored object. showPhotoSelection offers the album and, when
 * allowed, the camera. A picked photo goes to a crop editor or straight to uploadImage, and the KJ
 * editor returns its result through KJImageEditorFinishedEditingImage. uploadImage straightens,
 * scales and JPEG-encodes the picture and puts it to the object store under a timestamped random
 * key. uploadCompleted, for the latest upload only, sets the public address and calls the
 * callback. A generation counter and m_uploading tie the asynchronous answers to the most recent
 * pick.
 */
#include "widgets/SPWSelectPhoto.h"

#include "models/SPWUploadMgr.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/services/ObjectStoreUploader.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewController.h"
#include "widgets/Cut.h"
#include "widgets/KJImageEditorView.h"
#include "widgets/SPWImageEditorView.h"
#include "widgets/SPWProgressHUD.h"

#include <QRandomGenerator>

namespace {
// Two uploads in the same second must not overwrite each other's object.
QString randomPart() {
    // Four 32-bit system-random values, each written as 8 zero-padded hex digits, give 32 hex
    // characters.
    QString hex;
    for (int i = 0; i < 4; ++i)
        hex += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16,
                                        QLatin1Char('0'));
    return hex;
}
} // namespace

SPWSelectPhoto::SPWSelectPhoto(QObject* parent)
    : QObject(parent) {
    // Asking for the token here, before any pick, gives it time to be cached before uploadImage
    // reads it.
    SPWUploadMgr::GetInstance()->getQiNiuToken();
}

void SPWSelectPhoto::showPhotoSelection(ViewController* viewController) {
    m_viewController = viewController;
    QStringList choices{QStringLiteral("相册")};
    // The camera is offered only on a device that has one, for a non-banner picker with
    // m_haveTakePhoto on; only then can index 1 come back.
    if (PhotoSource::current()->isCameraAvailable() && !m_isBanner && m_haveTakePhoto)
        choices << QStringLiteral("拍照");
    auto* sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), choices);
    // The sheet may answer after this object is destroyed; the QPointer drops that answer.
    QPointer<SPWSelectPhoto> self(this);
    sheet->setCallback([self, sheet](int index) {
        if (self)
            self->actionSheet(sheet, index);
    });
    sheet->show();
}

void SPWSelectPhoto::actionSheet(ActionSheet* sheet, int buttonIndex) {
    if (sheet && buttonIndex == sheet->cancelButtonIndex())
        return;
    if (buttonIndex == 0)
        presentPhotoPicker(PhotoSource::SourceType::PhotoLibrary);
    else if (buttonIndex == 1)
        presentPhotoPicker(PhotoSource::SourceType::Camera);
}

void SPWSelectPhoto::presentPhotoPicker(PhotoSource::SourceType sourceType) {
    if (!m_viewController)
        return;
    PhotoSource::current()->pickPhoto(sourceType, m_viewController->view(), this,
                                      [this](const Image& photo, const QVariantMap& info) {
                                          imagePickerController(photo, info);
                                      });
}

void SPWSelectPhoto::imagePickerController(const Image& photo, const QVariantMap& info) {
    m_imageInfo = info;
    QWidget* host = m_viewController ? m_viewController->view() : nullptr;
    // The KJ editor is used when resizing is asked for and the banner editor when isBanner is set;
    // with neither flag the photo uploads at once.
    if (m_needResizeImage && host) {
        auto* editor = new KJImageEditorView(QRectF(host->rect()), photo, host);
        editor->setProDelegate(this);
        editor->show();
        editor->raise();
    }
    if (m_isBanner && host) {
        auto* editor = new SPWImageEditorView(
            QRectF(0, 0, ScreenMetrics::width(), ScreenMetrics::height()), photo, host);
        editor->setProDelegate(this);
        editor->show();
        editor->raise();
    }
    if (!m_needResizeImage && !m_isBanner)
        uploadImage(photo, std::nullopt);
}

void SPWSelectPhoto::KJImageEditorFinishedEditingImage(const Image& image) {
    uploadImage(image, std::nullopt);
}

void SPWSelectPhoto::uploadImage(const Image& image, const OptionalString& imageExtension) {
    Image upright = image.fixOrientation();
    // An absent or empty extension becomes png; the extension is used only in the object key.
    const QString extension =
        imageExtension.value_or(QString()).isEmpty() ? QStringLiteral("png") : *imageExtension;
    // A limit width of 0 turns the limit off; otherwise only a narrower picture is scaled, never a
    // wider one.
    if (m_sizeLimit.width() != 0 && upright.size().width() < m_sizeLimit.width())
        upright = clipImageWithScaleWithsize(upright, m_sizeLimit);
    const QByteArray data = upright.jpegData(0.5);
    const QString key = QStringLiteral("Sproutway_%1_%2.%3")
                            .arg(Clock::now().toSecsSinceEpoch())
                            .arg(randomPart(), extension);
    spw_showProgress(m_viewController);

    const std::optional<QString> token = SPWUploadMgr::uploadToken();
    // Without a cached token nothing is sent. The progress shown just above is hidden, a toast
    // goes to the window (this is neither screen nor view), and a new token is requested for the
    // next try. The generation is not advanced, so an earlier upload still pending stays the
    // latest.
    if (!token || token->isEmpty()) {
        spw_hideProgress(m_viewController);
        spw_showToastMessage(QStringLiteral("上传失败，请重试"), this);
        SPWUploadMgr::GetInstance()->getQiNiuToken();
        return;
    }
    // Each upload takes a new generation; an earlier upload answering later finds a mismatch in
    // uploadCompleted and is ignored.
    const quint64 generation = ++m_uploadGeneration;
    m_uploading = true;
    QPointer<SPWSelectPhoto> self(this);
    ObjectStoreUploader::putData(
        data, key, *token,
        [self, generation, image](int statusCode, const QString& storedKey, const QJsonValue&) {
            SPWLogError(QStringLiteral("info.statusCode=%1").arg(statusCode));
            if (self)
                self->uploadCompleted(generation, statusCode, storedKey, image);
        });
}

void SPWSelectPhoto::uploadCompleted(quint64 generation, int statusCode, const QString& key,
                                     const Image& picture) {
    if (generation != m_uploadGeneration)
        return; // a later pick is under way or done; its answer decides
    // Only the latest upload's answer clears the flag, success or failure, so isUploading stays
    // true while a newer upload is pending.
    m_uploading = false;
    spw_hideProgress(m_viewController);
    if (statusCode != 200) {
        spw_showToastMessage(QStringLiteral("上传失败，请重新添加"), m_viewController);
        return;
    }
    // The address changes only on status 200; a failed upload leaves the earlier address in place.
    m_imageURL = ObjectStoreUploader::publicAddress(key);
    if (m_callback)
        m_callback(*m_imageURL, picture);
}

Image SPWSelectPhoto::imageOfRect(const QRectF& rect, const Image& image) const {
    return KJImageEditorView::imageOfRect(rect, image);
}
