#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <functional>

// Everything the sandbox knows: the schools, their classes, people, children and families, and
// the records, leave, reviews and broadcasts around them. Plain data with lookups; the
// endpoints read and change it, DemoSchoolBuilder fills it, DemoJson turns it into replies.
//
// Ids are texts, as on the wire. Times are whole seconds since 1970; "days" are the local
// midnights of the school's time zone (the zone of the clock).
class DemoSchool {
public:
    struct User {
        QString uid;
        QString mobile;
        QString passwordHash; // lower-case hex MD5, what the app sends
        QString token;        // handed out by the login
        QString identity;     // "0" director, "1" teacher, "2" parent
        QString name;
        QString gender;   // "1" male, "2" female
        QString headIcon; // a sandbox picture name or an outside address
        QString address;
        QString telephone;
        QString provinceId;
        QString cityId;
        QString schoolId = QStringLiteral("0");
        QString classId = QStringLiteral("0");
        QString jobId;
        QString nowChildId = QStringLiteral("0");
        QString auditStatus = QStringLiteral("0"); // a teacher's place: "0" waits, "1" approved
        bool signedInElsewhere = false;            // every request but a login is answered 1002
    };
    struct Garden {
        QString id;
        QString name;
        QString headIcon;
        QString schoolImg;
        QString phoneAreaCode;
        QString phoneNum;
        QString directorUid;
        QString directorName;
        QString directorPhone;
        bool isOpen = false;
        QString financialName;
        QString financialPhone;
        QString doctorName;
        QString doctorPhone;
        QString address;
        QString provinceId;
        QString cityId;
        QString areaId;
        qint64 createdAt = 0;
        QString busManagerName;
        QString busManagerPhone;
        QString intro;
        QString teacherCode; // the code the director hands to teachers
    };
    struct Room {
        QString id;
        QString schoolId;
        QString name;
        QString grade; // the year of entry, without "级"
        bool graduated = false;
        QString parentCode; // the code the class's teachers hand to parents
    };
    struct Child {
        QString id;
        QString name;
        QString aliasName;
        QString gender;
        qint64 birthday = 0;
        QString foodProhibited;
        QString headIcon;
        QString classId = QStringLiteral("0");
        QString status = QStringLiteral("0"); // "0" waits, "1" in class, "3" removed, "4" refused
        QString parentId;                     // the first parent
        QString familyCode;
        int readStatus = 0; // 0 once the teacher has seen the parents' latest growth post
    };
    struct Member {
        QString id;
        QString childId;
        QString uid;
        QString relation; // a relation kind id
        bool approved = false;
    };
    struct Leave {
        QString id;
        int sid = 0;
        QString childId;
        QString classId;
        QString parentUid;
        QString reason;
        QString type;    // "0" personal, "1" sick
        QString isFever; // "0" the child has a fever, "1" not
        qint64 createdAt = 0;
        qint64 start = 0;
        qint64 end = 0; // exclusive
        bool read = false;
        qint64 readAt = 0;
        QString readerUid;
    };
    struct Review {
        QString id;
        QString childId;
        QString parentUid;
        QString relation;
        QString suggestion;
        QString teacherRating;
        QString mealRating;
        QString busRating;
        qint64 createdAt = 0;
        QString reply;
        qint64 repliedAt = 0;
    };
    struct LiveRecord {
        QString id;
        QString childId;
        int type = 0;
        QString value; // the cups for water, the condition code for every other kind
        qint64 day = 0;
    };
    struct GrowPost {
        QString id;
        QString childId;
        QString authorUid;
        QString parentHood; // the author's relation to the child, "0" for a teacher
        QString content;
        QString img; // empty: no picture
        QString imgWidth;
        QString imgHeight;
        QString weather;
        QString temperature;
        qint64 createdAt = 0;
    };
    struct Broadcast {
        QString id;
        int kind = 0;     // 0 system notice, 1 the director's, 2 a teacher's
        QString audience; // "1" everyone, "2" teachers only; a teacher's reach the class
        QString senderUid;
        QString schoolId;
        QString classId;
        QString title;
        QString content;
        qint64 createdAt = 0;
        QSet<QString> readBy;
    };
    struct Region {
        QString id;
        QString parentId;
        QString name;
    };
    struct Job {
        QString id;
        QString title;
    };
    struct Lesson {
        int week = 1; // 1 Monday … 5 Friday
        bool morning = true;
        QString name;
        QString description;
    };
    struct BusStop {
        QString name;
        QString morningTime;
        QString afternoonTime;
    };
    struct BusRoute {
        QString schoolId;
        QString name;
        QList<BusStop> stops;
    };

    explicit DemoSchool(std::function<QDateTime()> clock = {});

    QDateTime now() const;
    qint64 nowSeconds() const { return now().toSecsSinceEpoch(); }
    QTimeZone zone() const { return now().timeZone(); }
    // Local midnight of the day that holds the instant.
    qint64 dayStart(qint64 seconds) const;
    qint64 today() const { return dayStart(nowSeconds()); }
    // Midnight of the first day of the month that holds the instant.
    qint64 monthStart(qint64 seconds) const;
    QDate dateOf(qint64 seconds) const;
    qint64 secondsOf(const QDate& date, const QTime& time = QTime(0, 0)) const;

    // A fresh id of a kind ("user", "child", …), never handed out before.
    QString nextId(const QString& kind);

    User* user(const QString& uid);
    User* userByMobile(const QString& mobile);
    Garden* garden(const QString& id);
    Room* room(const QString& id);
    Child* child(const QString& id);
    Member* member(const QString& id);
    Member* membership(const QString& childId, const QString& uid);
    Leave* leave(const QString& id);
    Review* review(const QString& id);
    const User* user(const QString& uid) const { return const_cast<DemoSchool*>(this)->user(uid); }
    const Garden* garden(const QString& id) const {
        return const_cast<DemoSchool*>(this)->garden(id);
    }
    const Room* room(const QString& id) const { return const_cast<DemoSchool*>(this)->room(id); }
    const Child* child(const QString& id) const { return const_cast<DemoSchool*>(this)->child(id); }
    const Member* membership(const QString& childId, const QString& uid) const {
        return const_cast<DemoSchool*>(this)->membership(childId, uid);
    }
    const Job* job(const QString& id) const;

    // The children in a class (any status but removed), in the class's order.
    QList<const Child*> childrenOf(const QString& classId) const;
    // The teachers placed in a class, approved or not.
    QList<const User*> teachersOf(const QString& classId) const;
    QList<const Room*> classesOf(const QString& schoolId) const;
    // A child's family: the first parent first, then the others in the order they joined.
    QList<const Member*> familyOf(const QString& childId) const;
    // The children a user belongs to as a family member (approved or waiting).
    QList<const Child*> childrenOfUser(const QString& uid) const;
    // The school of a child's class, of a teacher's or director's place.
    QString schoolOfClass(const QString& classId) const;
    bool isOnLeave(const QString& childId, qint64 day) const;
    // Why a user may not act for a child as its family (leave, reviews): 1011 no such child,
    // 1007 not an approved family member, 1008 the child has no class; 0 when the user may.
    int familyRefusal(const QString& childId, const QString& uid) const;
    const LiveRecord* liveRecord(const QString& childId, qint64 day, int type) const;
    void setLiveRecord(const QString& childId, qint64 day, int type, const QString& value);
    const QHash<QString, LiveRecord>& liveRecords() const { return m_liveRecords; }
    QString relationTitle(const QString& relationId) const;
    // Today's weather at the school as the map service answers it; the same all day long.
    QString weatherToday() const;
    QString temperatureToday() const;

    QList<User> users;
    QList<Garden> gardens;
    QList<Room> classes;
    QList<Child> children;
    QList<Member> members;
    QList<Leave> leaves;
    QList<Review> reviews;
    QList<GrowPost> posts;
    QList<Broadcast> broadcasts;
    QList<Region> regions;
    QList<Job> jobs;
    QList<QPair<QString, QString>> relationKinds; // id → title
    QMap<int, QJsonObject> cookbook;              // weekday (1 Monday) → the day's meals
    QHash<QString, QList<Lesson>> timetables;     // class id → its week
    QList<BusRoute> busRoutes;
    QHash<QString, QMap<int, bool>> pushConfig; // uid → push type → on
    QStringList feedback;

private:
    static QString recordKey(const QString& childId, qint64 day, int type);

    std::function<QDateTime()> m_clock;
    QHash<QString, int> m_lastIds;
    QHash<QString, LiveRecord> m_liveRecords;
};
