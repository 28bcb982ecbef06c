#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <optional>

// The query parameters of an address, as the app's URL category offers them (no screen calls
// it). QUrl is a value, so the parsed parameters live beside the address here: parsed once on
// first use, or replaced with setParameters(), which leaves the address itself as it was.
// Parsing: the query is split at "&", each piece at "="; a piece of at least two parts gives
// its first part as the key and its second as the value, both with percent escapes removed;
// a later key replaces an earlier one. A file address has no parameters.
class URLParameters {
public:
    using Parameters = QHash<QString, QString>;

    explicit URLParameters(QUrl url);

    const QUrl& url() const { return m_url; }
    const Parameters& parameters();
    void setParameters(Parameters parameters);
    std::optional<QString> parameterForKey(const QString& key);
    std::optional<QString> operator[](const QString& key) { return parameterForKey(key); }

private:
    QUrl m_url;
    std::optional<Parameters> m_parameters;
};
