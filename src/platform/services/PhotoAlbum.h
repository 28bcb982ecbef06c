#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"

#include <QObject>
#include <QString>
#include <functional>

// The phone's photo album, as far as the app writes to it: a picture is saved as a new PNG file
// in one folder (<root>/Pictures unless set). Access may be denied, as the user can refuse it on
// the phone; a denied album saves nothing and reports an error. Main thread only.
class PhotoAlbum {
public:
    using Completion = std::function<void(const OptionalError& error)>;

    static constexpr QLatin1StringView ErrorDomain{"PhotoAlbumErrorDomain"};
    enum ErrorCode { AccessDenied = -3310, WriteFailed = -3301, NoImage = -3302 };

    static QString directory();
    // An empty path goes back to <root>/Pictures.
    static void setDirectory(const QString& path);
    static bool isAccessDenied();
    static void setAccessDenied(bool denied);

    // Saves the picture upright under a new name and completes on a later turn of the event loop
    // (never inside the call); `context` going away drops the completion.
    static void writeImage(const Image& image, QObject* context, Completion completion);
};
