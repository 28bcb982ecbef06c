// The envelope path: the first line of the input is a gateway's "url", the rest a reply. The
// success rule and the error mapping must answer every reply, the gateway's own step must make
// an API address or an error of it, and only https or loopback http addresses may ever be sent.

#include "FuzzCheck.h"
#include "models/handlers/SPWBaseHandler.h"
#include "models/handlers/SPWGatewayReply.h"
#include "platform/foundation/AddressRule.h"
#include "platform/foundation/Json.h"

#include <QJsonObject>
#include <cstdint>

namespace {

void checkAddress(const QString& base, const QString& path) {
    const QUrl sent = SPWBaseHandler::sentAddress(base, path);
    if (sent.isEmpty())
        return;
    require(sent.isValid() && AddressRule::allows(sent), "a sent address passes the rule");
    require(secureOrLoopback(sent), "a sent address is https or loopback http");
    const QUrl origin = QUrl::fromEncoded(base.toUtf8(), QUrl::StrictMode);
    require(sent.host() == origin.host() && sent.port() == origin.port(),
            "a sent address stays on the API host");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = bytes.indexOf('\n');
    const QString base = QString::fromUtf8(newline < 0 ? bytes : bytes.left(newline));
    const QByteArray body = newline < 0 ? QByteArray() : bytes.mid(newline + 1);

    static const QStringList paths{QStringLiteral("user/login"), QStringLiteral("gate.php"),
                                   QStringLiteral("School/GetInviteCode"), QString()};
    for (const QString& path : paths)
        checkAddress(base, path);
    checkAddress(base, QString::fromUtf8(body.left(64)));
    if (SPWBaseHandler::isUsableAPIAddress(base)) {
        for (const QString& path : paths)
            require(path.isEmpty() || !SPWBaseHandler::sentAddress(base, path).isEmpty(),
                    "a usable API address serves every path");
    }

    OptionalError parseError;
    const QJsonValue reply = Json::removingNulls(Json::parse(body, &parseError));
    const bool success = SPWBaseHandler::isRequestSuccessForResponse(reply);
    require(!success || reply.isObject(), "only an object succeeds");
    const Error error = SPWBaseHandler::createErrorFromResponse(reply);
    require(error.domain() == QLatin1String("SERVER_ERROR_DOMAIN"), "errors are the server's");
    require(error.localizedDescription().size() > 0, "every mapped error has a message");
    if (!reply.isObject())
        require(error.code() == -1, "a reply that is no object is an unknown error");

    // The same reply as the gateway's: an API address every path stays on, or why none.
    QString address;
    const SPWGatewayReply::Outcome outcome = SPWGatewayReply::read(reply, &address);
    require((outcome == SPWGatewayReply::Outcome::Refused) == !success,
            "the gateway refuses exactly the replies that fail");
    if (outcome == SPWGatewayReply::Outcome::Address) {
        require(SPWBaseHandler::isUsableAPIAddress(address), "the gateway's address is usable");
        for (const QString& path : paths)
            checkAddress(address, path);
    } else {
        require(address.isEmpty(), "no address comes with a refusal");
    }
    return 0;
}
