/*
 * Turns one child dictionary into the parent home's plan: which rows appear, what the notice row
 * says, which actions the grid offers and whether a tapped action may open. Every decision reads
 * the dictionary through text() and truth(), so missing, empty and "(null)" values count as
 * absent. page() builds the row list, with noticeFor choosing the notice text, and outcome()
 * judges a single action.
 */
#include "family/SPWParentHomeRows.h"

#include "common/SPWTools.h"
#include "platform/foundation/Values.h"

#include <QJsonValue>

namespace {
QString rejectedNotice() {
    return QStringLiteral("您的孩子没有通过老师审核,请重新申请班级.");
}
QString teacherNotice() {
    return QStringLiteral("老师正在审核您的信息，请耐心等待");
}
QString firstParentNotice() {
    return QStringLiteral("第一家长正在审核您的信息，请耐心等待");
}

bool truth(const QJsonObject& childInfo, const QString& key) {
    return Values::truthValue(childInfo.value(key));
}

// Read through text(), so a number and a numeric string give the same code, and a missing, empty
// or "(null)" status gives none.
std::optional<qint64> status(const QJsonObject& childInfo) {
    const std::optional<QString> value =
        SPWParentHomeRows::text(childInfo, QStringLiteral("status"));
    if (!value)
        return std::nullopt;
    return Values::integerValue(QStringView(*value));
}

// Which wait the notice row names. Only a record that says so gives a text: a missing status or
// relation status, or a verdict not yet in, shows none rather than another state's text.
std::optional<QString> noticeFor(const QJsonObject& childInfo, std::optional<bool> isAudit,
                                 bool firstParent) {
    // Rejection (4) and the teacher wait (0) follow from the status alone, before the review state
    // is needed; any other status needs isAudit.
    const std::optional<qint64> code = status(childInfo);
    if (!code)
        return std::nullopt;
    if (*code == 4)
        return rejectedNotice();
    if (*code == 0)
        return teacherNotice();
    // An isAudit holding false still passes here; only a missing review state stops.
    if (!isAudit)
        return std::nullopt;
    // The first parent waits for nobody in the family: the review state said the teacher.
    if (firstParent)
        return teacherNotice();
    // A relation status that is present but false means the family member waits for the first
    // parent; a missing one gives no text.
    if (SPWParentHomeRows::text(childInfo, QStringLiteral("relationStatus")) &&
        !truth(childInfo, QStringLiteral("relationStatus")))
        return firstParentNotice();
    return std::nullopt;
}
} // namespace

bool SPWParentHomeRows::isChildObject(const QJsonValue& data) {
    // A child object is recognised by a usable "childId": a number, or a non-empty string other
    // than "(null)".
    return data.isObject() && text(data.toObject(), QStringLiteral("childId")).has_value();
}

std::optional<QString> SPWParentHomeRows::text(const QJsonObject& childInfo, const QString& key) {
    const QJsonValue value = childInfo.value(key);
    // Numbers come back in their described form, so a numeric field reads as text just as a string
    // would.
    if (value.isDouble())
        return Values::describe(value);
    if (!value.isString())
        return std::nullopt;
    const QString string = value.toString();
    if (string.isEmpty() || string == QLatin1String("(null)"))
        return std::nullopt;
    return string;
}

bool SPWParentHomeRows::isFirstParent(const QJsonObject& childInfo, const QString& uid) {
    return SPWTools::isFirstParent(childInfo, uid);
}

bool SPWParentHomeRows::isCanDoOperate(const QJsonObject& childInfo, const QString& uid) {
    if (isFirstParent(childInfo, uid))
        return true;
    // Without first-parent standing, relation 1 or 2 still grants the full action set.
    const qint64 relation = Values::integerValue(childInfo.value(QStringLiteral("relation")));
    return relation == 1 || relation == 2;
}

bool SPWParentHomeRows::isNotInClass(const QJsonObject& childInfo) {
    const QJsonValue className = childInfo.value(QStringLiteral("className"));
    // Comparing the optional means a missing status is not 3; a className present and empty also
    // counts, while a missing one does not.
    return status(childInfo) == 3 || (className.isString() && className.toString().isEmpty());
}

bool SPWParentHomeRows::approvedByList(const QJsonObject& childInfo) {
    return truth(childInfo, QStringLiteral("relationStatus")) && status(childInfo) != 0;
}

bool SPWParentHomeRows::childAuditState(const QJsonObject& childInfo) {
    // Both must be truthy, so a status of 0 fails even when the relation is approved.
    return truth(childInfo, QStringLiteral("status")) &&
           truth(childInfo, QStringLiteral("relationStatus"));
}

SPWParentHomeRows::Page SPWParentHomeRows::page(const QJsonObject& childInfo,
                                                std::optional<bool> isAudit, int lifeRecords,
                                                int growRecords, const QString& uid,
                                                bool verdictOnItsWay) {
    Page page;
    // An empty dictionary gives the default Page, with no rows.
    if (childInfo.isEmpty())
        return page;
    const bool firstParent = isFirstParent(childInfo, uid);
    const bool audit = isAudit.value_or(false);
    // Details are hidden only for someone who is neither the first parent nor reviewed and whose
    // relation is not approved.
    page.hideChildInfo =
        !firstParent && !audit && !truth(childInfo, QStringLiteral("relationStatus"));
    page.actions = isCanDoOperate(childInfo, uid)
                       ? QList<Action>{Action::Leave, Action::Schedule, Action::Bus, Action::Rating}
                       : QList<Action>{Action::Schedule, Action::Bus};
    page.rows.append({Kind::Header});
    // While a verdict is on its way and no review state has arrived, only the header shows, unless
    // the child is already known to be rejected.
    if (verdictOnItsWay && !isAudit && status(childInfo) != 4)
        return page;
    // Example: isAudit true with status 2 builds the full list; isAudit false, or status 4
    // whatever isAudit holds, gives the header plus the notice.
    if (!audit || status(childInfo) == 4) {
        page.rows.append({Kind::Notice});
        page.notice = noticeFor(childInfo, isAudit, firstParent);
        // With no known wait, the notice asks for a refresh and marks that a tap should ask again.
        if (!page.notice) {
            page.notice = unknownNotice();
            page.noticeAsksAgain = true;
        }
        page.showsReapply = status(childInfo) == 4 && firstParent;
        return page;
    }
    page.headerHeight = 210;
    page.rows.append({Kind::LifeRecordHead});
    // Each record row carries its index within its own group, 0 up to the count less one; zero
    // counts leave just the section heads.
    for (int i = 0; i < lifeRecords; ++i)
        page.rows.append({Kind::LifeRecord, i});
    page.rows.append({Kind::Actions});
    page.rows.append({Kind::GrowRecordHead});
    for (int i = 0; i < growRecords; ++i)
        page.rows.append({Kind::GrowRecord, i});
    return page;
}

SPWParentHomeRows::Outcome SPWParentHomeRows::outcome(const QJsonObject& childInfo, Action action,
                                                      const QString& uid) {
    // Leave and Rating are forms. The checks run in this order: graduation for forms, not-in-class
    // for the others, then rights for forms. So a graduated child's form is refused as graduated
    // even when the user also lacks the right.
    const bool form = action == Action::Leave || action == Action::Rating;
    if (form && truth(childInfo, QStringLiteral("is_graduation")))
        return Outcome::RefusedGraduated;
    if (!form && isNotInClass(childInfo))
        return Outcome::RefusedNotInClass;
    if (form && !isCanDoOperate(childInfo, uid))
        return Outcome::RefusedNoRight;
    return Outcome::Open;
}

QString SPWParentHomeRows::unknownNotice() {
    return QStringLiteral("暂未获取到审核状态，请下拉或轻点此处刷新");
}

QString SPWParentHomeRows::imageName(Action action) {
    switch (action) {
    case Action::Leave:
        return QStringLiteral("jzhshy-xiujia");
    case Action::Schedule:
        return QStringLiteral("jzhshy-kechengbiao");
    case Action::Bus:
        return QStringLiteral("jzhshy-banche");
    case Action::Rating:
        return QStringLiteral("jzhshy-pingjia");
    }
    // Reached only for a value outside the four cases.
    return QString();
}

QString SPWParentHomeRows::title(Action action) {
    switch (action) {
    case Action::Leave:
        return QStringLiteral("请假");
    case Action::Schedule:
        return QStringLiteral("课程表");
    case Action::Bus:
        return QStringLiteral("班车");
    case Action::Rating:
        return QStringLiteral("评价");
    }
    return QString();
}
