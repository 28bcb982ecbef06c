#pragma once

#include "platform/foundation/Error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>
#include <optional>
#include <type_traits>

// What a completion received, read as the type the caller expects:
//
//   handler->setCompletionHandler([](const QVariant& result, const OptionalError& error) {
//       if (auto school = resultAs<std::shared_ptr<SPWSchoolInfo>>(result, error)) ...
//       if (auto data = resultAs<QJsonObject>(result, error)) ...
//
// Nothing comes back when an error came with the result: when the data did not map, the result
// is the raw reply, which must never be taken for the data. Nothing comes back either when no
// result came, or when it holds another type. Raw data may be read as QJsonValue, or as a
// QJsonObject, QJsonArray or QString when the value is of that kind; models as the
// std::shared_ptr or QList of them that their request class hands on.
template <class T>
std::optional<T> resultAs(const QVariant& result, const OptionalError& error) {
    if (error || !result.isValid())
        return std::nullopt;
    if constexpr (std::is_same_v<T, QJsonValue> || std::is_same_v<T, QJsonObject> ||
                  std::is_same_v<T, QJsonArray> || std::is_same_v<T, QString>) {
        if (result.metaType() != QMetaType::fromType<QJsonValue>())
            return std::nullopt;
        const QJsonValue value = result.value<QJsonValue>();
        if constexpr (std::is_same_v<T, QJsonValue>) {
            if (value.isUndefined())
                return std::nullopt;
            return value;
        } else if constexpr (std::is_same_v<T, QJsonObject>) {
            if (!value.isObject())
                return std::nullopt;
            return value.toObject();
        } else if constexpr (std::is_same_v<T, QJsonArray>) {
            if (!value.isArray())
                return std::nullopt;
            return value.toArray();
        } else {
            if (!value.isString())
                return std::nullopt;
            return value.toString();
        }
    } else {
        if (result.metaType() != QMetaType::fromType<T>())
            return std::nullopt;
        return result.value<T>();
    }
}
