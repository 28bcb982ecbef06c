/*
 * Lets the user choose a picture through a file dialog titled by source type. The chosen file is
 * read, and the completion gets the picture and its path straight from the dialog's selection
 * signal. The camera is available only when the deployment's photos/camera is true. A null host is
 * passed to the dialog as its parent.
 */
#include "platform/services/FileChooserPhotoSource.h"

#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Log.h"

#include <QFileDialog>
#include <QPointer>

bool FileChooserPhotoSource::isCameraAvailable() const {
    return DeploymentSettings::instance().value(QStringLiteral("photos/camera"), false).toBool();
}

void FileChooserPhotoSource::pickPhoto(SourceType type, QWidget* host, QObject* context,
                                       Completion completion) {
    auto* dialog = new QFileDialog(host, type == SourceType::Camera ? QStringLiteral("拍照")
                                                                    : QStringLiteral("相册"));
    // The dialog deletes itself once closed, so nothing else has to own it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Exactly one existing file can be picked. The filter only narrows the listing;
    // Image::fromFile still decides whether the file is a picture.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("图片 (*.jpg *.jpeg *.png *.heic *.bmp *.gif)"));
    QPointer<QObject> guard(context);
    // The connection lives with the dialog, and the guard drops the choice if the context was
    // destroyed while the dialog was open.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [guard, completion = std::move(completion)](const QString& path) {
                         if (!guard)
                             return;
                         const Image photo = Image::fromFile(path);
                         if (photo.isNull()) {
                             SPWLogError(QStringLiteral("not a picture: %1").arg(path));
                             return;
                         }
                         completion(photo, QVariantMap{{PathKey, path}});
                     });
    // open() returns at once; the completion runs later, and never if the dialog is cancelled.
    dialog->open();
}
