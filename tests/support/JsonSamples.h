#pragma once

#include "platform/foundation/Error.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Helpers for model-mapping tests, which start from one full sample object per model and vary
// it a key at a time.

// The sample with `key` set to `value`, or without `key` when `value` is undefined.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value);

// Why a sample did not map, for a failure message: the mapper's error, or nothing.
QString mappingFailure(const OptionalError& error);
