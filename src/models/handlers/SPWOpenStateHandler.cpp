/*
 * Sends the isOpen flag to school/UpdateUserInfoIsOpenState; nothing is checked, and done() gets
 * an empty text.
 */
#include "models/handlers/SPWOpenStateHandler.h"

#include "models/handlers/SPWRequestSetup.h"

void SPWOpenStateHandler::updateOpenState(bool open) {
    SPWRequestSetup(*this, QStringLiteral("school/UpdateUserInfoIsOpenState"))
        .flag(QStringLiteral("isOpen"), open)
        .done(QString());
}
