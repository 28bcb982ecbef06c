#include "models/handlers/SPWRequestSetup.h"

#include "common/SPWUtilities.h"
#include "platform/foundation/Values.h"

SPWRequestSetup::SPWRequestSetup(SPWBaseHandler& handler, QString path)
    : m_handler(handler)
    , m_path(std::move(path)) {
}

SPWRequestSetup& SPWRequestSetup::valid(const QString& key, const std::optional<QString>& value) {
    if (!SPWUtilities::isValidString(value))
        m_ok = false;
    else
        m_params.insert(key, *value);
    return *this;
}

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

SPWRequestSetup& SPWRequestSetup::seconds(const QString& key,
                                          const std::optional<QDateTime>& instant) {
    if (!instant || !instant->isValid())
        m_ok = false;
    else
        m_params.insert(key, QString::number(instant->toSecsSinceEpoch()));
    return *this;
}

SPWRequestSetup& SPWRequestSetup::require(bool condition) {
    m_ok = m_ok && condition;
    return *this;
}

bool SPWRequestSetup::done(const QString& failureText) {
    if (!m_ok) {
        SPWLogError(failureText);
        m_handler.setError(SPW_invalidArgumentErrorWithLocalizedMSG(failureText));
        return false;
    }
    m_handler.setPath(m_path);
    m_handler.setParams(m_params);
    return true;
}

QString SPWRequestSetup::masked(const std::optional<QString>& secret) {
    if (!secret)
        return QStringLiteral("(null)");
    return secret->isEmpty() ? QString() : QStringLiteral("******");
}
