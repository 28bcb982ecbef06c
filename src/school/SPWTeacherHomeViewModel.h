#pragma once

#include "school/SPWClassRecord.h"

#include <functional>
#include <memory>
#include <optional>

class SPWLeaveInfo;

// What the teacher's home shows, without a widget: the teacher's class and today's leave
// requests of that class, fetched one after the other (the answers by index are those of
// SPWClassRecord), with the birthday note and the child marks only the teacher sees.
//
// The home keeps one in a shared pointer; a load holds it until its replies are in, so a reply
// that comes after the home closed still lands here and touches no widget.
class SPWTeacherHomeViewModel : public SPWClassRecord,
                                public std::enable_shared_from_this<SPWTeacherHomeViewModel> {
public:
    SPWTeacherHomeViewModel();

    // The class of the logged-in user, then today's leave requests of it; the completion runs
    // once, on the main thread, when the chain ends. A failed class request stops the chain and
    // keeps what an earlier load brought; a failed leave request keeps the new class and the
    // earlier leave list.
    void loadClassInfoWithCompletionHandler(const SPWSend& send, LoadCompletion completion);

    // Sets the class as a reply would (the birthday note follows).
    void setClassInfo(const QJsonObject& classInfo);

    // Rebuilds the birthday note from the class: "<name>-<M.dd>生日" for every child whose
    // birthday falls today or within the next 15 days, by month and day, joined by "; ".
    void generateBirthdayNote();
    std::optional<QString> birthdayNote() const { return m_birthdayString; }

    // The child still waits for the teacher's approval ("auditStatus" 0, or none).
    bool isAuditingForChildrenIndex(int index) const;
    // The parents' growth posts have been seen ("read_status" 0, or none): no red dot.
    bool parentsSentGrowthRecord(int index) const;

    // The class has graduated; false before the first load.
    bool IsGraduation() const;

private:
    std::optional<QString> m_birthdayString;
};
