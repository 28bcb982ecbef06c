/*
 * Parses the query lazily and caches the result in m_parameters. The address is read only on the
 * first call to parameters() or parameterForKey(), unless setParameters() has already filled the
 * cache.
 */
#include "common/URLParameters.h"

#include <QStringList>

URLParameters::URLParameters(QUrl url)
    : m_url(std::move(url)) {
}

const URLParameters::Parameters& URLParameters::parameters() {
    if (!m_parameters) {
        Parameters parsed;
        if (!m_url.isLocalFile()) {
            // The fully encoded form keeps an escaped "&" or "=" inside a key or value from
            // splitting it. Each part is decoded only after the split.
            const QString query = m_url.query(QUrl::FullyEncoded);
            for (const QString& piece : query.split(QLatin1Char('&'))) {
                // A piece such as "a=b=c" gives three parts and keeps "b" as the value. A bare
                // "flag", or the single empty piece of an empty query, has fewer than two parts
                // and is skipped.
                const QStringList parts = piece.split(QLatin1Char('='));
                if (parts.size() < 2)
                    continue;
                parsed.insert(QUrl::fromPercentEncoding(parts.at(0).toUtf8()),
                              QUrl::fromPercentEncoding(parts.at(1).toUtf8()));
            }
        }
        m_parameters = std::move(parsed);
    }
    return *m_parameters;
}

void URLParameters::setParameters(Parameters parameters) {
    m_parameters = std::move(parameters);
}

std::optional<QString> URLParameters::parameterForKey(const QString& key) {
    const Parameters& all = parameters();
    const auto found = all.constFind(key);
    if (found == all.constEnd())
        return std::nullopt;
    return *found;
}
