/*
 * Registers class routes that read and change DemoSchool's classes, timetables, children and
 * reviews, rendering classes through DemoJson. Routes that change classes use two checks. Creating
 * needs a caller with identity "0" whose uid is the directorUid of the caller's own school.
 * Editing, graduating and deleting go through directedClass, which checks the school the class
 * belongs to. Class names must be unique within a school, compared after trimming; nameTaken's
 * exceptId lets an edited class keep its own name. The schedule, children list and statistics
 * routes only require the class to exist and take no caller.
 */
#include "ClassEndpoints.h"

#include "DemoJson.h"
#include "HttpMessage.h"
#include "SandboxRequest.h"
#include "SandboxRoutes.h"

#include <QJsonDocument>

namespace {
// The class, when the caller is the director of its school.
DemoSchool::Room* directedClass(DemoSchool& school, const DemoSchool::User& caller,
                                const QString& classId) {
    // Returns null unless the class exists, the caller has identity "0", and the caller's uid is
    // the directorUid of the class's own school. The caller's schoolId is not consulted, so this
    // check works from the class rather than from the caller.
    DemoSchool::Room* room = school.room(classId);
    if (!room || caller.identity != QLatin1String("0"))
        return nullptr;
    const DemoSchool::Garden* garden = school.garden(room->schoolId);
    return garden && garden->directorUid == caller.uid ? room : nullptr;
}

// Removes every "级" and trims, so "2019级" and " 2019 " both store "2019". DemoJson appends the
// character again when it renders classGrade.
QString gradeOf(QString text) {
    return text.remove(QStringLiteral("级")).trimmed();
}

// Uses an exact, case-sensitive comparison over the classes of one school. exceptId skips the
// class being edited; with the default empty id, used when adding, it skips a class only if that
// class's id is empty.
bool nameTaken(const DemoSchool& school, const QString& schoolId, const QString& name,
               const QString& exceptId = QString()) {
    for (const DemoSchool::Room* room : school.classesOf(schoolId)) {
        if (room->name == name && room->id != exceptId)
            return true;
    }
    return false;
}

QString addClass(DemoSchool& school, const QString& schoolId, const QString& name,
                 const QString& grade) {
    DemoSchool::Room room;
    room.id = school.nextId(QStringLiteral("class"));
    room.schoolId = schoolId;
    room.name = name;
    room.grade = gradeOf(grade);
    // parentCode is "YG1" plus the id padded with zeros to five characters: id "42" gives
    // "YG100042". A longer id is not cut, so "123456" gives "YG1123456".
    room.parentCode = QStringLiteral("YG1") + room.id.rightJustified(5, QLatin1Char('0'));
    school.classes.append(room);
    return room.id;
}

HttpReply classInfo(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    const QString classId = request.text(QStringLiteral("classId"));
    const DemoSchool::Room* room = school.room(classId);
    // A missing class gives 1018 when its id is the one stored on the caller, and 1012 for any
    // other id. This way a caller still pointing at a deleted class gets a distinct code.
    if (!room)
        return SandboxRoutes::refuse(caller.classId == classId ? 1018 : 1012);
    return SandboxRoutes::ok(DemoJson(school, request.base()).classObject(*room));
}

HttpReply createClass(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    const DemoSchool::Garden* garden = school.garden(caller.schoolId);
    // The caller must have identity "0" and be the directorUid of the school named by the caller's
    // own schoolId; the new class always goes into that school.
    if (caller.identity != QLatin1String("0") || !garden || garden->directorUid != caller.uid)
        return SandboxRoutes::refuse(1010);
    const QString name = request.text(QStringLiteral("className")).trimmed();
    if (name.isEmpty())
        return SandboxRoutes::refuse(1001);
    if (nameTaken(school, garden->id, name))
        return SandboxRoutes::refuse(1009);
    const QString id =
        addClass(school, garden->id, name, request.text(QStringLiteral("classGrade")));
    return SandboxRoutes::ok(QJsonObject{{"classId", id}});
}

// One list serves adding (no "classId") and editing (with it).
HttpReply createClasses(const SandboxRequest& request, DemoSchool& school,
                        DemoSchool::User& caller) {
    const DemoSchool::Garden* garden = school.garden(caller.schoolId);
    if (caller.identity != QLatin1String("0") || !garden || garden->directorUid != caller.uid)
        return SandboxRoutes::refuse(1010);
    // classes arrives as JSON text inside a request field. Text that does not parse, or that
    // parses to anything but an array, is refused with 1001.
    const QJsonDocument list =
        QJsonDocument::fromJson(request.text(QStringLiteral("classes")).toUtf8());
    if (!list.isArray())
        return SandboxRoutes::refuse(1001);
    // Checked whole before anything changes, so a bad entry changes nothing.
    for (const QJsonValue& entry : list.array()) {
        // An entry that is not an object becomes an empty object, and its empty name then refuses
        // the whole list.
        const QJsonObject item = entry.toObject();
        const QString name = item.value(QStringLiteral("className")).toString().trimmed();
        const QString id = item.value(QStringLiteral("classId")).toString();
        if (name.isEmpty())
            return SandboxRoutes::refuse(1001);
        if (!id.isEmpty() && !directedClass(school, caller, id))
            return SandboxRoutes::refuse(1012);
        // The name is checked against classes already stored, skipping the entry's own class when
        // it is an edit.
        if (nameTaken(school, garden->id, name, id))
            return SandboxRoutes::refuse(1009);
    }
    const QString schoolId = garden->id;
    for (const QJsonValue& entry : list.array()) {
        const QJsonObject item = entry.toObject();
        const QString name = item.value(QStringLiteral("className")).toString().trimmed();
        const QString grade = item.value(QStringLiteral("classGrade")).toString();
        const QString id = item.value(QStringLiteral("classId")).toString();
        if (id.isEmpty()) {
            addClass(school, schoolId, name, grade);
            continue;
        }
        // The room is looked up again rather than kept from the first pass. That pass guarantees
        // it exists, and nothing is removed in between.
        DemoSchool::Room* room = school.room(id);
        room->name = name;
        // An edit without classGrade keeps the old grade, while a new class takes whatever gradeOf
        // makes of its grade, an empty text included.
        if (!grade.isEmpty())
            room->grade = gradeOf(grade);
    }
    return SandboxRoutes::ok();
}

HttpReply deleteClass(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    const QString classId = request.text(QStringLiteral("classId"));
    if (!directedClass(school, caller, classId))
        return SandboxRoutes::refuse(1012);
    // Its teachers and children keep the id of a class that is gone, which the app reports
    // as a deleted class.
    school.classes.removeIf([&](const DemoSchool::Room& room) { return room.id == classId; });
    return SandboxRoutes::ok();
}

HttpReply editClassInfo(const SandboxRequest& request, DemoSchool& school,
                        DemoSchool::User& caller) {
    // Unlike the edits in createClasses, this always replaces the grade, so an empty classGrade
    // leaves an empty grade.
    DemoSchool::Room* room = directedClass(school, caller, request.text(QStringLiteral("classId")));
    if (!room)
        return SandboxRoutes::refuse(1012);
    const QString name = request.text(QStringLiteral("className")).trimmed();
    if (name.isEmpty())
        return SandboxRoutes::refuse(1001);
    if (nameTaken(school, room->schoolId, name, room->id))
        return SandboxRoutes::refuse(1009);
    room->name = name;
    room->grade = gradeOf(request.text(QStringLiteral("classGrade")));
    return SandboxRoutes::ok();
}

HttpReply schedule(const SandboxRequest& request, DemoSchool& school) {
    const QString classId = request.text(QStringLiteral("classId"));
    if (!school.room(classId))
        return SandboxRoutes::refuse(1012);
    QJsonArray days;
    // value() gives an empty list for a class with no timetable, which yields an empty days array.
    const QList<DemoSchool::Lesson> week = school.timetables.value(classId);
    // Days run from 1 to 7. Each lesson goes into am or pm by its morning flag, with type "1" or
    // "2". A day with no lessons is left out, so a class with lessons only on day 3 gets a single
    // entry with week "3".
    for (int day = 1; day <= 7; ++day) {
        QJsonArray am;
        QJsonArray pm;
        for (const DemoSchool::Lesson& lesson : week) {
            if (lesson.week != day)
                continue;
            (lesson.morning ? am : pm)
                .append(QJsonObject{
                    {"week", QString::number(day)},
                    {"type", lesson.morning ? QStringLiteral("1") : QStringLiteral("2")},
                    {"name", lesson.name},
                    {"description", lesson.description}});
        }
        if (am.isEmpty() && pm.isEmpty())
            continue;
        days.append(QJsonObject{{"week", QString::number(day)},
                                {"curriculum", QJsonObject{{"am", am}, {"pm", pm}}}});
    }
    return SandboxRoutes::ok(days);
}

HttpReply childrenList(const SandboxRequest& request, DemoSchool& school) {
    const QString classId = request.text(QStringLiteral("classId"));
    if (!school.room(classId))
        return SandboxRoutes::refuse(1012);
    const DemoJson json(school, request.base());
    QJsonArray list;
    for (const DemoSchool::Child* child : school.childrenOf(classId)) {
        // Only children with status "1" are listed, the same status DemoJson's class and school
        // counts use.
        if (child->status == QLatin1String("1"))
            list.append(json.classChild(*child));
    }
    return SandboxRoutes::ok(list);
}

HttpReply commentStatistics(const SandboxRequest& request, DemoSchool& school) {
    const QString classId = request.text(QStringLiteral("classId"));
    if (!school.room(classId))
        return SandboxRoutes::refuse(1012);
    // One second before the start of this month falls in the previous month, so monthStart of it
    // is last month's start. A review counts when lastMonth <= createdAt < thisMonth.
    const qint64 thisMonth = school.monthStart(school.nowSeconds());
    const qint64 lastMonth = school.monthStart(thisMonth - 1);
    int count = 0;
    int good = 0;
    int bad = 0;
    for (const DemoSchool::Review& review : std::as_const(school.reviews)) {
        // Reviews are tied to the class through the child's current classId. A review whose child
        // is gone, or has moved to another class, is not counted.
        const DemoSchool::Child* child = school.child(review.childId);
        if (!child || child->classId != classId || review.createdAt < lastMonth ||
            review.createdAt >= thisMonth)
            continue;
        // Each review scores the mean of its three ratings. Ratings 5, 4, 3 give 4, which counts
        // as good; 3, 3, 2 give about 2.67, which counts as bad. A mean from 3 up to just under 4
        // counts in neither, but still adds to count.
        const double average = (review.teacherRating.toDouble() + review.mealRating.toDouble() +
                                review.busRating.toDouble()) /
                               3;
        ++count;
        good += average >= 4 ? 1 : 0;
        bad += average < 3 ? 1 : 0;
    }
    // month is last month's number, and every figure is sent as a string.
    return SandboxRoutes::ok(
        QJsonObject{{"month", QString::number(school.dateOf(lastMonth).month())},
                    {"count", QString::number(count)},
                    {"goodCommentCount", QString::number(good)},
                    {"badCommentCount", QString::number(bad)}});
}
} // namespace

void ClassEndpoints::install(SandboxRoutes& routes) {
    routes.addForCaller("GET", QStringLiteral("class/getClassInfo"), classInfo);
    routes.addForCaller("POST", QStringLiteral("school/CreateClass"), createClass);
    routes.addForCaller("POST", QStringLiteral("school/CreateClasses"), createClasses);
    routes.addForCaller("POST", QStringLiteral("class/deleteClass"), deleteClass);
    routes.addForCaller(
        "POST", QStringLiteral("school/graduation"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            // Graduation only sets the flag; the class, its teachers and its children all stay.
            DemoSchool::Room* room =
                directedClass(school, caller, request.text(QStringLiteral("classId")));
            if (!room)
                return SandboxRoutes::refuse(1012);
            room->graduated = true;
            return SandboxRoutes::ok();
        });
    routes.addForCaller("POST", QStringLiteral("school/EditClassInfo"), editClassInfo);
    routes.add("GET", QStringLiteral("School/getClassSchedule"), schedule);
    routes.add("GET", QStringLiteral("class/getChildrenList"), childrenList);
    routes.add("GET", QStringLiteral("class/getCommentStatistics"), commentStatistics);
}
