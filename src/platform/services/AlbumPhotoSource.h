#pragma once

#include "platform/services/PhotoSource.h"

// The desktop's stand-in for the phone's photo picker: the album is a phone-sized screen in the
// app's window over the pictures of one folder (PhotoAlbumView), each read without turning it,
// its recorded orientation kept. There is no camera unless the deployment says so
// ([photos] camera=true), and then it is the same album.
class AlbumPhotoSource : public PhotoSource {
public:
    static constexpr QLatin1StringView PathKey{"path"};

    bool isCameraAvailable() const override;
    void pickPhoto(SourceType type, QWidget* host, QObject* context,
                   Completion completion) override;
};
