#pragma once

#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVarLengthArray>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

// Declares a property with a getter named after it, a setter, and a member m_<name> that a
// model's field table can point at.
#define SPW_PROPERTY(Type, name, Setter)                                                           \
public:                                                                                            \
    const Type& name() const {                                                                     \
        return m_##name;                                                                           \
    }                                                                                              \
    void Setter(Type value) {                                                                      \
        m_##name = std::move(value);                                                               \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type m_##name{};

using OptionalString = std::optional<QString>;

// Declares an address property kept as the text it was read from and made a URL only when asked:
// a list of thousands of users carries an address each, and parsing every one when the list
// arrives would cost more than the rest of its mapping. The getter gives the URL by value.
#define SPW_ADDRESS_PROPERTY(name, Setter)                                                         \
public:                                                                                            \
    std::optional<QUrl> name() const {                                                             \
        return JsonModel::urlOfText(m_##name);                                                     \
    }                                                                                              \
    void Setter(const std::optional<QUrl>& value) {                                                \
        m_##name = JsonModel::textOfUrl(value);                                                    \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    OptionalString m_##name{};

// Builds models from server JSON by a fixed table per class: property name, top-level JSON key
// and how the value is read. The rules are strict on purpose: a missing key keeps the default,
// an untransformed property must receive exactly the JSON kind it declares or the whole object
// fails, and a list fails at its first bad element. Tables also drive archiving.
namespace JsonModel {

inline constexpr QLatin1StringView ErrorDomain{"JSONModelErrorDomain"};
enum ErrorCode { NotAnObject = 1, WrongKind = 2, TransformFailed = 3 };

// What a value transformer makes of a JSON value.
template <class V>
struct Transformed {
    enum Outcome { Value, NoValue, Failure };
    Outcome outcome = NoValue;
    V value{};
    OptionalError error;

    static Transformed of(V v) { return {Value, std::move(v), std::nullopt}; }
    static Transformed none() { return {NoValue, V{}, std::nullopt}; }
    static Transformed failure(Error e) { return {Failure, V{}, std::move(e)}; }
};

template <class M>
struct Field {
    QString property;
    std::optional<QString> key; // nullopt: archived, never filled from JSON
    std::function<OptionalError(M&, const QJsonValue&)> read;
    std::function<QVariant(const M&)> archive;
    std::function<void(M&, const QVariant&)> unarchive;
    // For a text property, its member: mapping may then share the text of the element before.
    OptionalString M::*textMember = nullptr;
};

Error wrongKind(const QString& property, const QString& key, const QJsonValue& value,
                const char* expected);
QString kindName(const QJsonValue& value);

// Archive conversions of the member types models use.
inline QVariant toArchive(const OptionalString& v) {
    return v ? QVariant(*v) : QVariant();
}
inline void fromArchive(const QVariant& a, OptionalString& v) {
    v = a.isValid() ? std::optional<QString>(a.toString()) : std::nullopt;
}
inline QVariant toArchive(int v) {
    return v;
}
inline void fromArchive(const QVariant& a, int& v) {
    v = a.toInt();
}
inline QVariant toArchive(bool v) {
    return v;
}
inline void fromArchive(const QVariant& a, bool& v) {
    v = a.toBool();
}
inline QVariant toArchive(const std::optional<QUrl>& v) {
    return v ? QVariant(*v) : QVariant();
}
inline void fromArchive(const QVariant& a, std::optional<QUrl>& v) {
    v = a.isValid() ? std::optional<QUrl>(a.toUrl()) : std::nullopt;
}
inline QVariant toArchive(const std::optional<QDateTime>& v) {
    return v ? QVariant(*v) : QVariant();
}
inline void fromArchive(const QVariant& a, std::optional<QDateTime>& v) {
    v = a.isValid() ? std::optional<QDateTime>(a.toDateTime()) : std::nullopt;
}
template <class S>
QVariant toArchive(const std::optional<QList<std::shared_ptr<S>>>& v);
template <class S>
void fromArchive(const QVariant& a, std::optional<QList<std::shared_ptr<S>>>& v);

// A text property: the JSON value must be a string.
template <class M>
Field<M> text(const QString& property, const QString& key, OptionalString M::*member) {
    return {property,
            key,
            [=](M& m, const QJsonValue& v) -> OptionalError {
                if (!v.isString())
                    return wrongKind(property, key, v, "string");
                m.*member = v.toString();
                return std::nullopt;
            },
            [=](const M& m) { return toArchive(m.*member); },
            [=](M& m, const QVariant& a) { fromArchive(a, m.*member); },
            member};
}

// An int property: the JSON value must be a number (or a boolean); its integer part is kept.
template <class M>
Field<M> integer(const QString& property, const QString& key, int M::*member) {
    return {property, key,
            [=](M& m, const QJsonValue& v) -> OptionalError {
                // A JSON boolean is a number to the server's clients, so it counts as 0 or 1.
                if (v.isBool()) {
                    m.*member = v.toBool() ? 1 : 0;
                    return std::nullopt;
                }
                if (!v.isDouble())
                    return wrongKind(property, key, v, "number");
                const double d = v.toDouble();
                m.*member = d >= 2147483647.0 ? INT_MAX : d <= -2147483648.0 ? INT_MIN : int(d);
                return std::nullopt;
            },
            [=](const M& m) { return toArchive(m.*member); },
            [=](M& m, const QVariant& a) { fromArchive(a, m.*member); }};
}

// A flag property: the JSON value must be a number (non-zero is true) or a boolean.
template <class M>
Field<M> flag(const QString& property, const QString& key, bool M::*member) {
    return {property, key,
            [=](M& m, const QJsonValue& v) -> OptionalError {
                if (v.isBool())
                    m.*member = v.toBool();
                else if (v.isDouble())
                    m.*member = v.toDouble() != 0.0;
                else
                    return wrongKind(property, key, v, "number or boolean");
                return std::nullopt;
            },
            [=](const M& m) { return toArchive(m.*member); },
            [=](M& m, const QVariant& a) { fromArchive(a, m.*member); }};
}

// A property with a transformer of its own; "no value" leaves the default in place.
template <class M, class V>
Field<M> transformed(const QString& property, const QString& key, V M::*member,
                     std::function<Transformed<V>(const QJsonValue&)> transformer) {
    return {property, key,
            [=](M& m, const QJsonValue& v) -> OptionalError {
                Transformed<V> t = transformer(v);
                if (t.outcome == Transformed<V>::Failure) {
                    // A nested model's error already names its key and passes on as it is; a
                    // refused value gets the key it was found under.
                    if (t.error && t.error->code() != TransformFailed)
                        return t.error;
                    const QString cause = t.error ? t.error->localizedDescription() : QString();
                    return Error(ErrorDomain, TransformFailed,
                                 QStringLiteral("Value for \"%1\" (property %2) was refused: %3")
                                     .arg(key, property, cause));
                }
                if (t.outcome == Transformed<V>::Value)
                    m.*member = std::move(t.value);
                return std::nullopt;
            },
            [=](const M& m) { return toArchive(m.*member); },
            [=](M& m, const QVariant& a) { fromArchive(a, m.*member); }};
}

// A property that is archived but never filled from JSON.
template <class M, class V>
Field<M> archivedOnly(const QString& property, V M::*member) {
    return {property, std::nullopt, nullptr, [=](const M& m) { return toArchive(m.*member); },
            [=](M& m, const QVariant& a) { fromArchive(a, m.*member); }};
}

// The URL an address property's text stands for, and back. The text is one the mapper checked
// or a URL's fully encoded form, so reading it again gives the same URL.
std::optional<QUrl> urlOfText(const OptionalString& text);
OptionalString textOfUrl(const std::optional<QUrl>& url);

// The text of an address as the mapper takes it: a string that is a valid URL (strictly), an
// empty string no value, anything else fails. Checked here, made a URL only when read.
Transformed<OptionalString> addressText(const QJsonValue& value);

// An address property (see SPW_ADDRESS_PROPERTY): read by addressText(), archived as a URL.
template <class M>
Field<M> urlAddress(const QString& property, const QString& key, OptionalString M::*member) {
    Field<M> field = transformed<M, OptionalString>(property, key, member, addressText);
    field.archive = [=](const M& m) { return toArchive(urlOfText(m.*member)); };
    field.unarchive = [=](M& m, const QVariant& a) {
        std::optional<QUrl> url;
        fromArchive(a, url);
        m.*member = textOfUrl(url);
    };
    return field;
}

// Standard transformers.
// Epoch seconds: a JSON string of whole seconds since 1970 UTC; any other kind gives no date.
Transformed<std::optional<QDateTime>> dateFromEpochSecondsText(const QJsonValue& value);
// Truth value of a string or number; any other kind fails.
Transformed<bool> boolFromTextOrNumber(const QJsonValue& value);

// ---- mapping ----

// The fields of a model that JSON fills, by key, so that mapping walks an object's keys once.
template <class M>
const QHash<QString, QList<qsizetype>>& fieldsByKey() {
    static const QHash<QString, QList<qsizetype>> byKey = [] {
        QHash<QString, QList<qsizetype>> index;
        const QList<Field<M>>& fields = M::jsonFields();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields[i].key && fields[i].read)
                index[*fields[i].key].append(i);
        }
        return index;
    }();
    return byKey;
}

// Where an object's keys are, field by field. It remembers the keys of the object it located
// last: the objects of one list mostly carry the same keys in the same (sorted) order, and
// checking a key against the one at its place before costs far less than making the key's text
// and looking it up.
class KeyShape {
public:
    KeyShape();
    ~KeyShape();
    KeyShape(const KeyShape&) = delete;
    KeyShape& operator=(const KeyShape&) = delete;

    // Sets position[i] to the index in `object` of the value that feeds field i, or -1 where
    // the key is missing or its value null.
    void locate(const QJsonObject& object, const QHash<QString, QList<qsizetype>>& byKey,
                qsizetype* position, qsizetype fieldCount);
    // The value at `index` of the object located last as text, or none when it is no string.
    // Where the element before held the same string under the same key, its text is shared
    // rather than made again: the users of one class repeat their school, class and state.
    OptionalString text(qsizetype index);

private:
    struct Keys;
    std::unique_ptr<Keys> m_keys;
};

// A JSON null counts as a missing key, and a null element of a list as no element, so replies
// map the same with or without Json::removingNulls().
template <class M>
std::shared_ptr<M> model(const QJsonValue& json, OptionalError* error = nullptr,
                         KeyShape* shape = nullptr) {
    if (!json.isObject()) {
        if (error)
            *error = Error(ErrorDomain, NotAnObject,
                           QStringLiteral("%1 needs a JSON object, got %2")
                               .arg(QString::fromLatin1(M::modelName), kindName(json)));
        return nullptr;
    }
    const QJsonObject object = json.toObject();
    const QList<Field<M>>& fields = M::jsonFields();
    QVarLengthArray<qsizetype, 32> position(fields.size());
    if (shape) {
        shape->locate(object, fieldsByKey<M>(), position.data(), fields.size());
    } else {
        KeyShape once;
        once.locate(object, fieldsByKey<M>(), position.data(), fields.size());
    }
    // In the order of the table, so that the first field that fails is the one reported.
    auto result = std::make_shared<M>();
    const auto first = object.constBegin();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (position[i] < 0)
            continue;
        if (fields[i].textMember && shape) {
            if (OptionalString text = shape->text(position[i])) {
                (*result).*fields[i].textMember = std::move(text);
                continue;
            }
        }
        if (OptionalError e = fields[i].read(*result, (first + position[i]).value())) {
            if (error)
                *error = std::move(e);
            return nullptr;
        }
    }
    return result;
}

template <class M>
std::optional<QList<std::shared_ptr<M>>> list(const QJsonValue& json,
                                              OptionalError* error = nullptr) {
    if (!json.isArray()) {
        if (error)
            *error = Error(ErrorDomain, NotAnObject,
                           QStringLiteral("a list of %1 needs a JSON array, got %2")
                               .arg(QString::fromLatin1(M::modelName), kindName(json)));
        return std::nullopt;
    }
    QList<std::shared_ptr<M>> models;
    const QJsonArray array = json.toArray();
    models.reserve(array.size());
    KeyShape shape;
    for (const QJsonValue& element : array) {
        if (element.isNull())
            continue;
        auto m = model<M>(element, error, &shape);
        if (!m)
            return std::nullopt;
        models.append(std::move(m));
    }
    return models;
}

// A transformer that maps a JSON array to a list of models; not an array gives no list, one
// bad element fails the whole list with that element's error.
template <class S>
Transformed<std::optional<QList<std::shared_ptr<S>>>> listOf(const QJsonValue& value) {
    using T = Transformed<std::optional<QList<std::shared_ptr<S>>>>;
    if (!value.isArray())
        return T::none();
    OptionalError error;
    auto models = list<S>(value, &error);
    if (!models)
        return T::failure(error.value_or(Error(ErrorDomain, TransformFailed)));
    return T::of(std::move(models));
}

template <class M>
QVariantMap archive(const M& m) {
    QVariantMap properties;
    for (const Field<M>& field : M::jsonFields())
        properties.insert(field.property, field.archive(m));
    return properties;
}

template <class M>
std::shared_ptr<M> unarchive(const QVariantMap& properties) {
    auto m = std::make_shared<M>();
    for (const Field<M>& field : M::jsonFields())
        field.unarchive(*m, properties.value(field.property));
    return m;
}

template <class S>
QVariant toArchive(const std::optional<QList<std::shared_ptr<S>>>& v) {
    if (!v)
        return QVariant();
    QVariantList out;
    for (const auto& element : *v)
        out.append(element ? QVariant(archive(*element)) : QVariant());
    return out;
}

template <class S>
void fromArchive(const QVariant& a, std::optional<QList<std::shared_ptr<S>>>& v) {
    if (!a.isValid()) {
        v.reset();
        return;
    }
    QList<std::shared_ptr<S>> models;
    for (const QVariant& element : a.toList())
        models.append(unarchive<S>(element.toMap()));
    v = std::move(models);
}

} // namespace JsonModel
