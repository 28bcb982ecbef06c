/*
 * Writes pictures as PNG files into one folder, synchronously, and reports the result through a
 * queued completion. The folder override and the denial flag are process-wide state that save
 * reads on every call; save checks denial, then a null image, then creates the folder before
 * writing.
 */
#include "platform/services/PhotoAlbum.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {
QString& configuredDirectory() {
    static QString value;
    return value;
}
bool accessDenied = false;

OptionalError save(const Image& image) {
    if (accessDenied)
        return Error(PhotoAlbum::ErrorDomain, PhotoAlbum::AccessDenied,
                     QStringLiteral("没有访问照片的权限"));
    if (image.isNull())
        return Error(PhotoAlbum::ErrorDomain, PhotoAlbum::NoImage, QStringLiteral("没有图片"));
    const QString folder = PhotoAlbum::directory();
    if (!QDir().mkpath(folder))
        return Error(PhotoAlbum::ErrorDomain, PhotoAlbum::WriteFailed,
                     QStringLiteral("无法保存图片"));
    // Names come from the clock in the app's time zone to the second; when IMG_<time>.png exists
    // the loop tries IMG_<time>_1.png, then _2, and so on.
    const QString stem = QStringLiteral("IMG_") +
                         Clock::now().toTimeZone(Clock::timeZone()).toString("yyyyMMdd_HHmmss");
    QString path = QDir(folder).filePath(stem + QStringLiteral(".png"));
    // Saving the same picture twice in one second must keep both.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(stem).arg(n));
    if (!image.uprightBitmap().save(path, "PNG"))
        return Error(PhotoAlbum::ErrorDomain, PhotoAlbum::WriteFailed,
                     QStringLiteral("无法保存图片"));
    return std::nullopt;
}
} // namespace

QString PhotoAlbum::directory() {
    return configuredDirectory().isEmpty()
               ? QDir(Folders::root()).filePath(QStringLiteral("Pictures"))
               : configuredDirectory();
}

void PhotoAlbum::setDirectory(const QString& path) {
    configuredDirectory() = path;
}

bool PhotoAlbum::isAccessDenied() {
    return accessDenied;
}

void PhotoAlbum::setAccessDenied(bool denied) {
    accessDenied = denied;
}

void PhotoAlbum::writeImage(const Image& image, QObject* context, Completion completion) {
    // The file is written even when no completion is given.
    const OptionalError error = save(image);
    if (!completion)
        return;
    // A null context falls back to the application object; a queued call to a receiver destroyed
    // before it runs is dropped by Qt.
    QObject* receiver = context ? context : QCoreApplication::instance();
    QMetaObject::invokeMethod(
        receiver, [completion = std::move(completion), error] { completion(error); },
        Qt::QueuedConnection);
}
