#include "platform/foundation/JsonModel.h"

#include "platform/foundation/Values.h"

#include <QCborMap>
#include <QCborValue>
#include <string>

namespace JsonModel {

struct KeyShape::Keys {
    QList<QCborValue> keys;
    QList<const QList<qsizetype>*> fields; // nullptr: no field reads that key
    QCborMap object;                       // the object located last
    // The last string made into text at each place, while the key there stays the same.
    QList<QCborValue> values;
    QList<QString> texts;
};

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

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c) {
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A host of plain letter-and-digit labels, the last one with a letter in it (so no IPv4 rules
// apply), none in the international "xn--" form.
bool isPlainHost(QStringView host) {
    if (host.isEmpty() || host.size() > 253)
        return false;
    bool lastHasLetter = false;
    for (QStringView label : host.tokenize(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-' ||
            label.startsWith(u"xn--", Qt::CaseInsensitive))
            return false;
        lastHasLetter = false;
        for (const QChar c : label) {
            if (isAsciiLetter(c))
                lastHasLetter = true;
            else if (!isAsciiDigit(c) && c != u'-')
                return false;
        }
    }
    return lastHasLetter;
}

// Whether an address is surely valid without parsing it: a scheme, "//", a plain host, then
// only characters a URL may carry as they are, and well-formed percent escapes. Addresses the
// server sends look like this; anything else goes to the full parse.
bool isPlainAddress(QStringView text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon < 1 || !isAsciiLetter(text.front()))
        return false;
    for (const QChar c : text.first(colon)) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    if (!text.sliced(colon + 1).startsWith(u"//"))
        return false;
    const qsizetype hostStart = colon + 3;
    qsizetype hostEnd = hostStart;
    while (hostEnd < text.size() && text[hostEnd] != u'/' && text[hostEnd] != u'?' &&
           text[hostEnd] != u'#')
        ++hostEnd;
    if (!isPlainHost(text.sliced(hostStart, hostEnd - hostStart)))
        return false;
    static constexpr char16_t Allowed[] = u"-._~!$&'()*+,;=:@/?";
    bool inFragment = false;
    for (qsizetype i = hostEnd; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isAsciiLetter(c) || isAsciiDigit(c) ||
            std::char_traits<char16_t>::find(Allowed, std::size(Allowed) - 1, c.unicode()))
            continue;
        if (c == u'#' && !inFragment) {
            inFragment = true;
            continue;
        }
        if (c == u'%' && i + 2 < text.size() && isHexDigit(text[i + 1]) &&
            isHexDigit(text[i + 2])) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace

Transformed<OptionalString> addressText(const QJsonValue& value) {
    using T = Transformed<OptionalString>;
    if (!value.isString())
        return T::failure(Error(ErrorDomain, TransformFailed,
                                QStringLiteral("a %1 is not an address").arg(kindName(value))));
    QString text = value.toString();
    if (text.isEmpty())
        return T::none();
    if (isPlainAddress(text))
        return T::of(std::move(text));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return T::failure(
            Error(ErrorDomain, TransformFailed, QStringLiteral("Not an address: %1").arg(text)));
    // An archived address is written in its encoded form and read back from there: one whose
    // URL that would change ("https://h/a#b#c" reads back as "…#b%23c") is kept in that form
    // from the start, so what is stored reads back the same.
    const QUrl stored = QUrl::fromEncoded(url.toEncoded());
    if (stored != url)
        return T::of(stored.toString(QUrl::FullyEncoded));
    return T::of(std::move(text));
}

std::optional<QUrl> urlOfText(const OptionalString& text) {
    return text ? std::optional<QUrl>(QUrl(*text)) : std::nullopt;
}

OptionalString textOfUrl(const std::optional<QUrl>& url) {
    return url ? OptionalString(url->toString(QUrl::FullyEncoded)) : std::nullopt;
}

KeyShape::KeyShape()
    : m_keys(std::make_unique<Keys>()) {
}

KeyShape::~KeyShape() = default;

void KeyShape::locate(const QJsonObject& object, const QHash<QString, QList<qsizetype>>& byKey,
                      qsizetype* position, qsizetype fieldCount) {
    std::fill(position, position + fieldCount, qsizetype(-1));
    // The same container seen as CBOR, whose keys compare without being copied out as text.
    m_keys->object = QCborMap::fromJsonObject(object);
    const QCborMap& map = m_keys->object;
    QList<QCborValue>& keys = m_keys->keys;
    QList<const QList<qsizetype>*>& fields = m_keys->fields;
    qsizetype index = 0;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it, ++index) {
        const QCborValue key = it.key();
        if (index >= keys.size()) {
            keys.append(QCborValue());
            fields.append(nullptr);
            m_keys->values.append(QCborValue());
            m_keys->texts.append(QString());
        }
        if (!(key == keys[index])) {
            keys[index] = key;
            m_keys->values[index] = QCborValue(); // a text made under another key is no match
            const auto hit = byKey.constFind((object.constBegin() + index).key());
            fields[index] = hit == byKey.constEnd() ? nullptr : &*hit;
        }
        if (!fields[index] || it.value().isNull())
            continue;
        for (const qsizetype field : *fields[index])
            position[field] = index;
    }
}

OptionalString KeyShape::text(qsizetype index) {
    const QCborValue value = (m_keys->object.constBegin() + index).value();
    if (!value.isString())
        return std::nullopt;
    if (value == m_keys->values[index])
        return m_keys->texts[index];
    m_keys->values[index] = value;
    m_keys->texts[index] = value.toString();
    return m_keys->texts[index];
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
