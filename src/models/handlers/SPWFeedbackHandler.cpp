/*
 * Sends one content field; the refusal text quotes the content through SPWRequestSetup::describe.
 */
#include "models/handlers/SPWFeedbackHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWFeedbackHandler::setupFeedback(const std::optional<QString>& content) {
    SPWRequestSetup(*this, QStringLiteral("message/feedBack"))
        .valid(QStringLiteral("content"), content)
        .done(QStringLiteral("content wrong:%1").arg(SPWRequestSetup::describe(content)));
}
