#pragma once

#include "platform/foundation/Error.h"
#include "widgets/SPWScreenRequest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class SPWBaseHandler;
class SPWLeaveInfo;

// One class as the staff screens show it: the server's class dictionary as it came and today's
// leave requests of the class, with the answers the screens ask for by index. Every value is
// read leniently: a missing key is nothing, 0 or false, a missing list is empty, an index out of
// range reads as an empty entry.
class SPWClassRecord {
public:
    // Nothing on success, else the text to show.
    using LoadCompletion = std::function<void(const std::optional<QString>& message)>;

    virtual ~SPWClassRecord() = default;

    // The failure text when an error carries no description of its own.
    static QString fallbackMessage();
    // The error's description, or the fallback when it has none.
    static QString messageOf(const Error& error);

    const QJsonObject& classInfo() const { return m_classInfo; }
    const QList<std::shared_ptr<SPWLeaveInfo>>& leaveList() const { return m_leaveList; }
    void setLeaveList(const QList<std::shared_ptr<SPWLeaveInfo>>& leaveList) {
        m_leaveList = leaveList;
    }

    QString className() const;

    QJsonArray teachers() const;
    int teacherCount() const;
    QUrl avatarForTeacherIndex(int index) const;
    QString nameForTeacherIndex(int index) const;
    QString teacherIDForTeacherIndex(int index) const;
    // The teacher's place still waits for the director's approval ("auditStatus" 0).
    bool isAuditingForTeacherIndex(int index) const;

    // Today's leave requests (the list's length, not the class's "leaveCount").
    int leaveCount() const;
    // Empty for an index at or beyond leaveCount().
    QUrl avatarForLeaveChildIndex(int index) const;

    QJsonArray children() const;
    int countOfChildren() const;
    // "<present>/<class size>": ("childCount" − "leaveCount") over "childCount".
    QString currentChildCount() const;
    QString childIdAtIndex(int index) const;
    QUrl avatarForChildrenIndex(int index) const;
    QString nameForChildrenIndex(int index) const;
    bool isLeaveForChildrenIndex(int index) const;

    // A text as the server may send it: a string as it is, a number as its decimal text.
    static QString textOf(const QJsonValue& value);

protected:
    // Where a step of a load chain hands on the JSON object it received.
    using ObjectStep = std::function<void(const QJsonObject& object)>;

    // Each step is sent through `send`, without a progress of its own: the screen shows one for
    // the whole load, and `finish` tells it the end, only while it is there.

    // Sends a request set up to answer one JSON object: the object goes to `next`, which keeps
    // it and goes on with the chain, also once the screen has gone. A failure, or a success
    // without an object, ends the chain: `finish` gets the failure text, and what an earlier
    // load brought stays.
    static void askForObject(const SPWSend& send, std::shared_ptr<SPWBaseHandler> request,
                             LoadCompletion finish, ObjectStep next);
    // The class dictionary of a class, as askForObject() hands it on.
    static void askForClass(const SPWSend& send, const std::optional<QString>& classID,
                            LoadCompletion finish, ObjectStep next);
    // Asks for today's leave requests of a class; a success replaces leaveList() and runs
    // `keep` (what an earlier step brought and is kept only with the leave), also once the screen
    // has gone; a failure keeps both. `self` is held until the reply is in; `finish` gets the
    // failure text or nothing.
    static void loadTodaysLeaves(const SPWSend& send, std::shared_ptr<SPWClassRecord> self,
                                 const std::optional<QString>& classID, LoadCompletion finish,
                                 std::function<void()> keep = {});

    QJsonObject teacherAt(int index) const;
    QJsonObject childAt(int index) const;

    QJsonObject m_classInfo;
    QList<std::shared_ptr<SPWLeaveInfo>> m_leaveList;
};
