/*
 * Both setups share one builder that sends only childId; the info and review-state endpoints
 * differ in path alone. Replies go through the inherited processData.
 */
#include "models/handlers/SPWGetChildInfoHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetChildInfoHandler::setupGetChild(const std::optional<QString>& childID) {
    setup(QStringLiteral("School/getChildInfo"), childID);
}

void SPWGetChildInfoHandler::setupGetChildStatus(const std::optional<QString>& childID) {
    setup(QStringLiteral("child/getChildReviewState"), childID);
}

void SPWGetChildInfoHandler::setup(const QString& path, const std::optional<QString>& childID) {
    SPWRequestSetup(*this, path)
        .valid(QStringLiteral("childId"), childID)
        .done(QStringLiteral("childID wrong:%1").arg(SPWRequestSetup::describe(childID)));
}
