#pragma once

#include <QVariant>

class FixtureServer;
class SPWHeadButton;

// The way of a new avatar in a screen test: the photo picker hands back a prepared picture, the
// square cut is confirmed and the fixture server plays the object store. While an AvatarUpload
// lives, uploads go to the server's store under the upload token below and their public
// addresses start with Bucket; the settings it changed come back when it goes.
class AvatarUpload {
public:
    static inline const QString Bucket = QStringLiteral("http://img.test");
    static inline const QString Token = QStringLiteral("up-token");

    explicit AvatarUpload(FixtureServer& server);
    ~AvatarUpload();
    AvatarUpload(const AvatarUpload&) = delete;
    AvatarUpload& operator=(const AvatarUpload&) = delete;

    // A finger taps the head button, picks the album and confirms the cut; true once the button
    // holds the uploaded picture's address.
    static bool pick(SPWHeadButton* button);

private:
    QVariant m_savedHost;
    QVariant m_savedBucket;
};
