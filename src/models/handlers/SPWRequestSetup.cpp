/*
 * Implements the chained request builder. Each adder either inserts a keyed text into a local
 * parameter map or clears the ok flag, and done() then either hands the path and map to the
 * handler or logs the failure and sets the handler's error. The ok flag only ever goes from true
 * to false, so one failed check spoils the whole setup whatever follows. The describe and masked
 * helpers shape the values shown inside failure texts.
 */
#include "models/handlers/SPWRequestSetup.h"

#include "common/SPWUtilities.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Values.h"

SPWRequestSetup::SPWRequestSetup(SPWBaseHandler& handler, QString path, std::source_location caller)
    : m_handler(handler)
    , m_path(std::move(path))
    , m_caller(caller) {
}

// A failing value clears m_ok for good, and its key is simply not inserted.
SPWRequestSetup& SPWRequestSetup::valid(const QString& key, const std::optional<QString>& value) {
    if (!SPWUtilities::isValidString(value))
        m_ok = false;
    else
        m_params.insert(key, *value);
    return *this;
}

// md5HashOfStr is dereferenced only after the typed text has passed the check.
SPWRequestSetup& SPWRequestSetup::password(const QString& key,
                                           const std::optional<QString>& typed) {
    if (!SPWUtilities::isValidString(typed))
        m_ok = false;
    else
        m_params.insert(key, *SPWUtilities::md5HashOfStr(typed));
    return *this;
}

SPWRequestSetup& SPWRequestSetup::optional(const QString& key,
                                           const std::optional<QString>& value) {
    if (value)
        m_params.insert(key, *value);
    return *this;
}

SPWRequestSetup& SPWRequestSetup::value(const QString& key, const QVariant& value) {
    m_params.insert(key, Values::describe(value));
    return *this;
}

SPWRequestSetup& SPWRequestSetup::flag(const QString& key, bool value) {
    m_params.insert(key, value ? QStringLiteral("1") : QStringLiteral("0"));
    return *this;
}

// Unlike the other checks, this one inserts the key even when it fails, but done() then discards
// the whole map. For example, pageCount 0 with lowest 1 clears m_ok, and nothing is sent.
SPWRequestSetup& SPWRequestSetup::atLeast(const QString& key, qint64 value, qint64 lowest) {
    m_ok = m_ok && value >= lowest;
    m_params.insert(key, QString::number(value));
    return *this;
}

SPWRequestSetup& SPWRequestSetup::seconds(const QString& key,
                                          const std::optional<QDateTime>& instant) {
    if (!instant || !instant->isValid())
        m_ok = false;
    else
        m_params.insert(key, QString::number(instant->toSecsSinceEpoch()));
    return *this;
}

SPWRequestSetup& SPWRequestSetup::secondsRoundedDown(const QString& key,
                                                     const std::optional<QDateTime>& instant) {
    if (!instant || !instant->isValid()) {
        m_ok = false;
        return *this;
    }
    const qint64 msecs = instant->toMSecsSinceEpoch();
    // Integer division truncates toward zero, so a negative remainder means one second too many
    // was kept. For example, -1500 ms gives -1 with remainder -500, hence -2; 1500 ms gives 1; and
    // -1000 ms gives -1 with remainder 0, so it stays -1.
    const qint64 whole = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
    m_params.insert(key, QString::number(whole));
    return *this;
}

SPWRequestSetup& SPWRequestSetup::json(const QString& key, const QJsonValue& value) {
    m_params.insert(key, Json::indented(value));
    return *this;
}

// ANDs the condition into m_ok, so a true condition never clears an earlier failure.
SPWRequestSetup& SPWRequestSetup::require(bool condition) {
    m_ok = m_ok && condition;
    return *this;
}

// On failure the handler's path and params are not touched; only its error is set.
bool SPWRequestSetup::done(const QString& failureText) {
    if (!m_ok) {
        Log::errorAt(m_caller, failureText);
        m_handler.setError(SPW_invalidArgumentErrorWithLocalizedMSG(failureText));
        return false;
    }
    // The path and params are handed on only together, so a handler never gets a path without the
    // parameters that passed every check.
    m_handler.setPath(m_path);
    m_handler.setParams(m_params);
    return true;
}

// The caller location is passed to the constructor explicitly; left to its default it would name
// this function instead of the setup method.
bool SPWRequestSetup::sortedSchoolList(SPWBaseHandler& handler, QString path, int schoolId,
                                       int sortBy, int date, int page, int pageCount,
                                       std::source_location caller) {
    // No school id is refused: 0 is sent as "0".
    return SPWRequestSetup(handler, std::move(path), caller)
        .value(QStringLiteral("schoolId"), schoolId)
        .value(QStringLiteral("sortBy"), sortBy)
        .value(QStringLiteral("date"), date)
        .atLeast(QStringLiteral("page"), page, 0)
        .atLeast(QStringLiteral("pageCount"), pageCount, 0)
        .done(QStringLiteral("schoolId wrong:%1,page:%2,pageCount:%3")
                  .arg(schoolId)
                  .arg(page)
                  .arg(pageCount));
}

// A missing value and an empty text both describe as empty.
QString SPWRequestSetup::describe(const std::optional<QString>& value) {
    return value.value_or(QString());
}

QString SPWRequestSetup::describe(const QJsonValue& value) {
    return value.isUndefined() || value.isNull() ? QString() : Values::describe(value);
}

QString SPWRequestSetup::describe(const QVariant& value) {
    return !value.isValid() || value.isNull() ? QString() : Values::describe(value);
}

// An empty secret shows as empty too. The text tells a missing password from a typed one, but
// never its length.
QString SPWRequestSetup::masked(const std::optional<QString>& secret) {
    return !secret || secret->isEmpty() ? QString() : QStringLiteral("******");
}

QString SPWRequestSetup::describe(const std::optional<QDateTime>& instant) {
    if (!instant || !instant->isValid())
        return QString();
    // The quoted '+0000' is literal text, and it is true only because toUTC() runs first.
    return instant->toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss '+0000'"));
}
