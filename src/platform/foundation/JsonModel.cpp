#include "platform/foundation/JsonModel.h"

#include "platform/foundation/Values.h"

namespace JsonModel {

QString kindName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("boolean");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    default:
        return QStringLiteral("nothing");
    }
}

Error wrongKind(const QString& property, const QString& key, const QJsonValue& value,
                const char* expected) {
    return Error(ErrorDomain, WrongKind,
                 QStringLiteral("Value for \"%1\" (property %2) is a %3, expected a %4")
                     .arg(key, property, kindName(value), QString::fromLatin1(expected)));
}

Transformed<std::optional<QUrl>> urlFromText(const QJsonValue& value) {
    using T = Transformed<std::optional<QUrl>>;
    if (!value.isString())
        return T::failure(Error(ErrorDomain, TransformFailed,
                                QStringLiteral("a %1 is not an address").arg(kindName(value))));
    const QString text = value.toString();
    if (text.isEmpty())
        return T::none();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return T::failure(
            Error(ErrorDomain, TransformFailed, QStringLiteral("Not an address: %1").arg(text)));
    return T::of(url);
}

Transformed<std::optional<QDateTime>> dateFromEpochSecondsText(const QJsonValue& value) {
    using T = Transformed<std::optional<QDateTime>>;
    if (!value.isString())
        return T::none();
    const qint64 seconds = Values::integerValue(QStringView(value.toString()));
    return T::of(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
}

Transformed<bool> boolFromTextOrNumber(const QJsonValue& value) {
    using T = Transformed<bool>;
    if (value.isBool()) // a JSON boolean is a number to the server's clients
        return T::of(value.toBool());
    if (value.isDouble())
        return T::of(value.toDouble() != 0.0);
    if (value.isString())
        return T::of(Values::boolValue(QStringView(value.toString())));
    return T::failure(Error(ErrorDomain, TransformFailed,
                            QStringLiteral("a %1 is not a flag").arg(kindName(value))));
}

} // namespace JsonModel
