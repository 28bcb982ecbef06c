#pragma once

#include "platform/ui/Image.h"

#include <QVariantMap>
#include <functional>
#include <memory>

class QObject;
class QWidget;

// Where the user's photos come from: the album and, on a phone that has one, the camera. The
// app asks the current source; tests put in a source of their own. Main thread only.
class PhotoSource {
public:
    enum class SourceType { PhotoLibrary = 0, Camera = 1 };
    // photo: as stored, its orientation recorded, not applied. info: what the source knows of it.
    using Completion = std::function<void(const Image& photo, const QVariantMap& info)>;

    virtual ~PhotoSource() = default;

    // Whether a rear camera can take a photo.
    virtual bool isCameraAvailable() const = 0;
    // Shows the picker over host and closes it once the user picked or cancelled. The completion
    // runs at most once, never inside the call, and not at all after a cancel or once context is
    // gone.
    virtual void pickPhoto(SourceType type, QWidget* host, QObject* context,
                           Completion completion) = 0;

    // The album screen unless a source was set.
    static PhotoSource* current();
    // nullptr goes back to the album screen.
    static void setCurrent(std::shared_ptr<PhotoSource> source);
};
