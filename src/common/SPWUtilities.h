#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <optional>

// Small stateless helpers the request layer and the screens share.
class SPWUtilities {
public:
    // A string of length 1 or more; nothing, "", numbers and other kinds are not.
    static bool isValidString(const QJsonValue& value);
    static bool isValidString(const std::optional<QString>& value);
    static bool isValidString(const QVariant& value);
    // An id of a reply as text: a text as it is, a number as its decimal text; nothing for an
    // absent, empty or "(null)" value or any other kind.
    static std::optional<QString> idString(const QJsonValue& value);

    // An id that names something: nothing for nothing, "" and "0", which the server and the
    // user record use for "none" (no school, no class, no current child).
    static std::optional<QString> usableId(const std::optional<QString>& id);

    // JSON nulls removed at any depth; a null at the top comes back as it is.
    static QJsonValue removeAllNSNullFromJson(const QJsonValue& json);
    // The two halves answer nothing (Undefined) for a JSON null itself.
    static QJsonValue removeNSNullFromArray(const QJsonValue& array);
    static QJsonValue removeNSNullFromDic(const QJsonValue& dictionary);

    // 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes up to the first zero
    // byte; nothing for nothing.
    static std::optional<QString> md5HashOfStr(const std::optional<QString>& text);

    // Whether the operating system's version is at least `version`, comparing digit runs as
    // numbers ("10.3" is above "8.0"). The system is the phone's, "9.3" unless set.
    static bool isVersionSupport(const QString& version);
    static QString systemVersion();
    static void setSystemVersion(const std::optional<QString>& version); // tests and odd platforms
    // -1, 0 or 1, comparing digit runs as numbers and the rest as text.
    static int compareNumerically(const QString& a, const QString& b);
};
