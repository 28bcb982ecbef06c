/*
 * Copies a sample object with one key replaced or dropped, and turns an optional mapping error
 * into its description.
 */
#include "support/JsonSamples.h"

QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value) {
    // An undefined value drops the key, so a test can check a sample that lacks it.
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

QString mappingFailure(const OptionalError& error) {
    return error ? error->description() : QString();
}
