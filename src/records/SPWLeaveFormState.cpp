/*
 * Holds the leave form's choices and turns them into a period: the day and part presets, or custom
 * days, become a start and an exclusive end at midnight or noon in the app's time zone. Every
 * time-of-day rule reads a `now` passed in by the caller. The constructor and selectDay(Today)
 * both run CurrentTimeIsAfternoon. Unless custom days are in force, commit() rebuilds the period
 * from the presets each time it runs.
 */
#include "records/SPWLeaveFormState.h"

#include "platform/foundation/Clock.h"

namespace {
QDateTime midnightOf(const QDate& day) {
    return QDateTime(day, QTime(0, 0), Clock::timeZone());
}

// Converting to the app's zone before taking the date means an instant stored in another zone
// lands on the app's calendar day.
QDate dayOf(const QDateTime& date) {
    return date.toTimeZone(Clock::timeZone()).date();
}
} // namespace

QDateTime SPWLeaveFormState::zeroDate(const QDateTime& date) {
    return midnightOf(dayOf(date));
}

QDateTime SPWLeaveFormState::NextDate(const QDateTime& date) {
    return midnightOf(dayOf(date).addDays(1));
}

QString SPWLeaveFormState::nextDate(const QDateTime& date) {
    return dateString(NextDate(date));
}

QString SPWLeaveFormState::dateString(const QDateTime& date) {
    return date.toTimeZone(Clock::timeZone()).toString(QStringLiteral("MM月dd日"));
}

// Whole-day spans print as days: 86400 s gives one date, and 172800 s or more gives a start and
// end date, the end being the exclusive midnight. Any other span is named after the half where the
// start falls. For example, 08:00 is 28800 s after midnight and reads as morning, while 12:00 is
// 43200 s after and reads as afternoon.
QString SPWLeaveFormState::Time(const QDateTime& start, const QDateTime& end) {
    const qint64 seconds = start.secsTo(end);
    if (seconds % 86400 == 0 && seconds >= 82800) {
        if (seconds < 169200)
            return dateString(start);
        return QStringLiteral("%1-%2").arg(dateString(start), dateString(end));
    }
    const qint64 sinceMidnight = zeroDate(start).secsTo(start);
    if (sinceMidnight >= -43199 && sinceMidnight <= 43199)
        return dateString(start) + QStringLiteral("上午");
    return dateString(start) + QStringLiteral("下午");
}

SPWLeaveFormState::SPWLeaveFormState(const QDateTime& now)
    : m_startDate(zeroDate(now))
    , m_endDate(zeroDate(now)) {
    CurrentTimeIsAfternoon(now);
}

// The comparison is inclusive, so 12:00:00 still has a morning. After that, the afternoon replaces
// whatever part was chosen and its button moves into the morning's place; the day choice is not
// touched.
void SPWLeaveFormState::CurrentTimeIsAfternoon(const QDateTime& now) {
    if (now <= zeroDate(now).addSecs(HalfDay))
        return;
    m_morningHidden = true;
    m_part = Part::Afternoon;
    m_pmLeftMargin = AfternoonGapWithoutMorning;
}

void SPWLeaveFormState::setIsCustomDate(bool custom) {
    m_isCustomDate = custom;
    // Custom days take the place of the day and part choices, which are not restored later.
    if (custom) {
        m_day = Day::None;
        m_part = Part::None;
    }
}

// Tomorrow always has a morning, so this undoes the hiding, but the part stays as it was.
void SPWLeaveFormState::selectDay(Day day, const QDateTime& now) {
    setIsCustomDate(false);
    m_day = day;
    if (day == Day::Today) {
        CurrentTimeIsAfternoon(now);
    } else if (day == Day::Tomorrow) {
        m_morningHidden = false;
        m_pmLeftMargin = AfternoonGap;
    }
}

void SPWLeaveFormState::selectPart(Part part) {
    setIsCustomDate(false);
    m_part = part;
}

void SPWLeaveFormState::selectKind(Kind kind) {
    m_kind = kind;
}

void SPWLeaveFormState::selectFever(Fever fever) {
    m_fever = fever;
}

// For example, picking the 14th gives 14th 00:00 to 15th 00:00, so an end left over from an
// earlier pick does not survive.
void SPWLeaveFormState::pickStartDay(const QDate& day) {
    m_startDate = midnightOf(day);
    m_endDate = midnightOf(day.addDays(1));
    setIsCustomDate(true);
}

void SPWLeaveFormState::pickEndDay(const QDate& day) {
    m_endDate = midnightOf(day);
    setIsCustomDate(true);
}

QDate SPWLeaveFormState::startPickerDay(const QDateTime& now) const {
    return dayOf(now);
}

QDate SPWLeaveFormState::endPickerDay() const {
    return dayOf(NextDate(m_startDate));
}

// The first failing check wins, in this order: child status 2 or 3, a missing day or part, a
// missing kind, then an empty reason. With presets the period is rebuilt before the kind check, so
// a failed send can still change startDate(). For example, at 15:30 on the 14th, Tomorrow with
// Morning gives 15th 00:00 to 12:00, and Afternoon gives 15th 12:00 to 16th 00:00.
std::optional<QString> SPWLeaveFormState::commit(qint64 childStatus, const QString& reason,
                                                 const QDateTime& now) {
    if (childStatus == 3 || childStatus == 2)
        return QStringLiteral("孩子已经不属于本班,不能查阅/无法提交");
    if (!m_isCustomDate) {
        if (m_day == Day::None || m_part == Part::None)
            return QStringLiteral("请选择一个时间");
        m_startDate = m_day == Day::Today ? zeroDate(now) : NextDate(now);
        switch (m_part) {
        case Part::FullDay:
            m_endDate = NextDate(m_startDate);
            break;
        case Part::Morning:
            m_endDate = m_startDate.addSecs(HalfDay);
            break;
        default:
            m_startDate = m_startDate.addSecs(HalfDay);
            m_endDate = m_startDate.addSecs(HalfDay);
            break;
        }
    }
    if (m_kind == Kind::None)
        return QStringLiteral("请选择请假理由");
    if (reason.isEmpty())
        return QStringLiteral("请输入请假原因");
    return std::nullopt;
}
