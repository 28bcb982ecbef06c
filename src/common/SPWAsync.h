#pragma once

#include <QString>
#include <QVariantMap>

// Posts a notification on the main thread after the current pass of its event loop, from any
// thread; waiting notifications of equal name and sender are merged into one.
void SPW_AsyncNotif(const QString& name, const void* object, const QVariantMap& userInfo);
