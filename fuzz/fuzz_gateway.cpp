// The gateway's own step: whatever bytes the gateway answers, the session either learns an API
// address that every path of the app stays on, over https or loopback http alone, or fails
// with the reply's own error or the wrong-address error, and learns no address then.

#include "FuzzCheck.h"
#include "models/handlers/SPWBaseHandler.h"
#include "models/handlers/SPWGatewayReply.h"
#include "platform/foundation/AddressRule.h"
#include "platform/foundation/Json.h"

#include <QStringList>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    OptionalError parseError;
    const QJsonValue reply = Json::parse(body, &parseError);
    if (parseError)
        return 0; // the lookup fails with the parse error; no step is taken
    const QJsonValue cleaned = Json::removingNulls(reply);

    QString address;
    switch (SPWGatewayReply::read(cleaned, &address)) {
    case SPWGatewayReply::Outcome::Address: {
        require(SPWBaseHandler::isRequestSuccessForResponse(cleaned), "only a success has one");
        require(SPWBaseHandler::isUsableAPIAddress(address), "the address is usable");
        const QUrl origin = QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
        // The shapes of the app's own paths, cased and misspelt as it sends them.
        static const QStringList paths{
            QStringLiteral("user/login"), QStringLiteral("School/GetInviteCode"),
            QStringLiteral("message/addShitRecord"), QStringLiteral("parent/ComfirmChildRelation"),
            QStringLiteral("school/getTodaySubmitLeaveRecords")};
        for (const QString& path : paths) {
            const QUrl sent = SPWBaseHandler::sentAddress(address, path);
            require(!sent.isEmpty(), "a usable address serves every path of the app");
            require(AddressRule::allows(sent), "a sent address passes the rule");
            require(secureOrLoopback(sent), "a sent address is https or loopback http");
            require(sent.host() == origin.host() && sent.port() == origin.port(),
                    "a sent address stays on the gateway's host");
        }
        break;
    }
    case SPWGatewayReply::Outcome::Refused: {
        require(address.isEmpty(), "no address comes with a refusal");
        require(!SPWBaseHandler::isRequestSuccessForResponse(cleaned), "only a failure refuses");
        const Error error = SPWBaseHandler::createErrorFromResponse(cleaned);
        require(error.domain() == QLatin1String("SERVER_ERROR_DOMAIN") &&
                    !error.localizedDescription().isEmpty(),
                "a refusal has the server's error with a message");
        break;
    }
    case SPWGatewayReply::Outcome::WrongAddress:
        require(address.isEmpty(), "no address comes with a wrong one");
        require(SPWBaseHandler::isRequestSuccessForResponse(cleaned),
                "only a success can name a wrong address");
        break;
    }
    return 0;
}
