// The replies of the outside services: whatever the app store's version lookup, the object
// store's answer to an upload and the map service's weather query send is read without a fault,
// and only what the rules accept comes out.

#include "FuzzCheck.h"
#include "platform/services/ObjectStoreUploader.h"
#include "platform/services/StoreVersionLookup.h"
#include "platform/services/WeatherQuery.h"

#include <QJsonObject>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));

    StoreVersionLookup::publishedVersion(body);

    const QString key = QStringLiteral("Sproutway_1_ab.jpg");
    for (const int status : {200, 201, 413, 500}) {
        const ObjectStoreUploader::Outcome outcome =
            ObjectStoreUploader::readReply(status, body, key);
        require(outcome.statusCode == status || (status == 200 && outcome.statusCode == -1),
                "an upload keeps the store's status, or fails a 200 it cannot trust");
        if (outcome.statusCode == 200)
            require(outcome.response.toObject().value(QStringLiteral("key")).toString() == key,
                    "a stored upload is one whose reply names its key");
    }

    WeatherQuery::parse(body);
    return 0;
}
