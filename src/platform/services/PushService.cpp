#include "platform/services/PushService.h"

PushService& PushService::instance() {
    static PushService service;
    return service;
}

std::optional<QString> PushService::registrationID() const {
    return m_registrationID;
}

void PushService::setRegistrationID(const std::optional<QString>& identifier) {
    m_registrationID = identifier;
}
