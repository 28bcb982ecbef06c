/*
 * Lets the user choose a picture from one folder in a PhotoAlbumView shown over the host's window.
 * The chosen file is read, and the picture and its path are handed to the completion in a later
 * event-loop turn. The camera counts as available only when the deployment's photos/camera is
 * true; by default it is not.
 */
#include "platform/services/AlbumPhotoSource.h"

#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Log.h"
#include "platform/ui/PhotoAlbumView.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

bool AlbumPhotoSource::isCameraAvailable() const {
    return DeploymentSettings::instance().value(QStringLiteral("photos/camera"), false).toBool();
}

void AlbumPhotoSource::pickPhoto(SourceType type, QWidget* host, QObject* context,
                                 Completion completion) {
    // Without a host nothing is shown and the completion is never called.
    if (!host)
        return;
    auto* album = new PhotoAlbumView(host->window(), PhotoAlbumView::defaultFolder(),
                                     type == SourceType::Camera ? QStringLiteral("拍照")
                                                                : QStringLiteral("相册"));
    // Both the choice and the deferred call check this pointer, so nothing reaches a context that
    // has been destroyed.
    QPointer<QObject> guard(context);
    album->onChosen([guard, completion = std::move(completion)](const QString& path) {
        if (!guard)
            return;
        const Image photo = Image::fromFile(path);
        // A file that cannot be read as a picture is only logged; the completion is not called.
        if (photo.isNull()) {
            SPWLogError(QStringLiteral("not a picture: %1").arg(path));
            return;
        }
        // Never inside the tap that chose it, as the phone's picker answers after it closed.
        QTimer::singleShot(0, guard.data(), [guard, completion, photo, path] {
            if (guard)
                completion(photo, QVariantMap{{PathKey, path}});
        });
    });
}
