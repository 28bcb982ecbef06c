#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// JSON as the server speaks it. A value is a QJsonValue; QJsonValue::Undefined stands for
// "nothing" (no reply, no key), QJsonValue::Null for a JSON null that is really there.
namespace Json {

inline constexpr QLatin1StringView ErrorDomain{"JSONErrorDomain"};

// Parses a document or a top-level fragment ("3", "\"text\"", "null"). Surrounding white space and
// a leading UTF-8 byte-order mark are allowed. On failure answers Undefined and fills *error when
// given.
QJsonValue parse(const QByteArray& bytes, OptionalError* error = nullptr);

// Writes a value as indented JSON (fragments included), for logs and messages.
QString indented(const QJsonValue& value);

// Writes a value compactly.
QByteArray compact(const QJsonValue& value);

// Arrays and objects without JSON nulls, recursively: an element or member whose value is null is
// left out. A top-level null comes back unchanged. Only the containers that held a null are
// copied; a value without nulls comes back as it is, shared.
QJsonValue removingNulls(const QJsonValue& value);

// Replaces, at any depth, the values of the named keys with a mask, so that a secret never
// reaches a log line.
QJsonValue masked(const QJsonValue& value, const QStringList& secretKeys,
                  const QString& mask = QStringLiteral("******"));

// What a log line quotes of an array or object: the text indented() writes of
// masked(removingNulls(value), secretKeys), cut as Log::bounded(text, limit) cuts it but ending
// in "…(more than `limit` characters)": only the part that is kept is written and the rest is
// not visited, so quoting a reply of any size costs about `limit` characters of work.
QString quotedForLog(const QJsonValue& value, const QStringList& secretKeys, qsizetype limit,
                     const QString& mask = QStringLiteral("******"));

} // namespace Json
