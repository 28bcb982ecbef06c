/*
 * Reads texts, JSON values and variants loosely, as integers, truth values and descriptions. The
 * JSON and variant overloads dispatch on type, and each path ends in one of three places: the text
 * readers, describeNumber, or indented JSON. The text readers skip blanks, an optional sign and,
 * for truth values, leading zeros, then stop at the first character they do not expect. Integers
 * saturate instead of overflowing, and whole numbers are described without a fraction.
 */
#include "platform/foundation/Values.h"

#include "platform/foundation/Json.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Values {

namespace {
// Only these six ASCII blanks are skipped; any other space stops the skip, so a no-break space
// before "5" gives 0.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// Whole values below 9e15 in magnitude print as integers: 3.0 gives "3". Anything else uses 17
// significant digits, so 2.5 gives "2.5" and 0.1 gives "0.10000000000000001".
QString describeNumber(double d) {
    // The range is checked before the cast: casting a double outside qint64 is undefined.
    if (std::abs(d) < 9.0e15 && d == double(qint64(d)))
        return QString::number(qint64(d));
    return QString::number(d, 'g', 17);
}
} // namespace

qint64 integerValue(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    bool saturated = false;
    // Digits are still consumed once saturated, so the loop ends at the same character, but value
    // no longer changes.
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        if (!saturated) {
            // The test runs before multiplying, so nothing overflows. After 922337203685477580,
            // the digit 7 passes and gives exactly the maximum; the digit 8 fails, because (max -
            // 8) / 10 is 922337203685477579.
            if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
                saturated = true;
            else
                value = value * 10 + digit;
        }
    }
    // A negative text past the range gives the minimum, so "-99999999999999999999" gives
    // INT64_MIN.
    if (saturated)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    // With no digits value stays 0, so "", "+" and "abc" all give 0.
    return negative ? -value : value;
}

bool boolValue(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Leading zeros are skipped, so "007" is true, while "000", "0x1" and "-0.5" stop on nothing,
    // 'x' or '.' and are false.
    while (i < n && text[i] == u'0')
        ++i;
    if (i >= n)
        return false;
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// Null, undefined, arrays and objects reach the last line and give false.
bool truthValue(const QJsonValue& value) {
    if (value.isString())
        return boolValue(QStringView(value.toString()));
    if (value.isDouble())
        return value.toDouble() != 0.0;
    return value.isBool() && value.toBool();
}

qint64 integerValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Magnitudes from 9.2e18 up saturate, 9.21e18 included; smaller numbers truncate toward
        // zero, so -2.7 gives -2.
        if (d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    case QJsonValue::String:
        return integerValue(QStringView(value.toString()));
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

// An empty string and every number, 5 included, are not valid strings.
bool isValidString(const QJsonValue& value) {
    return value.isString() && !value.toString().isEmpty();
}

QString describe(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("(null)");
}

// A missing value gives "(null)" but a JSON null gives "<null>", so the two stay apart in
// messages. Arrays and objects fall to the default branch and print as indented JSON.
QString describe(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Undefined:
        return QStringLiteral("(null)");
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        return describeNumber(value.toDouble());
    default:
        return Json::indented(value);
    }
}

// Bool is tested before the numeric ids, so true prints "1". Types not listed, lists and maps
// among them, are converted to JSON and described from there.
QString describe(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(null)");
    if (value.metaType() == QMetaType::fromType<QJsonValue>())
        return describe(value.value<QJsonValue>());
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Floats go through describeNumber as well, so 2.0f prints "2".
        return describeNumber(value.toDouble());
    default:
        break;
    }
    return describe(QJsonValue::fromVariant(value));
}

} // namespace Values
