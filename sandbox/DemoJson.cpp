/*
 * Turns DemoSchool records into the JSON objects the sandbox endpoints send. It looks related
 * records up in m_school by id and expands stored picture names against m_base. A lookup that
 * finds nothing gives an empty string or a "0" id rather than failing, so a reply stays well
 * formed when its linked user, child, class or school is gone. The school and class summaries
 * share two helpers, both limited to children with status "1": absenceToday for today's leaves and
 * lastMonthRatings for the previous calendar month's reviews. Several objects carry one value
 * under two keys.
 */
#include "DemoJson.h"

#include <QSet>

namespace {
// Keeps one digit after the point, so 3.666 becomes "3.7" and 0 becomes "0.0".
QString decimal(double value) {
    return QString::number(value, 'f', 1);
}
} // namespace

// Empty text and full addresses containing "://" pass through unchanged. Any other name is placed
// under pictures/ of m_base, so "person-7.png" becomes m_base followed by "pictures/person-7.png".
QString DemoJson::picture(const QString& nameOrAddress) const {
    if (nameOrAddress.isEmpty() || nameOrAddress.contains(QLatin1String("://")))
        return nameOrAddress;
    return m_base + QStringLiteral("pictures/") + nameOrAddress;
}

QString DemoJson::schoolName(const QString& schoolId) const {
    const DemoSchool::Garden* g = m_school.garden(schoolId);
    return g ? g->name : QString();
}

QString DemoJson::className(const QString& classId) const {
    const DemoSchool::Room* r = m_school.room(classId);
    return r ? r->name : QString();
}

// A missing job, school or class gives an empty title or name. The token is not included; login
// adds it.
QJsonObject DemoJson::user(const DemoSchool::User& u) const {
    const DemoSchool::Job* job = m_school.job(u.jobId);
    const DemoSchool::Garden* g = m_school.garden(u.schoolId);
    return QJsonObject{
        {"uid", u.uid},
        {"headIcon", picture(u.headIcon)},
        {"identity", u.identity},
        {"telephone", u.telephone},
        {"name", u.name},
        {"mobile", u.mobile},
        {"address", u.address},
        {"gender", u.gender},
        {"cityId", u.cityId},
        {"provinceId", u.provinceId},
        {"schoolId", u.schoolId},
        {"schoolName", g ? g->name : QString()},
        {"classId", u.classId},
        {"className", className(u.classId)},
        {"jobId", u.jobId},
        {"job", job ? job->title : QString()},
        {"nowChildId", u.nowChildId},
        {"auditStatus", u.auditStatus},
        {"schoolBusManagerName", g ? g->busManagerName : QString()},
        {"schoolBusManagerPhone", g ? g->busManagerPhone : QString()},
    };
}

// A leave counts for today when it overlaps [today, tomorrow), meaning it starts before tomorrow
// and ends after the start of today. tomorrow is found by adding a calendar day to today's date.
// Leaves of children outside the given list are ignored.
DemoJson::Absence DemoJson::absenceToday(const QList<const DemoSchool::Child*>& children) const {
    const qint64 today = m_school.today();
    const qint64 tomorrow = m_school.secondsOf(m_school.dateOf(today).addDays(1));
    QSet<QString> ids;
    for (const DemoSchool::Child* c : children)
        ids.insert(c->id);
    QSet<QString> away;
    QSet<QString> sick;
    QSet<QString> personal;
    for (const DemoSchool::Leave& l : m_school.leaves) {
        if (!ids.contains(l.childId) || l.start >= tomorrow || l.end <= today)
            continue;
        // The sets count each child once, even with several leaves. Type "1" is sick and anything
        // else is personal, so a child with leaves of both kinds lands in both sets, and sick plus
        // personal can exceed onLeave.
        away.insert(l.childId);
        (l.type == QLatin1String("1") ? sick : personal).insert(l.childId);
    }
    return {int(away.size()), int(sick.size()), int(personal.size())};
}

// An empty classId selects every class of schoolId through schoolOfClass; otherwise only that one
// class counts. Reviews whose child no longer exists are skipped.
DemoJson::Ratings DemoJson::lastMonthRatings(const QString& schoolId,
                                             const QString& classId) const {
    const qint64 thisMonth = m_school.monthStart(m_school.nowSeconds());
    const qint64 lastMonth = m_school.monthStart(thisMonth - 1);
    Ratings ratings;
    for (const DemoSchool::Review& r : m_school.reviews) {
        if (r.createdAt < lastMonth || r.createdAt >= thisMonth)
            continue;
        const DemoSchool::Child* c = m_school.child(r.childId);
        if (!c || (classId.isEmpty() ? m_school.schoolOfClass(c->classId) != schoolId
                                     : c->classId != classId))
            continue;
        ratings.teacher += r.teacherRating.toDouble();
        ratings.meal += r.mealRating.toDouble();
        ratings.bus += r.busRating.toDouble();
        ++ratings.count;
    }
    // The division runs only when at least one review was found, so an empty month leaves the sums
    // as they started and never divides by zero.
    if (ratings.count > 0) {
        ratings.teacher /= ratings.count;
        ratings.meal /= ratings.count;
        ratings.bus /= ratings.count;
    }
    return ratings;
}

QJsonObject DemoJson::school(const DemoSchool::Garden& g) const {
    QList<const DemoSchool::Child*> pupils;
    QJsonArray classes;
    int teachers = 0;
    // Only children with status "1" enter pupils, which feeds the child count, the attendance and
    // the absences. teacherCount adds up teachersOf across the school's classes.
    for (const DemoSchool::Room* r : m_school.classesOf(g.id)) {
        classes.append(classBrief(*r));
        teachers += int(m_school.teachersOf(r->id).size());
        for (const DemoSchool::Child* c : m_school.childrenOf(r->id)) {
            if (c->status == QLatin1String("1"))
                pupils.append(c);
        }
    }
    const Absence absence = absenceToday(pupils);
    const Ratings ratings = lastMonthRatings(g.id, QString());
    // attendance is an integer percentage of pupils not on leave: 10 pupils with 3 away give 70,
    // and no pupils give 0. The food and bus averages are rounded half up by adding 0.5, so 3.5
    // becomes 4 and 3.49 becomes 3; classBrief sends one decimal instead.
    const int count = int(pupils.size());
    return QJsonObject{
        {"schoolId", g.id},
        {"schoolName", g.name},
        {"headIcon", picture(g.headIcon)},
        {"phoneAreaCode", g.phoneAreaCode},
        {"PhoneNum", g.phoneNum},
        {"directorName", g.directorName},
        {"directorPhone", g.directorPhone},
        {"isOpen", flag(g.isOpen)},
        {"financialName", g.financialName},
        {"financialPhone", g.financialPhone},
        {"doctorName", g.doctorName},
        {"doctorPhone", g.doctorPhone},
        {"address", g.address},
        {"provinceId", g.provinceId},
        {"cityId", g.cityId},
        {"areaId", g.areaId},
        {"create_at", seconds(g.createdAt)},
        {"sickLeaveCount", absence.sick},
        {"personalLeaveCount", absence.personal},
        {"childCount", count},
        {"teacherCount", QString::number(teachers)},
        {"class", classes},
        {"schoolImg", picture(g.schoolImg)},
        {"attendance", count == 0 ? 0 : (count - absence.onLeave) * 100 / count},
        {"leaveCount", absence.onLeave},
        {"schoolBusManagerName", g.busManagerName},
        {"schoolBusManagerPhone", g.busManagerPhone},
        {"avgFoodRating", int(ratings.meal + 0.5)},
        {"avgSchoolBusRating", int(ratings.bus + 0.5)},
    };
}

QJsonObject DemoJson::classBrief(const DemoSchool::Room& r) const {
    QList<const DemoSchool::Child*> pupils;
    int boys = 0;
    for (const DemoSchool::Child* c : m_school.childrenOf(r.id)) {
        if (c->status != QLatin1String("1"))
            continue;
        pupils.append(c);
        // Boys are the active children with gender "1".
        boys += c->gender == QLatin1String("1") ? 1 : 0;
    }
    // auditStatus is 1 only when every teacher has auditStatus "1", which also holds when the
    // class has no teachers.
    bool allApproved = true;
    for (const DemoSchool::User* t : m_school.teachersOf(r.id))
        allApproved = allApproved && t->auditStatus == QLatin1String("1");
    int records = 0;
    const qint64 today = m_school.today();
    for (const DemoSchool::Child* c : pupils) {
        // Record types 1 to 8 are checked for each pupil for today, so liveNotesCount is at most 8
        // per pupil.
        for (int type = 1; type <= 8; ++type)
            records += m_school.liveRecord(c->id, today, type) ? 1 : 0;
    }
    int growth = 0;
    const qint64 month = m_school.monthStart(m_school.nowSeconds());
    // Posts count from the start of this month and are assigned by the child's current class,
    // whatever its status.
    for (const DemoSchool::GrowPost& p : m_school.posts) {
        const DemoSchool::Child* c = m_school.child(p.childId);
        growth += c && c->classId == r.id && p.createdAt >= month ? 1 : 0;
    }
    const Absence absence = absenceToday(pupils);
    const Ratings ratings = lastMonthRatings(r.schoolId, r.id);
    const int count = int(pupils.size());
    return QJsonObject{
        {"classId", r.id},
        {"schoolId", r.schoolId},
        {"className", r.name},
        {"classGrade", r.grade + QStringLiteral("级")},
        {"childCount", QString::number(count)},
        {"boyCount", QString::number(boys)},
        {"attendanceRate", count == 0 ? 0 : (count - absence.onLeave) * 100 / count},
        {"liveNotesCount", QString::number(records)},
        {"growNotesCount", QString::number(growth)},
        {"avgFoodRating", decimal(ratings.meal)},
        {"avgTeacherRating", decimal(ratings.teacher)},
        {"avgSchoolBusRating", decimal(ratings.bus)},
        {"auditStatus", allApproved ? 1 : 0},
    };
}

QJsonObject DemoJson::classInfo(const DemoSchool::Room& r) const {
    return QJsonObject{{"classId", r.id},
                       {"className", r.name},
                       {"classGrade", r.grade + QStringLiteral("级")},
                       {"schoolId", r.schoolId}};
}

QJsonObject DemoJson::teacher(const DemoSchool::User& t) const {
    // job comes from the job table by jobId and is empty when the id is not found.
    const DemoSchool::Job* job = m_school.job(t.jobId);
    return QJsonObject{{"uid", t.uid},
                       {"name", t.name},
                       {"headIcon", picture(t.headIcon)},
                       {"auditStatus", t.auditStatus},
                       {"job", job ? job->title : QString()},
                       {"mobile", t.mobile}};
}

// isLeave is worked out for today through m_school.isOnLeave; auditStatus carries the child's
// status as it is.
QJsonObject DemoJson::classChild(const DemoSchool::Child& c) const {
    return QJsonObject{{"childId", c.id},
                       {"childName", c.name},
                       {"aliasName", c.aliasName},
                       {"gender", c.gender},
                       {"headIcon", picture(c.headIcon)},
                       {"birthday", seconds(c.birthday)},
                       {"isLeave", flag(m_school.isOnLeave(c.id, m_school.today()))},
                       {"auditStatus", c.status},
                       {"read_status", c.readStatus}};
}

// children lists every child whatever its status, while childCount and leaveCount use only
// children with status "1".
QJsonObject DemoJson::classObject(const DemoSchool::Room& r) const {
    QJsonArray teachers;
    for (const DemoSchool::User* t : m_school.teachersOf(r.id))
        teachers.append(teacher(*t));
    QJsonArray children;
    QList<const DemoSchool::Child*> pupils;
    for (const DemoSchool::Child* c : m_school.childrenOf(r.id)) {
        children.append(classChild(*c));
        if (c->status == QLatin1String("1"))
            pupils.append(c);
    }
    return QJsonObject{{"classId", r.id},
                       {"className", r.name},
                       {"classGrade", r.grade + QStringLiteral("级")},
                       {"childCount", int(pupils.size())},
                       {"leaveCount", absenceToday(pupils).onLeave},
                       {"is_graduation", flag(r.graduated)},
                       {"teachers", teachers},
                       {"children", children}};
}

// viewerUid decides the relation, relationStatus and is_current fields. A child whose class no
// longer exists gets "0" for schoolId and classId and empty names.
QJsonObject DemoJson::childInfo(const DemoSchool::Child& c, const QString& viewerUid) const {
    const DemoSchool::Room* r = m_school.room(c.classId);
    const DemoSchool::Member* own = m_school.membership(c.id, viewerUid);
    const DemoSchool::User* viewer = m_school.user(viewerUid);
    QJsonArray teachers;
    if (r) {
        for (const DemoSchool::User* t : m_school.teachersOf(r->id))
            teachers.append(teacher(*t));
    }
    QJsonObject info{
        {"childId", c.id},
        {"childName", c.name},
        {"aliasName", c.aliasName},
        {"gender", c.gender},
        {"birthday", seconds(c.birthday)},
        {"foodProhibited", c.foodProhibited},
        {"headIcon", picture(c.headIcon)},
        {"schoolId", r ? r->schoolId : QStringLiteral("0")},
        {"schoolName", r ? schoolName(r->schoolId) : QString()},
        {"classId", r ? r->id : QStringLiteral("0")},
        {"className", r ? r->name : QString()},
        {"is_graduation", flag(r && r->graduated)},
        {"parentId", c.parentId},
        {"relation", own ? own->relation : QString()},
        {"relationStatus", flag(own && own->approved)},
        {"status", c.status},
        {"teachers", teachers},
        {"is_current", flag(viewer && viewer->nowChildId == c.id)},
    };
    // The latest leave, newest first in the list.
    for (const DemoSchool::Leave& l : m_school.leaves) {
        // Only the first leave of this child in the list is used. With none, the startTime,
        // endTime, type and isRead keys are absent.
        if (l.childId != c.id)
            continue;
        info.insert("startTime", seconds(l.start));
        info.insert("endTime", seconds(l.end));
        info.insert("type", l.type);
        info.insert("isRead", flag(l.read));
        break;
    }
    return info;
}

// headIcon and childHeadIcon carry the same child picture. A missing child or parent gives empty
// names and icons.
QJsonObject DemoJson::leave(const DemoSchool::Leave& l) const {
    const DemoSchool::Child* c = m_school.child(l.childId);
    const DemoSchool::User* parent = m_school.user(l.parentUid);
    const QString childIcon = c ? picture(c->headIcon) : QString();
    QJsonObject json{
        {"id", l.id},
        {"sid", l.sid},
        {"parentId", l.parentUid},
        {"classId", l.classId},
        {"childId", l.childId},
        {"childName", c ? c->name : QString()},
        {"reason", l.reason},
        {"isRead", flag(l.read)},
        {"isFever", l.isFever},
        {"createTime", seconds(l.createdAt)},
        {"type", l.type},
        {"startTime", seconds(l.start)},
        {"endTime", seconds(l.end)},
        {"parentName", parent ? parent->name : QString()},
        {"parentHeadIcon", parent ? picture(parent->headIcon) : QString()},
        {"headIcon", childIcon},
        {"childHeadIcon", childIcon},
        {"className", className(l.classId)},
    };
    // Reader fields appear only once the leave has been read.
    if (l.read) {
        const DemoSchool::User* reader = m_school.user(l.readerUid);
        json.insert("readTime", seconds(l.readAt));
        json.insert("reader_id", l.readerUid);
        json.insert("teacherName", reader ? reader->name : QString());
        json.insert("teacherHeadIcon", reader ? picture(reader->headIcon) : QString());
    }
    return json;
}

// The same values go out under eid and reviewid, childIcon and childIcons, parentIcon and
// parentIcons, and creat_at and create_at.
QJsonObject DemoJson::review(const DemoSchool::Review& r) const {
    const DemoSchool::Child* c = m_school.child(r.childId);
    const DemoSchool::User* parent = m_school.user(r.parentUid);
    const QString childIcon = c ? picture(c->headIcon) : QString();
    const QString parentIcon = parent ? picture(parent->headIcon) : QString();
    QJsonObject json{
        {"eid", r.id},
        {"reviewid", r.id},
        {"childId", r.childId},
        {"childName", c ? c->name : QString()},
        {"childIcon", childIcon},
        {"childIcons", childIcon},
        {"className", c ? className(c->classId) : QString()},
        {"uid", r.parentUid},
        {"parentName", parent ? parent->name : QString()},
        {"parentIcon", parentIcon},
        {"parentIcons", parentIcon},
        {"relation", r.relation},
        {"suggestion", r.suggestion},
        {"teacherRating", r.teacherRating},
        {"mealRating", r.mealRating},
        {"schoolBusRating", r.busRating},
        {"creat_at", seconds(r.createdAt)},
        {"create_at", seconds(r.createdAt)},
    };
    // Reply fields are added only when a reply text exists.
    if (!r.reply.isEmpty()) {
        json.insert("reply", r.reply);
        json.insert("reply_time", seconds(r.repliedAt));
    }
    return json;
}

QJsonObject DemoJson::liveRecord(const DemoSchool::LiveRecord& record) const {
    QJsonObject json{
        {"id", record.id}, {"childId", record.childId}, {"type", QString::number(record.type)}};
    // Type 1 puts the value under count; every other type puts it under condition.
    json.insert(record.type == 1 ? QStringLiteral("count") : QStringLiteral("condition"),
                record.value);
    return json;
}

QJsonObject DemoJson::growPost(const DemoSchool::GrowPost& p) const {
    const DemoSchool::Child* c = m_school.child(p.childId);
    // An author who is missing or has no headIcon falls back to "person-<authorUid>.png", the same
    // name registration gives new users.
    const DemoSchool::User* author = m_school.user(p.authorUid);
    QJsonObject json{
        {"id", p.id},
        {"childId", p.childId},
        {"childName", c ? c->name : QString()},
        {"parentName", author ? author->name : QString()},
        {"parentHood", p.parentHood},
        {"create_at", seconds(p.createdAt)},
        {"content", p.content},
        // Every post names an avatar the app can load: a bad address fails the whole page.
        {"headIcon", picture(author && !author->headIcon.isEmpty()
                                 ? author->headIcon
                                 : QStringLiteral("person-%1.png").arg(p.authorUid))},
        {"weather", p.weather},
        {"temperature", p.temperature},
    };
    // Image fields are sent only when the post has an image.
    if (!p.img.isEmpty()) {
        json.insert("img", picture(p.img));
        json.insert("img_width", p.imgWidth);
        json.insert("img_height", p.imgHeight);
    }
    return json;
}

QJsonObject DemoJson::broadcast(const DemoSchool::Broadcast& b, const QString& viewerUid) const {
    // A "*" in readBy marks the broadcast read for every viewer; otherwise only the listed uids
    // have read it.
    const bool read = b.readBy.contains(QStringLiteral("*")) || b.readBy.contains(viewerUid);
    return QJsonObject{
        {"id", b.id},           {"type", QString::number(b.kind)},   {"title", b.title},
        {"content", b.content}, {"create_at", seconds(b.createdAt)}, {"is_read", flag(read)}};
}

QJsonObject DemoJson::member(const DemoSchool::Member& m) const {
    // A member whose user is gone still renders, with an empty picture, name, mobile and address.
    const DemoSchool::User* u = m_school.user(m.uid);
    return QJsonObject{{"id", m.id},
                       {"uid", m.uid},
                       {"childId", m.childId},
                       {"headIcon", u ? picture(u->headIcon) : QString()},
                       {"name", u ? u->name : QString()},
                       {"relation", m.relation},
                       {"status", flag(m.approved)},
                       {"mobile", u ? u->mobile : QString()},
                       {"address", u ? u->address : QString()}};
}

// Only the avatar is changed, through picture; the other values pass straight through.
QJsonObject DemoJson::contact(const QString& name, const QString& job, const QString& mobile,
                              const QString& headIcon) const {
    return QJsonObject{
        {"name", name}, {"job", job}, {"mobile", mobile}, {"headIcon", picture(headIcon)}};
}
