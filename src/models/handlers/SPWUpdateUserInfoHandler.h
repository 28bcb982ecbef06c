#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Refreshes the logged-in user from the server; queued by SPWSession::updateUserInfoFromServer().
class SPWUpdateUserInfoHandler : public SPWBaseHandler {
public:
    void setIdentifier(const std::optional<QString>& identifier) { m_pIdentifier = identifier; }
    void setupUpdateUserInfo();

protected:
    QVariant processData(const QJsonValue& response) override;

private:
    std::optional<QString> m_pIdentifier;
    // The user the refresh was asked for: a reply that arrives after a logout or another login
    // belongs to nobody and must not be written back.
    std::optional<QString> m_requestedUid;
};
