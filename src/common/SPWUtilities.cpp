/*
 * Stateless checks and conversions over JSON values, optionals and text, plus one piece of shared
 * state: a system version override guarded by a mutex. isVersionSupport() compares systemVersion()
 * with a given version through compareNumerically(). systemVersion() gives the override or a fixed
 * default. The three null-removal helpers all end in Json::removingNulls().
 */
#include "common/SPWUtilities.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Values.h"

#include <QCryptographicHash>
#include <QMutex>

namespace {
// One mutex guards both the read in systemVersion() and the write in setSystemVersion(). This lets
// a test change the version while other code asks for it.
QBasicMutex versionMutex;
std::optional<QString>& versionOverride() {
    static std::optional<QString> value;
    return value;
}
} // namespace

bool SPWUtilities::isValidString(const QJsonValue& value) {
    return value.isString() && !value.toString().isEmpty();
}

bool SPWUtilities::isValidString(const std::optional<QString>& value) {
    return value && !value->isEmpty();
}

// Only a QJsonValue or a QString inside the variant can pass. A number or byte array gives false
// even when it would convert to text.
bool SPWUtilities::isValidString(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QJsonValue>())
        return isValidString(value.value<QJsonValue>());
    return value.metaType() == QMetaType::fromType<QString>() && !value.toString().isEmpty();
}

std::optional<QString> SPWUtilities::idString(const QJsonValue& value) {
    if (!value.isString() && !value.isDouble())
        return std::nullopt;
    const QString id = Values::describe(value);
    // A value that describes as nothing, or as the literal "(null)", is treated as no id at all.
    if (id.isEmpty() || id == QLatin1String("(null)"))
        return std::nullopt;
    return id;
}

QJsonValue SPWUtilities::removeAllNSNullFromJson(const QJsonValue& json) {
    return Json::removingNulls(json);
}

QJsonValue SPWUtilities::removeNSNullFromArray(const QJsonValue& array) {
    // A JSON null itself turns into Undefined here, unlike removeAllNSNullFromJson(), which hands
    // it back unchanged.
    if (array.isNull())
        return QJsonValue(QJsonValue::Undefined);
    return Json::removingNulls(array);
}

QJsonValue SPWUtilities::removeNSNullFromDic(const QJsonValue& dictionary) {
    if (dictionary.isNull())
        return QJsonValue(QJsonValue::Undefined);
    return Json::removingNulls(dictionary);
}

std::optional<QString> SPWUtilities::md5HashOfStr(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QByteArray bytes = text->toUtf8();
    // The hash stops at the first zero byte. Only U+0000 encodes to one in UTF-8, so "ab" followed
    // by U+0000 and "c" hashes the same as "ab".
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString SPWUtilities::systemVersion() {
    QMutexLocker lock(&versionMutex);
    // The desktop's own version says nothing about the phone system the app stands in for.
    return versionOverride() ? *versionOverride() : QStringLiteral("9.3");
}

void SPWUtilities::setSystemVersion(const std::optional<QString>& version) {
    QMutexLocker lock(&versionMutex);
    versionOverride() = version;
}

// Walks both strings together, comparing whole digit runs as numbers and any other character by
// its UTF-16 value. For example, "10.3" against "8.0" meets the runs "10" and "8" first; the
// longer run wins at once and the result is 1.
int SPWUtilities::compareNumerically(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Compare digit runs as numbers without overflow: strip zeros, then length, then text.
            QStringView ra = QStringView(a).mid(i, ei - i), rb = QStringView(b).mid(j, ej - j);
            // Leading zeros go, but one digit always stays, so "007" and "7" compare equal and
            // "000" becomes "0".
            while (ra.size() > 1 && ra.front() == u'0')
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == u'0')
                rb = rb.mid(1);
            // After stripping, a longer run is the larger number, so runs of any length compare
            // without converting to an integer.
            if (ra.size() != rb.size())
                return ra.size() < rb.size() ? -1 : 1;
            if (const int c = ra.compare(rb); c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j] ? -1 : 1;
            ++i;
            ++j;
        }
    }
    // When one string is a prefix of the other in this sense, the longer one is larger: "1.2a"
    // against "1.2" gives 1.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool SPWUtilities::isVersionSupport(const QString& version) {
    return compareNumerically(systemVersion(), version) >= 0;
}

std::optional<QString> SPWUtilities::usableId(const std::optional<QString>& id) {
    // "0" counts as no id alongside nothing and the empty text. Any other text, such as "00",
    // passes through as it is.
    if (!id || id->isEmpty() || *id == QLatin1String("0"))
        return std::nullopt;
    return id;
}
