#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class SPWLeaveInfo;

// What the director's school-wide leave list shows of one day's leave, without widgets: the
// groups (by class or by kind, following the server's order for the sort code), the counts of
// the whole school and of each group, and the texts of a group's header.
class SPWTodayLeaveGroups {
public:
    using Leaves = QList<std::shared_ptr<SPWLeaveInfo>>;

    // Children counted once each, however many requests they sent.
    struct Counts {
        qint64 children = 0;
        qint64 sick = 0;     // with a sick leave
        qint64 personal = 0; // with a personal leave
        qint64 fever = 0;    // with a sick leave marked as fever
    };

    // The header's line of counts and where its numbers are, to colour them.
    struct Intro {
        QString text;
        QList<QPair<int, int>> highlighted; // (start, length): the counts, in orange
        QList<QPair<int, int>> alarming;    // (start, length): the fever count, in red
    };

    // 1 groups by class (sort codes 1 and 2), 2 by kind of leave (3 and 4).
    static int groupType(qint64 sortCode);

    // Consecutive rows of the same class (or kind) form a group, so a class the server lists
    // twice apart gives two groups.
    static QList<Leaves> groups(const Leaves& rows, qint64 sortCode);

    // A child is known by its id; by its name only when the server sent no id, so two children
    // of one name in different classes are two children.
    static QString childKey(const SPWLeaveInfo& leave);
    static Counts counts(const Leaves& rows);

    // A group's title: the class name (type 1) or the kind (type 2) of its last row.
    static QString title(int type, const Leaves& group);
    // "全班请假 N 人，病假 S 人，发烧 F 人" (type 1); "病假 S 人，发烧 F 人" or "事假 P 人"
    // (type 2, by its title).
    static Intro intro(int type, const QString& title, const Counts& counts);
};
