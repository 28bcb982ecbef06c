/*
 * Fills the broadcast request from its text and audience type.
 */
#include "models/handlers/SPWSendPushMessageHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWSendPushMessageHandler::setupSendPushMessageContent(const std::optional<QString>& content,
                                                            const std::optional<QString>& type) {
    // Only the content is checked, so the failure text names just the content; the type can never
    // fail the setup.
    SPWRequestSetup(*this, QStringLiteral("common/SendPushMessage"))
        .optional(QStringLiteral("type"), type)
        .valid(QStringLiteral("content"), content)
        .done(QStringLiteral("content wrong:%1").arg(SPWRequestSetup::describe(content)));
}
