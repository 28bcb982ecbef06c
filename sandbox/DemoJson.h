#pragma once

#include "DemoSchool.h"

#include <QJsonArray>
#include <QJsonObject>

// The JSON the app reads, made from the demo school. Kinds follow the wire format the app's
// models check strictly: ids, names, codes, ratings and times are JSON strings; only the figures
// the models declare as numbers are numbers. `base` is the sandbox's own address, which picture
// names become addresses below.
class DemoJson {
public:
    DemoJson(const DemoSchool& school, QString base)
        : m_school(school)
        , m_base(std::move(base)) {}

    // A sandbox picture name as an address of the sandbox; an outside address stays as it is.
    QString picture(const QString& nameOrAddress) const;
    static QString seconds(qint64 value) { return QString::number(value); }
    static QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

    QJsonObject user(const DemoSchool::User& user) const;
    QJsonObject school(const DemoSchool::Garden& garden) const;
    QJsonObject classBrief(const DemoSchool::Room& room) const;
    QJsonObject classInfo(const DemoSchool::Room& room) const;
    // The class object of the class pages: figures of today, teachers and children.
    QJsonObject classObject(const DemoSchool::Room& room) const;
    QJsonObject classChild(const DemoSchool::Child& child) const;
    // The child info dictionary as the given user sees it (relation, approval, current child).
    QJsonObject childInfo(const DemoSchool::Child& child, const QString& viewerUid) const;
    QJsonObject teacher(const DemoSchool::User& teacher) const;
    QJsonObject leave(const DemoSchool::Leave& leave) const;
    QJsonObject review(const DemoSchool::Review& review) const;
    QJsonObject liveRecord(const DemoSchool::LiveRecord& record) const;
    QJsonObject growPost(const DemoSchool::GrowPost& post) const;
    QJsonObject broadcast(const DemoSchool::Broadcast& broadcast, const QString& viewerUid) const;
    QJsonObject member(const DemoSchool::Member& member) const;
    QJsonObject contact(const QString& name, const QString& job, const QString& mobile,
                        const QString& headIcon) const;

    // Today's figures of a set of children: on leave, sick, personal, fever.
    struct Absence {
        int onLeave = 0;
        int sick = 0;
        int personal = 0;
    };
    Absence absenceToday(const QList<const DemoSchool::Child*>& children) const;
    // Last month's average ratings of a class, or of the whole school for an empty class id.
    struct Ratings {
        double teacher = 0;
        double meal = 0;
        double bus = 0;
        int count = 0;
    };
    Ratings lastMonthRatings(const QString& schoolId, const QString& classId) const;

private:
    QString schoolName(const QString& schoolId) const;
    QString className(const QString& classId) const;

    const DemoSchool& m_school;
    QString m_base;
};
