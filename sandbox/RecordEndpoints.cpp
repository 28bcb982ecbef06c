/*
 * Serves daily life records and growth posts. Teachers post life records for the children of their
 * own class, one kind per request: the water, shit and sleep routes map to types 1 to 3, and the
 * meal route to 4 to 8. All of them pass through postLiveRecord, which checks every entry before
 * storing any for today. Readers look records up by child, day and type through school.liveRecord,
 * so a class's list, a child's day, today's meals and the class figures share one store. Growth
 * posts are prepended to school.posts, one per child named, and are listed newest first,
 * optionally limited to one month.
 */
#include "RecordEndpoints.h"

#include "DemoJson.h"
#include "HttpMessage.h"
#include "SandboxRequest.h"
#include "SandboxRoutes.h"

#include <QJsonDocument>

namespace {
// The order in which the app lists the kinds of a day.
const QList<int> DisplayOrder = {4, 5, 6, 3, 7, 8, 1, 2};

// The teacher's own class, when the teacher may keep its records.
const DemoSchool::Room* ownClass(DemoSchool& school, const DemoSchool::User& caller, int* refusal) {
    // Checks run in this order: a caller who is not a teacher, then a missing class (classId "0"
    // or empty gets 1008, any other unknown class 1018), then an auditStatus other than "1".
    // refusal is written only when nullptr is returned.
    const DemoSchool::Room* room = school.room(caller.classId);
    if (caller.identity != QLatin1String("1"))
        *refusal = 1007;
    else if (!room)
        *refusal = caller.classId == QLatin1String("0") || caller.classId.isEmpty() ? 1008 : 1018;
    else if (caller.auditStatus != QLatin1String("1"))
        *refusal = 1014;
    else
        return room;
    return nullptr;
}

HttpReply postLiveRecord(const SandboxRequest& request, DemoSchool& school,
                         DemoSchool::User& caller, int type) {
    int refusal = 0;
    const DemoSchool::Room* room = ownClass(school, caller, &refusal);
    if (!room)
        return SandboxRoutes::refuse(refusal);
    // The meal route has already narrowed its types to 4 to 8; this guards the fixed kinds.
    if (type < 1 || type > 8)
        return SandboxRoutes::refuse(1001);
    // "children" is a JSON array sent as text, each element an object with a childId and a value.
    const QJsonDocument entries =
        QJsonDocument::fromJson(request.text(QStringLiteral("children")).toUtf8());
    if (!entries.isArray() || entries.array().isEmpty())
        return SandboxRoutes::refuse(1001);
    // Type 1 carries its value under "count"; every other type uses "condition".
    const QString valueKey = type == 1 ? QStringLiteral("count") : QStringLiteral("condition");
    QList<std::pair<QString, QString>> values;
    for (const QJsonValue& entry : entries.array()) {
        const QJsonObject item = entry.toObject();
        // Going through QVariant accepts the id as a number or as text; for example 12 becomes
        // "12".
        const QString childId = item.value(QStringLiteral("childId")).toVariant().toString();
        const QJsonValue value = item.value(valueKey);
        const DemoSchool::Child* child = school.child(childId);
        // One bad entry refuses the whole request, and since storing starts only after the loop,
        // nothing is stored.
        if (!child || child->classId != room->id || value.isUndefined() || value.isNull())
            return SandboxRoutes::refuse(1001);
        values.append({childId, value.toVariant().toString()});
    }
    // Records are always stored under today; the request gives no day.
    const qint64 today = school.today();
    for (const auto& [childId, value] : values)
        school.setLiveRecord(childId, today, type, value);
    return SandboxRoutes::ok();
}

// Lists one type of record for every child of a class on one day; children without that record are
// left out, and the caller is not checked.
HttpReply classRecords(const SandboxRequest& request, DemoSchool& school) {
    const QString classId = request.text(QStringLiteral("classId"));
    if (!school.room(classId))
        return SandboxRoutes::refuse(1012);
    const qint64 day = school.dayStart(request.integer(QStringLiteral("time")));
    const int type = int(request.integer(QStringLiteral("type")));
    const DemoJson json(school, request.base());
    QJsonArray list;
    for (const DemoSchool::Child* child : school.childrenOf(classId)) {
        if (const DemoSchool::LiveRecord* record = school.liveRecord(child->id, day, type))
            list.append(json.liveRecord(*record));
    }
    return SandboxRoutes::ok(list);
}

QJsonArray childRecords(const DemoSchool& school, const QString& base, const QString& childId,
                        qint64 day, const QList<int>& types) {
    const DemoJson json(school, base);
    QJsonArray list;
    for (int type : types) {
        if (const DemoSchool::LiveRecord* record = school.liveRecord(childId, day, type))
            list.append(json.liveRecord(*record));
    }
    return list;
}

// Gives, for each type 1 to 8, how many children present that day have a record, against the
// number present.
HttpReply statistics(const SandboxRequest& request, DemoSchool& school) {
    const QString classId = request.text(QStringLiteral("classId"));
    if (!school.room(classId))
        return SandboxRoutes::refuse(1012);
    const qint64 day = school.dayStart(request.integer(QStringLiteral("time")));
    QList<const DemoSchool::Child*> present;
    for (const DemoSchool::Child* child : school.childrenOf(classId)) {
        // Present means status "1" and no leave on that day; a record of an absent child is not
        // counted.
        if (child->status == QLatin1String("1") && !school.isOnLeave(child->id, day))
            present.append(child);
    }
    QJsonArray list;
    for (int type = 1; type <= 8; ++type) {
        int recorded = 0;
        for (const DemoSchool::Child* child : present)
            recorded += school.liveRecord(child->id, day, type) ? 1 : 0;
        // childCount is the same for all eight entries.
        list.append(QJsonObject{
            {"type", type}, {"recordsCount", recorded}, {"childCount", int(present.size())}});
    }
    return SandboxRoutes::ok(list);
}

// Lets a teacher, or an approved family member, post the same growth text or image for one or more
// children.
HttpReply postGrowth(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    // Empty pieces are skipped, so "3,,4" names children 3 and 4.
    const QStringList childIds =
        request.text(QStringLiteral("childIds")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString content = request.text(QStringLiteral("content"));
    const QString img = request.text(QStringLiteral("img"));
    // A post needs at least one child and either text or an image.
    if (childIds.isEmpty() || (content.isEmpty() && img.isEmpty()))
        return SandboxRoutes::refuse(1001);
    const bool teacher = caller.identity == QLatin1String("1");
    // A teacher's relation is always "0"; a family member's comes from their membership.
    QList<std::pair<QString, QString>> authored; // child → the author's relation to it
    // Every child is checked before any post is made, so one failure refuses the whole request.
    for (const QString& childId : childIds) {
        const DemoSchool::Child* child = school.child(childId);
        if (!child)
            return SandboxRoutes::refuse(1011);
        if (teacher) {
            if (child->classId != caller.classId)
                return SandboxRoutes::refuse(1019);
            authored.append({childId, QStringLiteral("0")});
            continue;
        }
        const DemoSchool::Member* member = school.membership(childId, caller.uid);
        if (!member || !member->approved)
            return SandboxRoutes::refuse(1007);
        authored.append({childId, member->relation});
    }
    // Each child gets its own post with its own id.
    for (const auto& [childId, hood] : authored) {
        DemoSchool::GrowPost post;
        post.id = school.nextId(QStringLiteral("post"));
        post.childId = childId;
        post.authorUid = caller.uid;
        post.parentHood = hood;
        post.content = content;
        post.weather = request.text(QStringLiteral("weather"));
        post.temperature = request.text(QStringLiteral("temperature"));
        post.createdAt = school.nowSeconds();
        // The image's sizes are stored only when an image is sent.
        if (!img.isEmpty()) {
            post.img = img;
            post.imgWidth = request.text(QStringLiteral("img_width"));
            post.imgHeight = request.text(QStringLiteral("img_height"));
        }
        school.posts.prepend(post);
        // Only a family member's post sets the child's readStatus to 1; a teacher's leaves it as
        // it was.
        if (!teacher)
            school.child(childId)->readStatus = 1;
    }
    return SandboxRoutes::ok();
}

// A child's posts, newest first; a "date" keeps the month that holds it. Pages count from 0.
HttpReply growthOfChild(const SandboxRequest& request, DemoSchool& school) {
    const QString childId = request.text(QStringLiteral("childId"));
    if (!school.child(childId))
        return SandboxRoutes::refuse(1011);
    // The month is filtered only when a "date" parameter is present, though it is always computed.
    const bool filtered = !request.text(QStringLiteral("date")).isEmpty();
    const qint64 month = school.monthStart(request.integer(QStringLiteral("date")));
    // The month's end is the first of the next calendar month, so months of any length work.
    const qint64 next = school.secondsOf(school.dateOf(month).addMonths(1));
    const DemoJson json(school, request.base());
    QJsonArray list;
    for (const DemoSchool::GrowPost& post : std::as_const(school.posts)) {
        if (post.childId != childId ||
            (filtered && (post.createdAt < month || post.createdAt >= next)))
            continue;
        list.append(json.growPost(post));
    }
    return SandboxRoutes::ok(SandboxRoutes::page(list, request.integer(QStringLiteral("page")),
                                                 request.integer(QStringLiteral("pageCount")), 0));
}
} // namespace

// Each fixed kind's type is captured by value, so each route keeps its own type.
void RecordEndpoints::install(SandboxRoutes& routes) {
    const QList<std::pair<QString, int>> kinds = {{QStringLiteral("message/addWaterRecord"), 1},
                                                  {QStringLiteral("message/addShitRecord"), 2},
                                                  {QStringLiteral("message/addSleepRecord"), 3}};
    for (const auto& [path, type] : kinds) {
        routes.addForCaller(
            "POST", path,
            [type](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
                return postLiveRecord(request, school, caller, type);
            });
    }
    routes.addForCaller(
        "POST", QStringLiteral("message/addMealRecord"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            const int type = int(request.integer(QStringLiteral("mealType")));
            // Meal kinds are the types 4 to 8, given by mealType.
            if (type < 4 || type > 8)
                return SandboxRoutes::refuse(1001);
            return postLiveRecord(request, school, caller, type);
        });
    routes.add("GET", QStringLiteral("message/getLiveRecordsOfSchool"), classRecords);
    routes.add("GET", QStringLiteral("message/getLiveRecords"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   const QString childId = request.text(QStringLiteral("childId"));
                   if (!school.child(childId))
                       return SandboxRoutes::refuse(1011);
                   // Lists a child's records of one day in DisplayOrder.
                   const qint64 day = school.dayStart(request.integer(QStringLiteral("time")));
                   return SandboxRoutes::ok(
                       childRecords(school, request.base(), childId, day, DisplayOrder));
               });
    routes.add("GET", QStringLiteral("parent/getTodayMealRecords"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   const QString childId = request.text(QStringLiteral("childId"));
                   if (!school.child(childId))
                       return SandboxRoutes::refuse(1011);
                   // Today's meals are types 4 to 8 in this order.
                   return SandboxRoutes::ok(childRecords(school, request.base(), childId,
                                                         school.today(), {4, 5, 6, 7, 8}));
               });
    routes.add("GET", QStringLiteral("message/getLiveRecordsStatisticsOfSchool"), statistics);
    routes.addForCaller("POST", QStringLiteral("message/addGrowRecord"), postGrowth);
    routes.add("GET", QStringLiteral("message/getGrowRecords"), growthOfChild);
}
