#include "school/SPWTeacherHomeViewModel.h"

#include "common/SPWTools.h"
#include "models/SPWSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"

#include <QJsonArray>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <vector>

namespace {
qint64 birthdayOf(const QJsonObject& child) {
    return Values::integerValue(child.value(QStringLiteral("birthday")));
}

// The local days of many instants in one zone. The zone's changes of offset over their span are
// read once and each day found among them: asking the zone itself for each of a class's
// thousands of birthdays was most of the note's work. A zone that cannot list its changes is
// asked instant by instant.
class LocalDays {
public:
    LocalDays(const QTimeZone& zone, qint64 first, qint64 last)
        : m_zone(zone) {
        m_listed = zone.isValid() && (zone.hasTransitions() || !zone.hasDaylightTime());
        if (!m_listed)
            return;
        const auto utc = [](qint64 seconds) {
            return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
        };
        m_initial = zone.offsetFromUtc(utc(first));
        if (zone.hasTransitions())
            for (const QTimeZone::OffsetData& change : zone.transitions(utc(first), utc(last)))
                m_changes.push_back({change.atUtc.toSecsSinceEpoch(), change.offsetFromUtc});
    }

    QDate dayOf(qint64 seconds) const {
        if (!m_listed)
            return QDateTime::fromSecsSinceEpoch(seconds, m_zone).date();
        const auto after =
            std::upper_bound(m_changes.begin(), m_changes.end(), seconds,
                             [](qint64 at, const Change& change) { return at < change.atUtc; });
        const qint64 local =
            seconds + (after == m_changes.begin() ? m_initial : std::prev(after)->offset);
        // Whole days since 1970-01-01 (Julian day 2440588), rounded down before it too.
        const qint64 days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
        return QDate::fromJulianDay(2440588 + days);
    }

private:
    struct Change {
        qint64 atUtc;
        int offset;
    };
    QTimeZone m_zone;
    bool m_listed = false;
    int m_initial = 0;
    std::vector<Change> m_changes;
};

std::optional<QString> classIdOfUser() {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    return user ? user->classID() : std::nullopt;
}
} // namespace

SPWTeacherHomeViewModel::SPWTeacherHomeViewModel() = default;

void SPWTeacherHomeViewModel::loadClassInfoWithCompletionHandler(const SPWSend& send,
                                                                 LoadCompletion completion) {
    std::shared_ptr<SPWTeacherHomeViewModel> self = shared_from_this();
    askForClass(send, classIdOfUser(), completion,
                [send, self, completion](const QJsonObject& classInfo) {
                    // The class is kept only together with its leave: the home keeps drawing the
                    // last load that succeeded, and its tiles are looked up here, so a class kept
                    // without its leave would put another child behind a tile.
                    loadTodaysLeaves(send, self, classIdOfUser(), completion,
                                     [self, classInfo] { self->setClassInfo(classInfo); });
                });
}

void SPWTeacherHomeViewModel::setClassInfo(const QJsonObject& classInfo) {
    m_classInfo = classInfo;
    generateBirthdayNote();
}

void SPWTeacherHomeViewModel::generateBirthdayNote() {
    // The children with a birthday in the window, ordered by month and day ("MM.dd" order),
    // ties kept in the class's order. The clock is read once per note, and each child's
    // birthday read once, as a local day.
    const QJsonArray list = children();
    std::vector<qint64> seconds;
    seconds.reserve(size_t(list.size()));
    for (const QJsonValue& child : list)
        seconds.push_back(birthdayOf(child.toObject()));
    if (seconds.empty()) {
        m_birthdayString = std::nullopt;
        return;
    }
    const auto [first, last] = std::minmax_element(seconds.begin(), seconds.end());
    const LocalDays days(Clock::timeZone(), *first, *last);
    const QDate today = SPWTools::today();
    struct Entry {
        int key;
        QDate birthday;
        qsizetype index;
    };
    std::vector<Entry> due;
    for (size_t i = 0; i < seconds.size(); ++i) {
        const QDate day = days.dayOf(seconds[i]);
        if (SPWTools::isBirthdayDue(day, today))
            due.push_back({day.isValid() ? day.month() * 100 + day.day() : 0, day, qsizetype(i)});
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    QStringList entries;
    for (const Entry& entry : due)
        entries.append(
            QStringLiteral("%1-%2生日")
                .arg(textOf(list.at(entry.index).toObject().value(QStringLiteral("childName"))),
                     QLocale::c().toString(entry.birthday, QStringLiteral("M.dd"))));
    m_birthdayString = entries.isEmpty()
                           ? std::nullopt
                           : std::optional<QString>(entries.join(QStringLiteral("; ")));
}

bool SPWTeacherHomeViewModel::isAuditingForChildrenIndex(int index) const {
    return Values::integerValue(childAt(index).value(QStringLiteral("auditStatus"))) == 0;
}

bool SPWTeacherHomeViewModel::parentsSentGrowthRecord(int index) const {
    return Values::integerValue(childAt(index).value(QStringLiteral("read_status"))) == 0;
}

bool SPWTeacherHomeViewModel::IsGraduation() const {
    return Values::truthValue(m_classInfo.value(QStringLiteral("is_graduation")));
}
