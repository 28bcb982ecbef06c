#pragma once

#include "widgets/SPWScreenRequest.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class SPWClassBrief;
class SPWSchoolInfo;

// A figure of a class card: the digits large and bold, a trailing mark ("%", "+") small.
// An unstyled figure shows its whole text in the card's plain font.
struct SPWFigureText {
    QString large;
    QString small;
    bool styled = true;

    QString text() const { return large + small; }
    bool operator==(const SPWFigureText&) const = default;
};

// The director's school: loads the school record of the logged-in director, keeps it, turns
// its figures into the texts the home and its class cards show, and reorders the classes.
//
// The home keeps one in a shared pointer and hands the same object to the director's centre;
// school edits write into schoolInfo() in place. A load holds it until its reply is in, so a
// reply that comes after the home closed lands here and touches no widget.
class SPWDirectorViewModel : public std::enable_shared_from_this<SPWDirectorViewModel> {
public:
    // Nothing on success, else the text to show.
    using LoadCompletion = std::function<void(const std::optional<QString>& message)>;

    // The failure text when an error carries no description of its own.
    static QString fallbackMessage();

    // The school of the logged-in director; a failure keeps the previous record.
    void loadSchoolInfoWithCompletionHandler(const SPWSend& send, LoadCompletion completion);

    std::shared_ptr<SPWSchoolInfo> schoolInfo() const { return m_school; }
    void setSchoolInfo(std::shared_ptr<SPWSchoolInfo> school) { m_school = std::move(school); }
    // The class order asked of the server; nothing changes it.
    int sortIndex() const { return m_sortIndex; }

    std::optional<QString> schoolName() const;
    std::optional<QString> schoolImg() const;
    QString schoolTotalLeavesCount() const;
    QString attendanceRate() const;
    // The invitation block shows while the school has no class or no teacher.
    bool shownInvitation() const;
    int countOfClass() const;

    // Per class, by index into the current order; nothing (false) for an index out of range.
    std::optional<QString> nameForClassIndex(int index) const;
    std::optional<QString> ratingForClassIndex(int index) const;
    std::optional<SPWFigureText> attendanceRateForClassIndex(int index) const;
    std::optional<SPWFigureText> liveRecordCountForClassIndex(int index) const;
    std::optional<SPWFigureText> growRecordCountForClassIndex(int index) const;
    std::optional<QString> childCountForClassIndex(int index) const;
    std::optional<QString> boyCountForClassIndex(int index) const;
    std::optional<QString> girlCountForClassIndex(int index) const;
    std::optional<QString> classIDForClassIndex(int index) const;
    bool hasAuditingTeacherForClassIndex(int index) const;

    // Reorders the classes by an order code 0–9 (even descending, odd ascending: overall
    // rating, attendance, life records, growth records, children). Classes with equal keys keep
    // their relative order; any other code leaves the order as it is.
    void sortClasses(int code);

    // The order code for a report of the home's sort bar: option 0 overall rating, 1 attendance,
    // 2 growth records; direction 0 descending, anything else ascending.
    static int classOrderCode(int optionIndex, quint64 direction);

private:
    std::shared_ptr<SPWClassBrief> classAt(int index) const;

    std::shared_ptr<SPWSchoolInfo> m_school;
    int m_sortIndex = 0;
};
