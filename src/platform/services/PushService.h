#pragma once

#include <QString>
#include <optional>

// The push-notification service client. Its registration identifier is what the server uses to
// reach this device; a deployment or a test sets it.
class PushService {
public:
    static PushService& instance();

    std::optional<QString> registrationID() const;
    void setRegistrationID(const std::optional<QString>& identifier);

private:
    std::optional<QString> m_registrationID;
};
