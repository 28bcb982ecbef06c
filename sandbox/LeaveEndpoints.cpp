/*
 * Serves the leave routes of the sandbox against the in-memory DemoSchool. install binds each path
 * to a handler, and each handler reads its parameters from the SandboxRequest, checks them against
 * the school's data, and answers with SandboxRoutes::ok or refuse. New leave is prepended to
 * school.leaves. The list routes walk that list, keep what their filter or date allows, and turn
 * each entry into JSON through DemoJson. The paged routes then hand the array to
 * SandboxRoutes::page. readLeave changes stored leave in place, so reading state and every list
 * share the same records.
 */
#include "LeaveEndpoints.h"

#include "DemoJson.h"
#include "HttpMessage.h"
#include "SandboxRequest.h"
#include "SandboxRoutes.h"

#include <algorithm>

namespace {
using LeaveFilter = std::function<bool(const DemoSchool::Leave&)>;

// Leave is kept newest first, so every list below is too.
QJsonArray leaveList(const DemoSchool& school, const QString& base, const LeaveFilter& keep) {
    // One DemoJson, built with the request's base, serves every entry of the list.
    const DemoJson json(school, base);
    QJsonArray list;
    // The filter only decides which entries are kept; the order is always the stored order.
    for (const DemoSchool::Leave& leave : school.leaves) {
        if (keep(leave))
            list.append(json.leave(leave));
    }
    return list;
}

// Lets a family member ask leave for a child; the reply carries the new record's id.
HttpReply askForLeave(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    const QString childId = request.text(QStringLiteral("childId"));
    // Past this check the child is used without a null test, so a zero from familyRefusal is taken
    // to mean the child exists and the caller may act for it.
    if (const int refusal = school.familyRefusal(childId, caller.uid))
        return SandboxRoutes::refuse(refusal);
    const DemoSchool::Child* child = school.child(childId);
    // Both times default to -1 when absent, so a missing start always fails the test below.
    const qint64 start = request.integer(QStringLiteral("startTime"), -1);
    const qint64 end = request.integer(QStringLiteral("endTime"), -1);
    const QString reason = request.text(QStringLiteral("reason"));
    // The end must come strictly after the start; for example start 100 and end 100 are refused,
    // as is an empty reason.
    if (start < 0 || end <= start || reason.isEmpty())
        return SandboxRoutes::refuse(1001);
    // Spans are treated as half-open: an existing [s, e) clashes when s < end and e > start, so
    // leave ending at 200 and new leave starting at 200 do not clash. Leave asked by any parent of
    // the child counts.
    for (const DemoSchool::Leave& leave : std::as_const(school.leaves)) {
        if (leave.childId == child->id && leave.start < end && leave.end > start)
            return SandboxRoutes::refuse(1021);
    }
    DemoSchool::Leave leave;
    leave.id = school.nextId(QStringLiteral("leave"));
    // sid is the numeric form of the same id; QString::toInt gives 0 for text that is not a
    // number.
    leave.sid = leave.id.toInt();
    leave.childId = child->id;
    leave.classId = child->classId;
    leave.parentUid = caller.uid;
    leave.reason = reason;
    // Only a request type of exactly 1 is stored as "1"; any other value, or none, becomes "0".
    leave.type =
        request.integer(QStringLiteral("type")) == 1 ? QStringLiteral("1") : QStringLiteral("0");
    // isFever defaults to 1, so only an explicit 0 is stored as "0".
    leave.isFever = request.integer(QStringLiteral("isFever"), 1) == 0 ? QStringLiteral("0")
                                                                       : QStringLiteral("1");
    leave.createdAt = school.nowSeconds();
    leave.start = start;
    leave.end = end;
    // Prepending keeps school.leaves newest first, which the lists rely on.
    school.leaves.prepend(leave);
    return SandboxRoutes::ok(QJsonObject{{"id", leave.id}});
}

// Marks leave as read by a teacher of its class (identity "1") or by the director of its school
// (identity "0"); anyone else is refused.
HttpReply readLeave(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    DemoSchool::Leave* leave = school.leave(request.text(QStringLiteral("recordId")));
    if (!leave)
        return SandboxRoutes::refuse(1001);
    const bool teachesIt =
        caller.identity == QLatin1String("1") && caller.classId == leave->classId;
    const bool directsIt = caller.identity == QLatin1String("0") &&
                           school.schoolOfClass(leave->classId) == caller.schoolId;
    if (!teachesIt && !directsIt)
        return SandboxRoutes::refuse(1007);
    // Only the first read is recorded, so later readers never overwrite readAt or readerUid.
    if (!leave->read) {
        leave->read = true;
        leave->readAt = school.nowSeconds();
        leave->readerUid = caller.uid;
    }
    return SandboxRoutes::ok();
}

// The leave of a class or of a child, by page from 0.
HttpReply pagedLeaves(const SandboxRequest& request, DemoSchool& school, bool ofClass) {
    const QString id =
        request.text(ofClass ? QStringLiteral("classId") : QStringLiteral("childId"));
    // The class route checks the room and the child route checks the child, each with its own
    // refusal code.
    if (ofClass ? !school.room(id) : !school.child(id))
        return SandboxRoutes::refuse(ofClass ? 1012 : 1011);
    return SandboxRoutes::ok(SandboxRoutes::page(
        leaveList(school, request.base(),
                  [&](const DemoSchool::Leave& leave) {
                      return (ofClass ? leave.classId : leave.childId) == id;
                  }),
        request.integer(QStringLiteral("page")), request.integer(QStringLiteral("pageCount")), 0));
}

// Lists a class's leave that was submitted today, whatever days the leave itself covers.
HttpReply todaysLeaves(const SandboxRequest& request, DemoSchool& school) {
    const QString classId = request.text(QStringLiteral("classId"));
    if (!school.room(classId))
        return SandboxRoutes::refuse(1012);
    const qint64 today = school.today();
    return SandboxRoutes::ok(leaveList(school, request.base(), [&](const DemoSchool::Leave& leave) {
        // Compares the start of the day of createdAt with today's start.
        return leave.classId == classId && school.dayStart(leave.createdAt) == today;
    }));
}

// The leave of the whole school on one day, by class (codes 1 and 2) or by kind (3 and 4),
// descending for the odd codes; pages count from 1.
HttpReply schoolLeaves(const SandboxRequest& request, DemoSchool& school) {
    // The id is taken as an integer and written back as text, so it is compared in that numeric
    // form.
    const QString schoolId = QString::number(request.integer(QStringLiteral("schoolId")));
    if (!school.garden(schoolId))
        return SandboxRoutes::refuse(1010);
    const qint64 day = school.dayStart(request.integer(QStringLiteral("date")));
    // The end of the day is the start of the next calendar date, found through the date rather
    // than by adding a fixed number of seconds.
    const qint64 next = school.secondsOf(school.dateOf(day).addDays(1));
    QList<const DemoSchool::Leave*> found;
    for (const DemoSchool::Leave& leave : std::as_const(school.leaves)) {
        // Leave is kept when its span overlaps [day, next); for example leave from the evening
        // before until noon counts for this day.
        if (school.schoolOfClass(leave.classId) == schoolId && leave.start < next &&
            leave.end > day)
            found.append(&leave);
    }
    // Without sortBy the list is sorted by class, ascending.
    const qint64 sort = request.integer(QStringLiteral("sortBy"), 2);
    const bool byKind = sort == 3 || sort == 4;
    const bool descending = sort == 1 || sort == 3;
    // A stable sort keeps newest first among equal keys. Keys are compared as numbers, so class
    // "10" comes after "9", and text that is not a number counts as 0.
    std::stable_sort(found.begin(), found.end(), [&](const auto* a, const auto* b) {
        const qint64 left = byKind ? a->type.toLongLong() : a->classId.toLongLong();
        const qint64 right = byKind ? b->type.toLongLong() : b->classId.toLongLong();
        return descending ? left > right : left < right;
    });
    const DemoJson json(school, request.base());
    QJsonArray list;
    for (const DemoSchool::Leave* leave : found)
        list.append(json.leave(*leave));
    return SandboxRoutes::ok(SandboxRoutes::page(list, request.integer(QStringLiteral("page")),
                                                 request.integer(QStringLiteral("pageCount")), 1));
}
} // namespace

// Handlers added with addForCaller also receive the calling user; those added with add receive
// only the request and the school.
void LeaveEndpoints::install(SandboxRoutes& routes) {
    routes.addForCaller("POST", QStringLiteral("School/askForLeave"), askForLeave);
    // Returns one leave record by id, with no check on who asks.
    routes.add("GET", QStringLiteral("comment/getLeaveInfo"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   const DemoSchool::Leave* leave =
                       school.leave(request.text(QStringLiteral("id")));
                   if (!leave)
                       return SandboxRoutes::refuse(1001);
                   return SandboxRoutes::ok(DemoJson(school, request.base()).leave(*leave));
               });
    routes.addForCaller("POST", QStringLiteral("school/ReadLeaveRecord"), readLeave);
    routes.add("GET", QStringLiteral("School/GetLeaveRecords"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   return pagedLeaves(request, school, true);
               });
    routes.add("GET", QStringLiteral("child/getLeaveList"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   return pagedLeaves(request, school, false);
               });
    // Both the school and the class path serve the same list of today's leave for a class.
    routes.add("GET", QStringLiteral("school/getTodaySubmitLeaveRecords"), todaysLeaves);
    routes.add("GET", QStringLiteral("class/getTodaySubmitLeaveRecords"), todaysLeaves);
    routes.add("GET", QStringLiteral("School/GetLeaveRecordsBySchoolId"), schoolLeaves);
}
