#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <optional>

// The value semantics the app relies on, as the phone's foundation classes define them.
namespace Values {

// Integer value of a text: leading blanks, an optional sign, then decimal digits up to the first
// other character; 0 when there are no digits. Saturates instead of overflowing.
qint64 integerValue(QStringView text);
inline int intValue(QStringView text) {
    const qint64 v = integerValue(text);
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : int(v));
}

// Truth value of a text: after leading blanks, an optional sign and leading zeros it begins with
// Y, y, T, t or a digit 1 to 9.
bool boolValue(QStringView text);
// Truth value of a JSON value: a text as above, a number when it is not zero, a boolean as it is;
// anything else is false.
bool truthValue(const QJsonValue& value);

// Integer value of a JSON value the way a loosely typed reader takes it: a number truncates, a
// string is read by integerValue, a boolean is 0 or 1, anything else 0.
qint64 integerValue(const QJsonValue& value);

// A non-empty text. Numbers and every other kind of value are not valid strings.
bool isValidString(const QJsonValue& value);
inline bool isValidString(const std::optional<QString>& value) {
    return value && !value->isEmpty();
}

// The "%@" description of a value inside a message: nothing is "(null)", a text is itself, a
// number is written without a trailing ".0", containers as indented JSON.
QString describe(const std::optional<QString>& value);
QString describe(const QJsonValue& value);
QString describe(const QVariant& value);

} // namespace Values
