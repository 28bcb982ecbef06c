/*
 * Installs the school endpoints: creating and editing a director's school, reading a school's
 * info, intro, invite codes, classes, jobs, contacts, cookbook and bus routes, a teacher joining a
 * class by invitation, and the director approving or removing teachers. Each handler reads and
 * changes the DemoSchool that SandboxRoutes passes in. Handlers registered through addForCaller
 * also receive the user named by "uid", and a uid of nobody gets 1004 before they run. Identity
 * "0" is handled as director, "1" as teacher and any other value as parent. Replies take their
 * school, class and contact shapes and their picture links from DemoJson, built with the request's
 * base.
 */
#include "SchoolEndpoints.h"

#include "DemoJson.h"
#include "HttpMessage.h"
#include "SandboxRequest.h"
#include "SandboxRoutes.h"

namespace {
bool isDirector(const DemoSchool::User& user) {
    // Only identity "0" counts as director here; every other value does not.
    return user.identity == QLatin1String("0");
}

// The director's own school, or none.
DemoSchool::Garden* ownSchool(DemoSchool& school, const DemoSchool::User& director) {
    // A garden counts as the caller's only if its directorUid is the caller's uid. A director
    // whose schoolId points at another director's school gets null, so the handlers below refuse
    // to change it.
    DemoSchool::Garden* garden = school.garden(director.schoolId);
    return garden && garden->directorUid == director.uid ? garden : nullptr;
}

// Only keys that were sent are copied, so a missing field leaves the member unchanged, while a
// field sent empty overwrites it with the empty text. Each entry pairs a field key with a pointer
// to the QString member it fills.
void copyFields(const SandboxRequest& request, DemoSchool::Garden& garden,
                const QList<std::pair<QString, QString DemoSchool::Garden::*>>& fields) {
    for (const auto& [key, member] : fields) {
        if (const std::optional<QString> value = request.field(key))
            garden.*member = *value;
    }
}

HttpReply createSchool(const SandboxRequest& request, DemoSchool& school,
                       DemoSchool::User& caller) {
    // A director who already owns a school updates it instead of getting a second one, so this
    // endpoint both creates and updates.
    if (!isDirector(caller))
        return SandboxRoutes::refuse(1007);
    DemoSchool::Garden* garden = ownSchool(school, caller);
    if (!garden) {
        DemoSchool::Garden fresh;
        fresh.id = school.nextId(QStringLiteral("school"));
        fresh.directorUid = caller.uid;
        fresh.createdAt = school.nowSeconds();
        fresh.headIcon = QStringLiteral("school-%1.png").arg(fresh.id);
        fresh.schoolImg = QStringLiteral("banner-%1.png").arg(fresh.id);
        // Example: id "7" becomes "00007" after rightJustified(5, '0'), so the code is "YG000007".
        // An id longer than five characters is kept whole, since rightJustified does not truncate
        // by default.
        fresh.teacherCode = QStringLiteral("YG0") + fresh.id.rightJustified(5, QLatin1Char('0'));
        fresh.directorName = caller.name;
        fresh.directorPhone = caller.telephone;
        school.gardens.append(fresh);
        // The pointer is taken after the append, so it points at the stored garden and not at the
        // local copy.
        garden = &school.gardens.last();
    }
    if (request.has(QStringLiteral("isOpen")))
        garden->isOpen = request.integer(QStringLiteral("isOpen")) != 0;
    copyFields(request, *garden,
               {{QStringLiteral("schoolName"), &DemoSchool::Garden::name},
                {QStringLiteral("phoneAreaCode"), &DemoSchool::Garden::phoneAreaCode},
                {QStringLiteral("PhoneNum"), &DemoSchool::Garden::phoneNum},
                {QStringLiteral("directorName"), &DemoSchool::Garden::directorName},
                {QStringLiteral("directorPhone"), &DemoSchool::Garden::directorPhone},
                {QStringLiteral("financialName"), &DemoSchool::Garden::financialName},
                {QStringLiteral("financialPhone"), &DemoSchool::Garden::financialPhone},
                {QStringLiteral("doctorName"), &DemoSchool::Garden::doctorName},
                {QStringLiteral("doctorPhone"), &DemoSchool::Garden::doctorPhone},
                {QStringLiteral("address"), &DemoSchool::Garden::address},
                {QStringLiteral("provinceId"), &DemoSchool::Garden::provinceId},
                {QStringLiteral("cityId"), &DemoSchool::Garden::cityId},
                {QStringLiteral("areaId"), &DemoSchool::Garden::areaId},
                {QStringLiteral("schoolBusManagerName"), &DemoSchool::Garden::busManagerName},
                {QStringLiteral("schoolBusManagerPhone"), &DemoSchool::Garden::busManagerPhone}});
    // The caller is tied to the garden whether it was just made or already existed. A non-empty
    // directorName also renames the caller, keeping the user and the school's director name alike.
    caller.schoolId = garden->id;
    if (!request.text(QStringLiteral("directorName")).isEmpty())
        caller.name = request.text(QStringLiteral("directorName"));
    return SandboxRoutes::ok(QJsonObject{{"schoolId", garden->id}});
}

HttpReply editSchool(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    DemoSchool::Garden* garden = ownSchool(school, caller);
    // The sent schoolId must be the caller's own school, otherwise 1010. Here the keys differ from
    // the create endpoint ("Name", "city"), and the director and bus manager fields cannot be
    // changed through this endpoint.
    if (!garden || garden->id != request.text(QStringLiteral("schoolId")))
        return SandboxRoutes::refuse(1010);
    copyFields(request, *garden,
               {{QStringLiteral("Name"), &DemoSchool::Garden::name},
                {QStringLiteral("address"), &DemoSchool::Garden::address},
                {QStringLiteral("provinceId"), &DemoSchool::Garden::provinceId},
                {QStringLiteral("city"), &DemoSchool::Garden::cityId},
                {QStringLiteral("phoneAreaCode"), &DemoSchool::Garden::phoneAreaCode},
                {QStringLiteral("PhoneNum"), &DemoSchool::Garden::phoneNum},
                {QStringLiteral("financialName"), &DemoSchool::Garden::financialName},
                {QStringLiteral("financialPhone"), &DemoSchool::Garden::financialPhone},
                {QStringLiteral("doctorName"), &DemoSchool::Garden::doctorName},
                {QStringLiteral("doctorPhone"), &DemoSchool::Garden::doctorPhone}});
    return SandboxRoutes::ok();
}

HttpReply schoolInfo(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    // Any identity may ask; the school is the one in the caller's own schoolId, not one sent in
    // the request.
    const DemoSchool::Garden* garden = school.garden(caller.schoolId);
    if (!garden)
        return SandboxRoutes::refuse(1010);
    return SandboxRoutes::ok(DemoJson(school, request.base()).school(*garden));
}

HttpReply inviteCode(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    QString code;
    QString schoolId = caller.schoolId;
    // The code depends on identity: a director gets the school's teacher code, a teacher gets the
    // class's parent code, and a parent gets the family code of a child they belong to.
    if (caller.identity == QLatin1String("0")) {
        if (const DemoSchool::Garden* garden = ownSchool(school, caller))
            code = garden->teacherCode;
    } else if (caller.identity == QLatin1String("1")) {
        if (const DemoSchool::Room* room = school.room(caller.classId))
            code = room->parentCode;
    } else {
        // A parent's childId defaults to caller.nowChildId when the field is missing or empty.
        const QString childId = request.text(QStringLiteral("childId")).isEmpty()
                                    ? caller.nowChildId
                                    : request.text(QStringLiteral("childId"));
        const DemoSchool::Child* child = school.child(childId);
        // The child's family code is given only to a member of that child's family, and the school
        // name then comes from the child's class, not from the caller.
        if (child && school.membership(child->id, caller.uid)) {
            code = child->familyCode;
            schoolId = school.schoolOfClass(child->classId);
        }
    }
    // Every way of finding no code gives the same refusal: a director without a school, a teacher
    // without a class, or a parent without a matching child.
    if (code.isEmpty())
        return SandboxRoutes::refuse(1008);
    const DemoSchool::Garden* garden = school.garden(schoolId);
    return SandboxRoutes::ok(
        QJsonObject{{"inviteCode", code}, {"schoolName", garden ? garden->name : QString()}});
}

HttpReply schoolByTeacherCode(const SandboxRequest& request, DemoSchool& school) {
    // Trimmed and uppercased before comparing, so " yg000007 " matches "YG000007". No caller is
    // required, because this lookup comes before the teacher joins.
    const QString code = request.text(QStringLiteral("inviteCode")).trimmed().toUpper();
    for (const DemoSchool::Garden& garden : std::as_const(school.gardens)) {
        if (garden.teacherCode == code)
            return SandboxRoutes::ok(
                QJsonObject{{"schoolName", garden.name}, {"schoolId", garden.id}});
    }
    // A code no school has is refused as 1001 with its own text instead of the table's.
    return SandboxRoutes::refuse(1001, QStringLiteral("邀请码错误"));
}

HttpReply receiveInvitation(const SandboxRequest& request, DemoSchool& school,
                            DemoSchool::User& caller) {
    if (caller.identity != QLatin1String("1"))
        return SandboxRoutes::refuse(1007);
    const DemoSchool::Room* room = school.room(request.text(QStringLiteral("classId")));
    // The class must exist and belong to the schoolId that was sent; a mismatch is treated as no
    // class at all.
    if (!room || room->schoolId != request.text(QStringLiteral("schoolId")))
        return SandboxRoutes::refuse(1012);
    if (room->graduated)
        return SandboxRoutes::refuse(1016);
    // subjectId must name a known job; it becomes the teacher's jobId.
    if (!school.job(request.text(QStringLiteral("subjectId"))))
        return SandboxRoutes::refuse(1001);
    caller.schoolId = room->schoolId;
    caller.classId = room->id;
    caller.jobId = request.text(QStringLiteral("subjectId"));
    // A new teacher waits for the director's approval.
    caller.auditStatus = QStringLiteral("0");
    return SandboxRoutes::ok();
}

HttpReply teacherInfo(const SandboxRequest& request, DemoSchool& school) {
    const DemoSchool::User* teacher = school.user(request.text(QStringLiteral("teacherId")));
    if (!teacher || teacher->identity != QLatin1String("1"))
        return SandboxRoutes::refuse(1004);
    // lifeRecords counts, over the children of the teacher's class, how many of the record types 1
    // to 8 exist for today. For example, three children with two records each give 6. growRecords
    // counts the teacher's posts across the whole school. Both are sent as strings.
    int lifeRecords = 0;
    int growRecords = 0;
    const qint64 today = school.today();
    for (const DemoSchool::Child* child : school.childrenOf(teacher->classId)) {
        for (int type = 1; type <= 8; ++type)
            lifeRecords += school.liveRecord(child->id, today, type) ? 1 : 0;
    }
    for (const DemoSchool::GrowPost& post : std::as_const(school.posts))
        growRecords += post.authorUid == teacher->uid ? 1 : 0;
    const DemoSchool::Room* room = school.room(teacher->classId);
    const DemoSchool::Job* job = school.job(teacher->jobId);
    return SandboxRoutes::ok(QJsonObject{
        {"uid", teacher->uid},
        {"headIcon", DemoJson(school, request.base()).picture(teacher->headIcon)},
        {"name", teacher->name},
        {"telephone", teacher->telephone},
        {"class",
         QJsonObject{{"classId", teacher->classId}, {"className", room ? room->name : QString()}}},
        {"job", job ? job->title : QString()},
        {"lifeRecordCount", QString::number(lifeRecords)},
        {"growRecordCount", QString::number(growRecords)},
        {"auditStatus", teacher->auditStatus},
    });
}

// Approval (1), refusal (2) or removal ("delete") of a teacher by the director of the school.
HttpReply reviewTeacher(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller,
                        const QString& teacherKey, bool approveOnly) {
    // teacherKey differs by endpoint ("teacherId" or "teacherID"), and the key is matched exactly.
    DemoSchool::User* teacher = school.user(request.text(teacherKey));
    if (!teacher || teacher->identity != QLatin1String("1"))
        return SandboxRoutes::refuse(1004);
    // The caller must be a director of the same school as the teacher. Ownership of the garden is
    // not checked here, only equal schoolId.
    if (!isDirector(caller) || teacher->schoolId != caller.schoolId)
        return SandboxRoutes::refuse(1007);
    // The update endpoint approves only when reviewState is exactly 1 and no "delete" field was
    // sent. For example, reviewState 1 with "delete" removes the teacher, and reviewState 2
    // refuses. The agree endpoint always approves.
    const bool approve = approveOnly || (request.integer(QStringLiteral("reviewState")) == 1 &&
                                         !request.has(QStringLiteral("delete")));
    if (approve) {
        teacher->auditStatus = QStringLiteral("1");
    } else {
        // Refusal and removal are handled alike: the teacher loses the class and goes back to
        // awaiting approval, while keeping the schoolId.
        teacher->classId = QStringLiteral("0");
        teacher->auditStatus = QStringLiteral("0");
    }
    return SandboxRoutes::ok();
}

HttpReply contacts(const SandboxRequest& request, DemoSchool& school) {
    // No caller is required; the list is for the childId sent.
    const DemoSchool::Child* child = school.child(request.text(QStringLiteral("childId")));
    if (!child)
        return SandboxRoutes::refuse(1011);
    const DemoSchool::Garden* garden = school.garden(school.schoolOfClass(child->classId));
    // A child whose class belongs to no school gets an empty list as success, not a refusal.
    if (!garden)
        return SandboxRoutes::ok(QJsonArray());
    const DemoJson json(school, request.base());
    QJsonArray list;
    // The order is the director, then the class's approved teachers, then the doctor, finance and
    // bus staff that have a name.
    if (const DemoSchool::User* director = school.user(garden->directorUid))
        list.append(json.contact(director->name, QStringLiteral("园长"), director->telephone,
                                 director->headIcon));
    for (const DemoSchool::User* teacher : school.teachersOf(child->classId)) {
        const DemoSchool::Job* job = school.job(teacher->jobId);
        // Teachers not yet approved are left out. A teacher whose job is unknown is listed with
        // the title "老师".
        if (teacher->auditStatus == QLatin1String("1"))
            list.append(json.contact(teacher->name, job ? job->title : QStringLiteral("老师"),
                                     teacher->telephone, teacher->headIcon));
    }
    if (!garden->doctorName.isEmpty())
        list.append(json.contact(garden->doctorName, QStringLiteral("保健医生"),
                                 garden->doctorPhone, QStringLiteral("staff-doctor.png")));
    if (!garden->financialName.isEmpty())
        list.append(json.contact(garden->financialName, QStringLiteral("财务"),
                                 garden->financialPhone, QStringLiteral("staff-finance.png")));
    if (!garden->busManagerName.isEmpty())
        list.append(json.contact(garden->busManagerName, QStringLiteral("校车负责人"),
                                 garden->busManagerPhone, QStringLiteral("staff-bus.png")));
    return SandboxRoutes::ok(list);
}

HttpReply cookbook(const SandboxRequest& request, DemoSchool& school) {
    if (!school.garden(request.text(QStringLiteral("schoolId"))))
        return SandboxRoutes::refuse(1010);
    // "date" is read as an integer and turned into a date by the school. dayOfWeek gives 1 for
    // Monday up to 7 for Sunday, which is the key into cookbook.
    const int weekday = school.dateOf(request.integer(QStringLiteral("date"))).dayOfWeek();
    // A day without cookbook (the weekend) answers an empty list.
    const auto entry = school.cookbook.constFind(weekday);
    if (entry == school.cookbook.constEnd())
        return SandboxRoutes::ok(QJsonArray());
    return SandboxRoutes::ok(*entry);
}

HttpReply busSchedule(const SandboxRequest& request, DemoSchool& school) {
    const QString schoolId = request.text(QStringLiteral("schoolId"));
    if (!school.garden(schoolId))
        return SandboxRoutes::refuse(1010);
    QJsonArray routes;
    // Only routes of the requested school are listed, in the order the school keeps them, each
    // with its stops in stored order.
    for (const DemoSchool::BusRoute& route : std::as_const(school.busRoutes)) {
        if (route.schoolId != schoolId)
            continue;
        QJsonArray stops;
        for (const DemoSchool::BusStop& stop : route.stops)
            stops.append(QJsonObject{{"stopName", stop.name},
                                     {"morningTime", stop.morningTime},
                                     {"afternoonTime", stop.afternoonTime}});
        routes.append(QJsonObject{{"routeName", route.name}, {"stops", stops}});
    }
    return SandboxRoutes::ok(routes);
}
} // namespace

void SchoolEndpoints::install(SandboxRoutes& routes) {
    // Endpoints added through addForCaller need a known "uid". Those added through add answer
    // without one.
    routes.addForCaller("POST", QStringLiteral("school/CreateSchoolInfo"), createSchool);
    routes.addForCaller("POST", QStringLiteral("school/EditSchoolInfo"), editSchool);
    routes.addForCaller("GET", QStringLiteral("school/GetSchoolInfo"), schoolInfo);
    routes.addForCaller(
        "GET", QStringLiteral("school/GetSchoolIntro"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            const DemoSchool::Garden* garden = school.garden(caller.schoolId);
            if (!garden)
                return SandboxRoutes::refuse(1010);
            return SandboxRoutes::ok(QJsonObject{
                {"intro", garden->intro},
                {"schoolName", garden->name},
                {"schoolImg", DemoJson(school, request.base()).picture(garden->schoolImg)}});
        });
    routes.addForCaller(
        "GET", QStringLiteral("school/changeSchoolImg"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            // Only the caller's own school may change its picture.
            DemoSchool::Garden* garden = ownSchool(school, caller);
            if (!garden)
                return SandboxRoutes::refuse(1010);
            // The sent text is stored as given, and becomes empty when the field is missing;
            // DemoJson turns it into a link when the picture is read.
            garden->schoolImg = request.text(QStringLiteral("schoolImg"));
            return SandboxRoutes::ok();
        });
    routes.add("GET", QStringLiteral("school/getCity"),
               [](const SandboxRequest&, DemoSchool& school) {
                   QJsonArray regions;
                   for (const DemoSchool::Region& region : std::as_const(school.regions))
                       regions.append(QJsonObject{{"region_id", region.id},
                                                  {"parent_id", region.parentId},
                                                  {"region_name", region.name}});
                   return SandboxRoutes::ok(regions);
               });
    // Keys are matched exactly, so this path answers only with its capital "S".
    routes.addForCaller("GET", QStringLiteral("School/GetInviteCode"), inviteCode);
    routes.add("GET", QStringLiteral("school/GetSchoolName"), schoolByTeacherCode);
    routes.add("GET", QStringLiteral("school/GetClasses"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   const QString schoolId = request.text(QStringLiteral("schoolId"));
                   if (!school.garden(schoolId))
                       return SandboxRoutes::refuse(1010);
                   const DemoJson json(school, request.base());
                   QJsonArray list;
                   for (const DemoSchool::Room* room : school.classesOf(schoolId))
                       list.append(json.classInfo(*room));
                   return SandboxRoutes::ok(list);
               });
    routes.add("GET", QStringLiteral("school/GetJobs"),
               [](const SandboxRequest&, DemoSchool& school) {
                   QJsonArray jobs;
                   for (const DemoSchool::Job& job : std::as_const(school.jobs))
                       jobs.append(QJsonObject{{"id", job.id}, {"job", job.title}});
                   return SandboxRoutes::ok(jobs);
               });
    routes.addForCaller("GET", QStringLiteral("school/ReceiveInvitation"), receiveInvitation);
    routes.add("GET", QStringLiteral("school/GetClassTeacherInfo"), teacherInfo);
    routes.addForCaller(
        "POST", QStringLiteral("master/updateTeacherReviewState"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            // reviewState and "delete" decide between approval, refusal and removal.
            return reviewTeacher(request, school, caller, QStringLiteral("teacherId"), false);
        });
    routes.addForCaller(
        "POST", QStringLiteral("school/agreeClassTeacher"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            // This endpoint always approves, whatever else is sent.
            return reviewTeacher(request, school, caller, QStringLiteral("teacherID"), true);
        });
    routes.add("GET", QStringLiteral("parent/getSchoolAddressList"), contacts);
    routes.add("GET", QStringLiteral("school/GetCookbook"), cookbook);
    routes.add("GET", QStringLiteral("school/GetSchoolBusSchedule"), busSchedule);
}
