#pragma once

#include "platform/services/PhotoSource.h"

#include <QList>
#include <QObject>
#include <QTimer>

// A photo source for tests: hands out the prepared picture on the next turn of the event loop,
// as a picker would, and records which sources were asked for.
class PreparedPhotoSource : public PhotoSource {
public:
    Image next;
    bool camera = false;
    QList<SourceType> asked;

    bool isCameraAvailable() const override { return camera; }
    void pickPhoto(SourceType type, QWidget*, QObject* context, Completion completion) override {
        asked << type;
        const Image photo = next;
        QTimer::singleShot(0, context, [photo, completion] { completion(photo, QVariantMap()); });
    }
};
