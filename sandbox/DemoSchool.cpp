/*
 * Holds the lookups and time arithmetic behind the demo school's data. Lookups scan the public
 * lists linearly and return pointers into them, which stay valid only while those lists are not
 * grown or reordered. Ids come from per-kind counters. Days are local midnights in the time zone
 * of whatever clock was given. Live records live in a private table keyed by child, day and kind.
 */
#include "DemoSchool.h"

namespace {
// Where each kind of id starts counting, so every kind reads like its own series.
int firstIdOf(const QString& kind) {
    // nextId increments before returning, so the first user is "1001" and the first child "301". A
    // kind not listed starts from 0 and gets "1".
    static const QHash<QString, int> starts = {
        {QStringLiteral("user"), 1000},  {QStringLiteral("school"), 0},
        {QStringLiteral("class"), 10},   {QStringLiteral("child"), 300},
        {QStringLiteral("member"), 500}, {QStringLiteral("leave"), 7000},
        {QStringLiteral("review"), 800}, {QStringLiteral("record"), 100000},
        {QStringLiteral("post"), 9000},  {QStringLiteral("broadcast"), 60},
    };
    return starts.value(kind, 0);
}

template <class T>
T* findById(QList<T>& list, const QString& id) {
    for (T& item : list) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}
} // namespace

DemoSchool::DemoSchool(std::function<QDateTime()> clock)
    : m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }) {
}

QDateTime DemoSchool::now() const {
    return m_clock();
}

QDate DemoSchool::dateOf(qint64 seconds) const {
    // Converts in the school's zone, so an instant just after local midnight belongs to the new
    // day.
    return QDateTime::fromSecsSinceEpoch(seconds, zone()).date();
}

qint64 DemoSchool::secondsOf(const QDate& date, const QTime& time) const {
    return QDateTime(date, time, zone()).toSecsSinceEpoch();
}

qint64 DemoSchool::dayStart(qint64 seconds) const {
    // Round-trips through the local date, so the result is midnight of that day even on days of 23
    // or 25 hours.
    return secondsOf(dateOf(seconds));
}

qint64 DemoSchool::monthStart(qint64 seconds) const {
    const QDate date = dateOf(seconds);
    return secondsOf(QDate(date.year(), date.month(), 1));
}

// Counts only ids this method has handed out, one series per kind; ids placed in the lists by
// other means are not seen.
QString DemoSchool::nextId(const QString& kind) {
    auto it = m_lastIds.find(kind);
    if (it == m_lastIds.end())
        it = m_lastIds.insert(kind, firstIdOf(kind));
    return QString::number(++*it);
}

DemoSchool::User* DemoSchool::user(const QString& uid) {
    // An empty uid never matches, even a user whose uid is empty; the same holds for an empty
    // mobile below.
    if (uid.isEmpty())
        return nullptr;
    for (User& u : users) {
        if (u.uid == uid)
            return &u;
    }
    return nullptr;
}

DemoSchool::User* DemoSchool::userByMobile(const QString& mobile) {
    if (mobile.isEmpty())
        return nullptr;
    for (User& u : users) {
        if (u.mobile == mobile)
            return &u;
    }
    return nullptr;
}

DemoSchool::Garden* DemoSchool::garden(const QString& id) {
    return findById(gardens, id);
}

DemoSchool::Room* DemoSchool::room(const QString& id) {
    return findById(classes, id);
}

DemoSchool::Child* DemoSchool::child(const QString& id) {
    return findById(children, id);
}

DemoSchool::Member* DemoSchool::member(const QString& id) {
    return findById(members, id);
}

DemoSchool::Leave* DemoSchool::leave(const QString& id) {
    return findById(leaves, id);
}

DemoSchool::Review* DemoSchool::review(const QString& id) {
    return findById(reviews, id);
}

DemoSchool::Member* DemoSchool::membership(const QString& childId, const QString& uid) {
    for (Member& m : members) {
        if (m.childId == childId && m.uid == uid)
            return &m;
    }
    return nullptr;
}

const DemoSchool::Job* DemoSchool::job(const QString& id) const {
    for (const Job& j : jobs) {
        if (j.id == id)
            return &j;
    }
    return nullptr;
}

QList<const DemoSchool::Child*> DemoSchool::childrenOf(const QString& classId) const {
    QList<const Child*> found;
    for (const Child& c : children) {
        // Status "3" (removed) is left out; waiting and refused children stay in.
        if (c.classId == classId && c.status != QLatin1String("3"))
            found.append(&c);
    }
    return found;
}

QList<const DemoSchool::User*> DemoSchool::teachersOf(const QString& classId) const {
    QList<const User*> found;
    for (const User& u : users) {
        // Identity "1" marks teachers; their auditStatus is not checked.
        if (u.identity == QLatin1String("1") && u.classId == classId)
            found.append(&u);
    }
    return found;
}

QList<const DemoSchool::Room*> DemoSchool::classesOf(const QString& schoolId) const {
    QList<const Room*> found;
    for (const Room& r : classes) {
        if (r.schoolId == schoolId)
            found.append(&r);
    }
    return found;
}

QList<const DemoSchool::Member*> DemoSchool::familyOf(const QString& childId) const {
    QList<const Member*> first;
    QList<const Member*> others;
    QString firstParent;
    // The loop does not stop at a match, so with duplicate ids the last one wins. With no such
    // child firstParent stays empty.
    for (const Child& c : children) {
        if (c.id == childId)
            firstParent = c.parentId;
    }
    for (const Member& m : members) {
        if (m.childId != childId)
            continue;
        (m.uid == firstParent ? first : others).append(&m);
    }
    // Each group keeps the members' list order.
    return first + others;
}

// Follows memberships in list order, approved or not, and includes children of any status.
QList<const DemoSchool::Child*> DemoSchool::childrenOfUser(const QString& uid) const {
    QList<const Child*> found;
    for (const Member& m : members) {
        if (m.uid != uid)
            continue;
        for (const Child& c : children) {
            if (c.id == m.childId)
                found.append(&c);
        }
    }
    return found;
}

QString DemoSchool::schoolOfClass(const QString& classId) const {
    for (const Room& r : classes) {
        if (r.id == classId)
            return r.schoolId;
    }
    // "0" for an unknown class, the same value User uses for no school.
    return QStringLiteral("0");
}

bool DemoSchool::isOnLeave(const QString& childId, qint64 day) const {
    // day is taken as a day start. addDays rather than 86400 seconds keeps the next midnight right
    // across clock changes.
    const qint64 dayEnd = secondsOf(dateOf(day).addDays(1));
    for (const Leave& l : leaves) {
        // A leave counts when it overlaps [day, next midnight). Since end is exclusive, a leave
        // ending exactly at this day's midnight does not count.
        if (l.childId == childId && l.start < dayEnd && l.end > day)
            return true;
    }
    return false;
}

// The checks run in this order, so a missing child gives 1011 even for a user who is not family.
int DemoSchool::familyRefusal(const QString& childId, const QString& uid) const {
    const Child* c = child(childId);
    if (!c)
        return 1011;
    const Member* m = membership(childId, uid);
    if (!m || !m->approved)
        return 1007;
    return room(c->classId) ? 0 : 1008;
}

// For example, child "301", day 1700000000 and type 2 give "301|1700000000|2".
QString DemoSchool::recordKey(const QString& childId, qint64 day, int type) {
    return childId + QLatin1Char('|') + QString::number(day) + QLatin1Char('|') +
           QString::number(type);
}

const DemoSchool::LiveRecord* DemoSchool::liveRecord(const QString& childId, qint64 day,
                                                     int type) const {
    auto it = m_liveRecords.constFind(recordKey(childId, day, type));
    return it == m_liveRecords.constEnd() ? nullptr : &*it;
}

// An existing record keeps its id and only takes the new value. A new one gets a fresh "record"
// id.
void DemoSchool::setLiveRecord(const QString& childId, qint64 day, int type, const QString& value) {
    const QString key = recordKey(childId, day, type);
    auto it = m_liveRecords.find(key);
    if (it != m_liveRecords.end()) {
        it->value = value;
        return;
    }
    m_liveRecords.insert(key,
                         LiveRecord{nextId(QStringLiteral("record")), childId, type, value, day});
}

QString DemoSchool::relationTitle(const QString& relationId) const {
    // An empty title for a relation id not in relationKinds.
    for (const auto& kind : relationKinds) {
        if (kind.first == relationId)
            return kind.second;
    }
    return QString();
}

QString DemoSchool::weatherToday() const {
    static const QStringList kinds = {QStringLiteral("晴"), QStringLiteral("多云"),
                                      QStringLiteral("晴转多云"), QStringLiteral("阴"),
                                      QStringLiteral("小雨")};
    // The day number since 1970 picks the kind, so it stays fixed all day and cycles every five
    // days.
    return kinds.at(int((today() / 86400) % kinds.size()));
}

QString DemoSchool::temperatureToday() const {
    // low runs from 2 to 10 over a nine-day cycle. The text puts the high first, so low 5 reads
    // "13 ~ 5℃".
    const int low = int((today() / 86400) % 9) + 2;
    return QStringLiteral("%1 ~ %2℃").arg(low + 8).arg(low);
}
