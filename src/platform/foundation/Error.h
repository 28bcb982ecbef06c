#pragma once

#include <QString>
#include <memory>
#include <optional>

// An error value: a domain, a code, an optional user-facing message and the error that caused
// it. Failures travel as values; nothing in the app throws.
class Error {
public:
    Error() = default;
    Error(QString domain, int code, std::optional<QString> message = std::nullopt,
          std::shared_ptr<const Error> underlying = nullptr);

    const QString& domain() const { return m_domain; }
    int code() const { return m_code; }
    // The localized description; absent when the error carries no user info.
    const std::optional<QString>& message() const { return m_message; }
    // The message, or an empty text when there is none.
    QString localizedDescription() const { return m_message.value_or(QString()); }
    const std::shared_ptr<const Error>& underlying() const { return m_underlying; }

    // "Domain (code): message", for logs.
    QString description() const;

    bool operator==(const Error& other) const;

private:
    QString m_domain;
    int m_code = 0;
    std::optional<QString> m_message;
    std::shared_ptr<const Error> m_underlying;
};

using OptionalError = std::optional<Error>;

// Domains and codes of the transfer layer, modelled on the phone's URL loading system so that
// callers can tell a cancellation or a time-out from a server answer.
namespace UrlLoading {
inline constexpr QLatin1StringView Domain{"URLLoadingErrorDomain"};
enum Code {
    Unknown = -1,
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    BadServerResponse = -1011,
    CannotDecodeContentData = -1016,
    SecureConnectionRequired = -1022,
    DataLengthExceedsMaximum = -1103,
};
} // namespace UrlLoading

// Errors of the response parser: an unacceptable status or content type, or a body that is not
// JSON. They wrap nothing; the status is in the message.
namespace ResponseSerialization {
inline constexpr QLatin1StringView Domain{"ResponseSerializationErrorDomain"};
}
