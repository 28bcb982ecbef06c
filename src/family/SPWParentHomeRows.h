#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What the parent's home shows for its current child, decided from the child info dictionary,
// the approved flag, the counts of today's meals and growth posts, and the logged-in user's id.
// No widgets: the home draws the page and forwards taps here.
//
// The approved flag is unknown until the first verdict (the review state for the first parent,
// the child list for the others); unknown reads as not approved. While the record cannot say
// which wait it is, the notice says so instead of naming another state's wait, and a tap on it
// asks again (a failed verdict would otherwise leave the parent before a blank row).
class SPWParentHomeRows {
public:
    enum class Kind {
        Header,
        LifeRecordHead,
        Notice,
        LifeRecord,
        Actions,
        GrowRecordHead,
        GrowRecord
    };
    // The buttons of the action row; the values are the actions' numbers.
    enum class Action { Leave = 0, Schedule = 1, Bus = 2, Rating = 3 };
    enum class Outcome { Open, RefusedGraduated, RefusedNotInClass, RefusedNoRight };

    struct Row {
        Kind kind;
        int item = -1; // the meal or post shown, for those rows
        bool operator==(const Row& other) const = default;
    };

    struct Page {
        QList<Row> rows;
        qreal headerHeight = 142;
        // The header without food restrictions and latest leave: a relative awaiting approval.
        bool hideChildInfo = false;
        // The notice row's text; when the record cannot say which wait it is, the text that
        // the state is not known yet, and the row asks again when tapped.
        std::optional<QString> notice;
        bool noticeAsksAgain = false;
        // The re-apply button of a rejected child, for its first parent alone.
        bool showsReapply = false;
        QList<Action> actions;
    };

    // `verdictOnItsWay`: the request whose answer decides the approval (the review state, or
    // the child list for a relative) is out. While it is, an approval not yet known shows no
    // notice: the rows wait for the answer instead of saying that it could not be had.
    static Page page(const QJsonObject& childInfo, std::optional<bool> isAudit, int lifeRecords,
                     int growRecords, const QString& uid, bool verdictOnItsWay = false);

    // What a tap on an action does.
    static Outcome outcome(const QJsonObject& childInfo, Action action, const QString& uid);

    static bool isFirstParent(const QJsonObject& childInfo, const QString& uid);
    // The first parent, a father or a mother: the leave and rating forms are theirs.
    static bool isCanDoOperate(const QJsonObject& childInfo, const QString& uid);
    // Removed from the class, or in none.
    static bool isNotInClass(const QJsonObject& childInfo);
    // The approved flag a child list entry gives: the relation approved and the child not
    // waiting for the teacher.
    static bool approvedByList(const QJsonObject& childInfo);
    // What the parent's centre is told about the child's approval.
    static bool childAuditState(const QJsonObject& childInfo);
    // A child info dictionary at all: an object that names its child. A reply that succeeds
    // without one ({}, no "data", a list) is bad data, not an empty child.
    static bool isChildObject(const QJsonValue& data);
    // A text or a number of the dictionary as text; none when absent, null, "" or "(null)".
    static std::optional<QString> text(const QJsonObject& childInfo, const QString& key);

    // The notice while the approval is not known.
    static QString unknownNotice();

    static QString imageName(Action action);
    static QString title(Action action);
};
