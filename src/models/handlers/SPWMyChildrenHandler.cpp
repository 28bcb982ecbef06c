#include "models/handlers/SPWMyChildrenHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

#include <QJsonArray>
#include <QJsonObject>

void SPWMyChildrenHandler::setupGetChildren() {
    SPWRequestSetup(*this, QStringLiteral("School/getUserChildList")).done(QString());
}

QVariant SPWMyChildrenHandler::processData(const QJsonValue& response) {
    // A parent without children may get no list at all: nothing to hand on, which the screens
    // show as no children, not as an error.
    const QVariant list = listFromData(response);
    std::optional<QJsonArray> children = resultAs<QJsonArray>(list, error());
    if (!children)
        return list;
    for (qsizetype i = 0; i < children->size(); ++i) {
        if (Values::truthValue(children->at(i).toObject().value(QStringLiteral("is_current")))) {
            const QJsonValue current = children->takeAt(i);
            children->prepend(current);
            break;
        }
    }
    return QVariant::fromValue(QJsonValue(*children));
}
