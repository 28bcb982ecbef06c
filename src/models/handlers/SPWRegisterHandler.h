#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Registers a phone number with the SMS code and an identity; hands on the new user's id.
class SPWRegisterHandler : public SPWBaseHandler {
public:
    void setupRegisterWithCellNumber(const std::optional<QString>& cell,
                                     const std::optional<QString>& code,
                                     const std::optional<QString>& password, int identity);
    bool sendsForm() const override { return true; }

protected:
    QVariant processData(const QJsonValue& response) override;
};
