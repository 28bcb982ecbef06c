/*
 * Reads one endpoint request's fields: a POST takes them from its form and any other method from
 * its query. Numbers are parsed from a field's leading sign and digits only.
 */
#include "SandboxRequest.h"

#include "HttpMessage.h"

SandboxRequest::SandboxRequest(const HttpRequest& raw, const QString& endpoint, QString base)
    : m_endpoint(endpoint)
    , m_base(std::move(base))
    , m_fields(raw.method == "POST" ? raw.form : raw.query) {
}

std::optional<QString> SandboxRequest::field(const QString& key) const {
    auto it = m_fields.constFind(key);
    if (it == m_fields.constEnd())
        return std::nullopt;
    return *it;
}

qint64 SandboxRequest::integer(const QString& key, qint64 fallback) const {
    const QString value = text(key).trimmed();
    int end = 0;
    if (end < value.size() &&
        (value.at(end) == QLatin1Char('-') || value.at(end) == QLatin1Char('+')))
        ++end;
    // Only an optional sign and the digits after it are kept. For example, "12abc" reads as 12,
    // while "-" or "abc" leave nothing toLongLong accepts, so `fallback` is returned.
    while (end < value.size() && value.at(end).isDigit())
        ++end;
    bool ok = false;
    const qint64 number = value.left(end).toLongLong(&ok);
    return ok ? number : fallback;
}
