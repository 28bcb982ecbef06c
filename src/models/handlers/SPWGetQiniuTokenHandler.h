#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The token that lets the photo upload write into the cloud object store.
class SPWGetQiniuTokenHandler : public SPWBaseHandler {
public:
    void setupGetQiniuToken();

protected:
    // The text under "uploadToken", or nothing when the reply has none.
    QVariant processData(const QJsonValue& response) override;
};
