#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class SPWLeaveInfo;

// What the teacher's home shows, without a widget: the teacher's class (the server's class
// dictionary as it came) and today's leave requests of that class, fetched one after the other,
// and the answers the home and its header ask for by index. Every value is read leniently: a
// missing key is nothing, 0 or false, a missing list is empty, an index out of range reads as
// an empty entry.
//
// The home keeps one in a shared pointer; a load holds it until its replies are in, so a reply
// that comes after the home closed still lands here and touches no widget.
class SPWTeacherHomeViewModel : public std::enable_shared_from_this<SPWTeacherHomeViewModel> {
public:
    // Nothing on success, else the text to show.
    using LoadCompletion = std::function<void(const std::optional<QString>& message)>;

    SPWTeacherHomeViewModel();

    // The failure text when an error carries no description of its own.
    static QString fallbackMessage();

    // The class of the logged-in user, then today's leave requests of it; the completion runs
    // once, on the main thread, when the chain ends. A failed class request stops the chain and
    // keeps what an earlier load brought; a failed leave request keeps the new class and the
    // earlier leave list.
    void loadClassInfoWithCompletionHandler(LoadCompletion completion);

    const QJsonObject& classInfo() const { return m_classInfo; }
    // Sets the class as a reply would (the birthday note follows).
    void setClassInfo(const QJsonObject& classInfo);
    const QList<std::shared_ptr<SPWLeaveInfo>>& leaveList() const { return m_leaveList; }
    void setLeaveList(const QList<std::shared_ptr<SPWLeaveInfo>>& leaveList) {
        m_leaveList = leaveList;
    }

    // Rebuilds the birthday note from the class: "<name>-<M.dd>生日" for every child whose
    // birthday falls today or within the next 15 days, by month and day, joined by "; ".
    void generateBirthdayNote();
    std::optional<QString> birthdayNote() const { return m_birthdayString; }

    QString className() const;

    QJsonArray teachers() const;
    int teacherCount() const;
    QUrl avatarForTeacherIndex(int index) const;
    QString nameForTeacherIndex(int index) const;
    QString teacherIDForTeacherIndex(int index) const;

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
    // The child still waits for the teacher's approval ("auditStatus" 0, or none).
    bool isAuditingForChildrenIndex(int index) const;
    // The parents' growth posts have been seen ("read_status" 0, or none): no red dot.
    bool parentsSentGrowthRecord(int index) const;

    // The class has graduated; false before the first load.
    bool IsGraduation() const;

private:
    QJsonObject teacherAt(int index) const;
    QJsonObject childAt(int index) const;
    void loadTodaysLeaves(const LoadCompletion& finish);

    QJsonObject m_classInfo;
    QList<std::shared_ptr<SPWLeaveInfo>> m_leaveList;
    std::optional<QString> m_birthdayString;
};
