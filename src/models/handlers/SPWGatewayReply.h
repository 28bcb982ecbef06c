#pragma once

#include <QJsonValue>
#include <QString>

// The gateway's own step: what its reply (nulls removed) makes of the API address. Kept apart
// from the request that asks, so that every reply a gateway may send can be tried on it alone.
class SPWGatewayReply {
public:
    enum class Outcome {
        Address,      // a usable API address, written to `address`
        Refused,      // the envelope failed: the reply's own error stands
        WrongAddress, // a success without a "url" that every path would stay on
    };
    static Outcome read(const QJsonValue& cleaned, QString* address);
};
