#pragma once

#include <QMap>
#include <QString>
#include <optional>

struct HttpRequest;

// One request to an endpoint as the endpoints read it: its fields (the query of a GET, the form
// of a POST) and the caller's "uid", plus the sandbox's own address for picture links.
class SandboxRequest {
public:
    SandboxRequest(const HttpRequest& raw, const QString& endpoint, QString base);

    const QString& endpoint() const { return m_endpoint; }
    const QString& base() const { return m_base; }
    QString uid() const { return text(QStringLiteral("uid")); }

    bool has(const QString& key) const { return m_fields.contains(key); }
    // The field, or the empty text when it was not sent.
    QString text(const QString& key) const { return m_fields.value(key); }
    std::optional<QString> field(const QString& key) const;
    // The integer value of a field (leading digits, as the app writes numbers), or `fallback`
    // when the field is missing or holds no number.
    qint64 integer(const QString& key, qint64 fallback = 0) const;

private:
    QString m_endpoint;
    QString m_base;
    QMap<QString, QString> m_fields;
};
