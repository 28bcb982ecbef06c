/*
 * Builds the single-class and multi-class creation requests and writes the JSON class list the
 * multi-class request carries. setupCreateClassWithuid checks uid, name and the grade as the user
 * typed it, then sends a changed grade. SetupCreateClassesWithArray passes its two values through
 * optional() with an empty refusal text. classListText is static and needs no handler, so it can
 * be called before any setup.
 */
#include "models/handlers/SPWCreateClassHandler.h"

#include "common/SPWUtilities.h"
#include "models/SPWClassInfo.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Values.h"

#include <QJsonArray>
#include <QJsonObject>

void SPWCreateClassHandler::setupCreateClassWithuid(const std::optional<QString>& uid,
                                                    const std::optional<QString>& name,
                                                    const std::optional<QString>& grade) {
    // Example: "三年级" becomes "三年"; remove() drops every "级", not only a trailing one. A missing
    // grade stays missing, and the require() check below then decides on it.
    const std::optional<QString> sentGrade =
        grade ? std::optional<QString>(QString(*grade).remove(QStringLiteral("级"))) : std::nullopt;
    SPWRequestSetup(*this, QStringLiteral("school/CreateClass"))
        .valid(QStringLiteral("uid"), uid)
        .valid(QStringLiteral("className"), name)
        .require(SPWUtilities::isValidString(grade)) // "级" alone passes and is sent empty
        .optional(QStringLiteral("classGrade"), sentGrade)
        .done(QStringLiteral("param wrong:uid:%1,name:%2,grade:%3")
                  .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(name),
                       SPWRequestSetup::describe(grade)));
}

void SPWCreateClassHandler::SetupCreateClassesWithArray(const std::optional<QString>& classes,
                                                        const std::optional<QString>& uid) {
    SPWRequestSetup(*this, QStringLiteral("school/CreateClasses"))
        .optional(QStringLiteral("uid"), uid)
        .optional(QStringLiteral("classes"), classes)
        .done(QString());
}

QString SPWCreateClassHandler::classListText(const QList<std::shared_ptr<SPWClassInfo>>& added,
                                             const QList<std::shared_ptr<SPWClassInfo>>& edited) {
    QJsonArray list;
    // Each entry holds only the fields that are set, so an info with none of them adds an empty
    // object to the list.
    auto append = [&list](const SPWClassInfo& info, bool withId) {
        QJsonObject entry;
        if (info.name())
            entry.insert(QStringLiteral("className"), *info.name());
        if (info.grade())
            entry.insert(QStringLiteral("classGrade"), *info.grade());
        // withId keeps classId off the new classes even when they already carry one.
        if (withId && info.classID())
            entry.insert(QStringLiteral("classId"), *info.classID());
        list.append(entry);
    };
    // Null pointers in either list are skipped, so the list can be shorter than the two inputs
    // together.
    for (const auto& info : added)
        if (info)
            append(*info, false);
    for (const auto& info : edited)
        if (info)
            append(*info, true);
    return Json::indented(list);
}
