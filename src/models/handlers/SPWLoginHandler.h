#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Logs in with a phone number and the password as typed; on success the session holds the user
// before the completion runs.
class SPWLoginHandler : public SPWBaseHandler {
public:
    void setupLogin(const std::optional<QString>& cell, const std::optional<QString>& password);

    static std::optional<QString> savedCellNumber();
    static std::optional<QString> savedPassword();
    void saveCellNum(const std::optional<QString>& cell);
    void savePassword(const std::optional<QString>& password);

    const std::optional<QString>& cellNumber() const { return m_cellNumber; }
    bool sendsForm() const override { return true; }

protected:
    QVariant processData(const QJsonValue& response) override;
    void callCompletionHanlderWithResponse(const QVariant& result,
                                           const OptionalError& error) override;

private:
    std::optional<QString> m_cellNumber;
    std::optional<QString> m_password;
};
