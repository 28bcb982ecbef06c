#include "platform/foundation/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace Json {

QJsonValue parse(const QByteArray& bytes, OptionalError* error) {
    // Servers written on some platforms start UTF-8 with a byte-order mark; it is no JSON.
    static const QByteArray ByteOrderMark("\xEF\xBB\xBF");
    const QByteArrayView text = bytes.startsWith(ByteOrderMark)
                                    ? QByteArrayView(bytes).sliced(ByteOrderMark.size())
                                    : QByteArrayView(bytes);
    // QJsonDocument refuses scalars at the top: wrap the text in an array and unwrap it.
    QByteArray wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped.append('[').append(text).append(']');
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
        if (error) {
            const QString reason = parseError.error != QJsonParseError::NoError
                                       ? parseError.errorString()
                                       : QStringLiteral("not a single JSON value");
            *error = Error(ErrorDomain, 3840,
                           QStringLiteral("The data couldn't be read because it isn't in the "
                                          "correct format (%1).")
                               .arg(reason));
        }
        return QJsonValue(QJsonValue::Undefined);
    }
    return doc.array().at(0);
}

QString indented(const QJsonValue& value) {
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented))
            .trimmed();
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented))
            .trimmed();
    if (value.isUndefined())
        return QStringLiteral("(null)");
    return QString::fromUtf8(compact(value));
}

QByteArray compact(const QJsonValue& value) {
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

QJsonValue removingNulls(const QJsonValue& value) {
    if (value.isArray()) {
        QJsonArray cleaned;
        for (const QJsonValue& element : value.toArray()) {
            if (element.isNull())
                continue;
            const QJsonValue inner = removingNulls(element);
            if (!inner.isUndefined() && !inner.isNull())
                cleaned.append(inner);
        }
        return cleaned;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        QJsonObject cleaned;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it->isNull())
                continue;
            const QJsonValue inner = removingNulls(*it);
            if (!inner.isUndefined() && !inner.isNull())
                cleaned.insert(it.key(), inner);
        }
        return cleaned;
    }
    return value;
}

QJsonValue masked(const QJsonValue& value, const QStringList& secretKeys, const QString& mask) {
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& element : value.toArray())
            out.append(masked(element, secretKeys, mask));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it) {
            if (secretKeys.contains(it.key()))
                *it = mask;
            else
                *it = masked(*it, secretKeys, mask);
        }
        return out;
    }
    return value;
}

} // namespace Json
