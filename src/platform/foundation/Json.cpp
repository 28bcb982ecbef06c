#include "platform/foundation/Json.h"

#include "platform/foundation/Log.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <optional>

namespace Json {

QJsonValue parse(const QByteArray& bytes, OptionalError* error) {
    // Servers written on some platforms start UTF-8 with a byte-order mark; it is no JSON.
    static const QByteArray ByteOrderMark("\xEF\xBB\xBF");
    const QByteArray text =
        bytes.startsWith(ByteOrderMark) ? bytes.sliced(ByteOrderMark.size()) : bytes;
    // QJsonDocument refuses scalars at the top: those are wrapped in an array and unwrapped.
    // Objects and arrays, nearly every reply, are read as they are: copying a large reply only
    // to add two brackets costs as much as a good part of reading it.
    const auto start = std::find_if(text.cbegin(), text.cend(), [](char c) {
        return c != ' ' && c != '\t' && c != '\n' && c != '\r';
    });
    const bool container = start != text.cend() && (*start == '{' || *start == '[');
    QByteArray wrapped;
    if (!container) {
        wrapped.reserve(text.size() + 2);
        wrapped.append('[').append(text).append(']');
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(container ? text : wrapped, &parseError);
    const bool read = parseError.error == QJsonParseError::NoError &&
                      (container || (doc.isArray() && doc.array().size() == 1));
    if (!read) {
        // The text a screen may show: the phone's own, in the user's language.
        if (error)
            *error = Error(ErrorDomain, 3840, QStringLiteral("未能读取数据，因为它的格式不正确。"));
        return QJsonValue(QJsonValue::Undefined);
    }
    if (!container)
        return doc.array().at(0);
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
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

namespace {
// A number as QJsonDocument writes it: integers as they are, other numbers in the shortest form
// that reads back the same, and what JSON cannot hold (infinity, NaN) as null.
QByteArray number(const QJsonValue& value) {
    const QCborValue stored = QCborValue::fromJsonValue(value);
    if (stored.isInteger())
        return QByteArray::number(stored.toInteger());
    const double d = stored.toDouble();
    if (!qIsFinite(d))
        return QByteArrayLiteral("null");
    return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}
} // namespace

QByteArray compact(const QJsonValue& value) {
    if (value.isDouble())
        return number(value);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

namespace {
// The value without nulls, or nothing when it holds none (the caller keeps its own then).
std::optional<QJsonValue> withoutNulls(const QJsonValue& value) {
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        std::optional<QJsonArray> cleaned; // made on the first change
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QJsonValue element = array.at(i);
            std::optional<QJsonValue> inner =
                element.isNull() ? std::nullopt : withoutNulls(element);
            if (!element.isNull() && !inner) {
                if (cleaned)
                    cleaned->append(element);
                continue;
            }
            if (!cleaned) {
                cleaned.emplace();
                for (qsizetype j = 0; j < i; ++j)
                    cleaned->append(array.at(j));
            }
            if (inner)
                cleaned->append(*inner);
        }
        return cleaned ? std::optional<QJsonValue>(*cleaned) : std::nullopt;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        std::optional<QJsonObject> cleaned; // a copy edited in place on the first change
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it->isNull()) {
                if (!cleaned)
                    cleaned = object;
                cleaned->remove(it.key());
            } else if (it->isArray() || it->isObject()) {
                if (std::optional<QJsonValue> inner = withoutNulls(*it)) {
                    if (!cleaned)
                        cleaned = object;
                    cleaned->insert(it.key(), *inner);
                }
            }
        }
        return cleaned ? std::optional<QJsonValue>(*cleaned) : std::nullopt;
    }
    return std::nullopt;
}

// Writes JSON as QJsonDocument's indented form does, leaving nulls out and masking secrets,
// until more than `keep` characters are written; then it stops, so a reply of any size costs
// the same few kilobytes.
class QuoteWriter {
public:
    QuoteWriter(const QStringList& secretKeys, const QString& mask, qsizetype keep)
        : m_secretKeys(secretKeys)
        , m_mask(mask)
        , m_keep(keep) {
        m_text.reserve(qMin<qsizetype>(keep + 1, 256));
    }

    QString take() { return std::move(m_text); }

    void value(const QJsonValue& v, int indent) {
        if (!writing())
            return;
        switch (v.type()) {
        case QJsonValue::Bool:
            put(v.toBool() ? QLatin1StringView("true") : QLatin1StringView("false"));
            break;
        case QJsonValue::Double:
            put(QLatin1StringView(number(v)));
            break;
        case QJsonValue::String:
            string(v.toString());
            break;
        case QJsonValue::Array:
            container(v, '[', ']', indent);
            break;
        case QJsonValue::Object:
            container(v, '{', '}', indent);
            break;
        default:
            put(QLatin1StringView("null"));
            break;
        }
    }

private:
    bool writing() const { return m_text.size() <= m_keep; }

    void put(QLatin1StringView text) {
        if (writing())
            m_text += text;
    }
    void put(char c) {
        if (writing())
            m_text += QLatin1Char(c);
    }
    void spaces(int count) {
        if (writing())
            m_text.resize(m_text.size() + count, QLatin1Char(' '));
    }

    // A quoted string, escaped as QJsonDocument escapes it.
    void string(QStringView s) {
        put('"');
        const char16_t* p = s.utf16();
        const char16_t* const end = p + s.size();
        for (; p != end && writing(); ++p) {
            const char16_t u = *p;
            if (u < 0x20 || u == u'"' || u == u'\\') {
                escape(u);
            } else if (QChar::isHighSurrogate(u) && p + 1 != end && QChar::isLowSurrogate(p[1])) {
                ++p;
                m_text.append(QChar(u)).append(QChar(*p));
            } else if (QChar::isSurrogate(u)) {
                // Half a pair cannot be written as UTF-8: Qt writes it as an escape.
                escape(u);
            } else {
                m_text += QChar(u);
            }
        }
        put('"');
    }
    void escape(char16_t u) {
        static const char hex[] = "0123456789abcdef";
        switch (u) {
        case u'"':
            put(QLatin1StringView("\\\""));
            return;
        case u'\\':
            put(QLatin1StringView("\\\\"));
            return;
        case u'\b':
            put(QLatin1StringView("\\b"));
            return;
        case u'\f':
            put(QLatin1StringView("\\f"));
            return;
        case u'\n':
            put(QLatin1StringView("\\n"));
            return;
        case u'\r':
            put(QLatin1StringView("\\r"));
            return;
        case u'\t':
            put(QLatin1StringView("\\t"));
            return;
        default: {
            const char text[] = {
                '\\',        'u', hex[(u >> 12) & 0xf], hex[(u >> 8) & 0xf], hex[(u >> 4) & 0xf],
                hex[u & 0xf]};
            put(QLatin1StringView(text, 6));
        }
        }
    }

    void container(const QJsonValue& v, char open, char close, int indent) {
        put(open);
        put('\n');
        bool first = true;
        const auto separate = [&] {
            if (!first)
                put(QLatin1StringView(",\n"));
            first = false;
            spaces(4 * (indent + 1));
        };
        if (v.isArray()) {
            for (const QJsonValue& element : v.toArray()) {
                if (!writing())
                    return;
                if (element.isNull())
                    continue;
                separate();
                value(element, indent + 1);
            }
        } else {
            const QJsonObject object = v.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (!writing())
                    return;
                if (it->isNull())
                    continue;
                const QString key = it.key();
                separate();
                string(key);
                put(QLatin1StringView(": "));
                if (m_secretKeys.contains(key))
                    string(m_mask);
                else
                    value(*it, indent + 1);
            }
        }
        if (!first)
            put('\n');
        spaces(4 * indent);
        put(close);
    }

    const QStringList& m_secretKeys;
    const QString& m_mask;
    qsizetype m_keep;
    QString m_text;
};
} // namespace

QJsonValue removingNulls(const QJsonValue& value) {
    return withoutNulls(value).value_or(value);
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

QString quotedForLog(const QJsonValue& value, const QStringList& secretKeys, qsizetype limit,
                     const QString& mask) {
    // One character past the limit tells that the text was cut. How long the whole would be is
    // not counted: that would walk all of a large reply on the thread that shows it.
    limit = qMax<qsizetype>(0, limit);
    QuoteWriter writer(secretKeys, mask, limit + 1);
    writer.value(value, 0);
    QString text = writer.take();
    if (text.size() <= limit)
        return text;
    qsizetype cut = limit;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    text.truncate(cut);
    return text + QStringLiteral("…(more than %1 characters)").arg(limit);
}

} // namespace Json
