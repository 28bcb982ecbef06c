#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QDateTime>

// One school's cookbook of one day. A day without a cookbook comes back as nothing.
class SPWCookBookHandler : public SPWBaseHandler {
public:
    void setupGetCookbook(const std::optional<QString>& schoolID,
                          const std::optional<QDateTime>& date);

protected:
    QVariant processData(const QJsonValue& response) override;
};
