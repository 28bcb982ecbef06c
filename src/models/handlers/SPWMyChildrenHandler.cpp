#include "models/handlers/SPWMyChildrenHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

#include <QJsonArray>
#include <QJsonObject>

void SPWMyChildrenHandler::setupGetChildren() {
    SPWRequestSetup(*this, QStringLiteral("School/getUserChildList")).done(QString());
}

QVariant SPWMyChildrenHandler::processData(const QJsonValue& response) {
    const QJsonValue data = dataOf(response);
    if (!data.isArray())
        return invalidData(response);
    QJsonArray children = data.toArray();
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (Values::truthValue(children.at(i).toObject().value(QStringLiteral("is_current")))) {
            const QJsonValue current = children.takeAt(i);
            children.prepend(current);
            break;
        }
    }
    return QVariant::fromValue(QJsonValue(children));
}
