/*
 * Builds the message/addGrowRecord form from the properties set beforehand, plus the caller's user
 * id and child ids. The reply is left to SPWBaseHandler.
 */
#include "models/handlers/SPWPostGrowRecordHandler.h"

#include "common/SPWUtilities.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWPostGrowRecordHandler::setupPostWithUID(const std::optional<QString>& uid,
                                                const QStringList& childIDs) {
    // A named setup, not a temporary, because the picture keys are added conditionally before
    // done().
    SPWRequestSetup setup(*this, QStringLiteral("message/addGrowRecord"));
    // Child ids travel as one comma-joined text; for example, {"3","7"} becomes "3,7".
    setup.valid(QStringLiteral("uid"), uid)
        .require(!childIDs.isEmpty())
        .require(SPWUtilities::isValidString(m_content) || SPWUtilities::isValidString(m_imageURL))
        .value(QStringLiteral("childIds"), childIDs.join(QLatin1Char(',')))
        .optional(QStringLiteral("weather"), m_weather)
        .optional(QStringLiteral("temperature"), m_temperature)
        .optional(QStringLiteral("content"), m_content);
    // The width and height are sent only together with an address; an unset imageURL drops all
    // three picture keys.
    if (m_imageURL)
        setup.optional(QStringLiteral("img"), m_imageURL)
            .value(QStringLiteral("img_width"), m_img_width)
            .value(QStringLiteral("img_height"), m_img_height);
    setup.done(QStringLiteral("param wrong:uid:%1,content:%2,imgURL:%3,childIDs:%4")
                   .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(m_content),
                        SPWRequestSetup::describe(m_imageURL),
                        SPWRequestSetup::describe(QVariant(childIDs))));
}
