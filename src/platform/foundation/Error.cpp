/*
 * Holds an error value with an optional message and an optional shared cause, and formats it for
 * logs.
 */
#include "platform/foundation/Error.h"

Error::Error(QString domain, int code, std::optional<QString> message,
             std::shared_ptr<const Error> underlying)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_message(std::move(message))
    , m_underlying(std::move(underlying)) {
}

QString Error::description() const {
    QString text = QStringLiteral("%1 (%2)").arg(m_domain).arg(m_code);
    if (m_message)
        text += QStringLiteral(": ") + *m_message;
    return text;
}

// Causes are compared by value, recursively down the chain; two errors without a cause match,
// while one with a cause and one without never do.
bool Error::operator==(const Error& other) const {
    const bool sameUnderlying =
        (!m_underlying && !other.m_underlying) ||
        (m_underlying && other.m_underlying && *m_underlying == *other.m_underlying);
    return m_domain == other.m_domain && m_code == other.m_code && m_message == other.m_message &&
           sameUnderlying;
}
