#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// What the leave form decides, without widgets: the choice of each group (day, part of the day,
// kind of leave, fever), the custom days, and on sending the period or the check that fails.
// Every rule that depends on the time of day takes "now" from its caller. Days are those of the
// app's time zone.
class SPWLeaveFormState {
public:
    enum class Day { None, Today, Tomorrow };
    enum class Part { None, FullDay, Morning, Afternoon };
    enum class Kind { None, Sick, Personal };
    enum class Fever { None, Fever, NoFever };

    static constexpr qint64 HalfDay = 43200;
    // Left offset of the afternoon button from the full-day button while the morning one shows,
    // and while it is hidden.
    static constexpr int AfternoonGap = 112;
    static constexpr int AfternoonGapWithoutMorning = 12;

    // The midnight that begins the date's day.
    static QDateTime zeroDate(const QDateTime& date);
    // The midnight that begins the following day (month and year ends roll over).
    static QDateTime NextDate(const QDateTime& date);
    // The following day, and the date itself, as "MM月dd日".
    static QString nextDate(const QDateTime& date);
    static QString dateString(const QDateTime& date);
    // The period as the failure toast names it: "12月14日", "12月14日-12月17日", "12月14日上午"…
    static QString Time(const QDateTime& start, const QDateTime& end);

    // The form as it opens: today, the whole day, both dates today's midnight, no custom days;
    // after 12:00 the afternoon.
    explicit SPWLeaveFormState(const QDateTime& now);

    Day day() const { return m_day; }
    Part part() const { return m_part; }
    Kind kind() const { return m_kind; }
    Fever fever() const { return m_fever; }
    bool isCustomDate() const { return m_isCustomDate; }
    bool isMorningHidden() const { return m_morningHidden; }
    int pmLeftMargin() const { return m_pmLeftMargin; }
    // The fever question is asked for sick leave only.
    bool isFeverShown() const { return m_kind == Kind::Sick; }
    QDateTime startDate() const { return m_startDate; }
    QDateTime endDate() const { return m_endDate; }

    // After 12:00:00 today has no morning left: the afternoon is chosen in its place.
    void CurrentTimeIsAfternoon(const QDateTime& now);
    void selectDay(Day day, const QDateTime& now);
    void selectPart(Part part);
    void selectKind(Kind kind);
    void selectFever(Fever fever);
    // A custom start day: the leave starts at that day's midnight and, until an end day is
    // picked, lasts that one day.
    void pickStartDay(const QDate& day);
    // A custom end day: the leave ends at that day's midnight (the end is exclusive).
    void pickEndDay(const QDate& day);
    // The first day each date picker offers, and the day it opens on.
    QDate startPickerDay(const QDateTime& now) const;
    QDate endPickerDay() const;

    // Sending: the first check that fails, as its toast, or nothing once startDate() and
    // endDate() hold the period to send.
    std::optional<QString> commit(qint64 childStatus, const QString& reason, const QDateTime& now);

    // The wire values: "type" 1 sick, 0 personal; "isFever" false only when the fever was chosen.
    int type() const { return m_kind == Kind::Sick ? 1 : 0; }
    bool isFever() const { return m_fever != Fever::Fever; }

private:
    void setIsCustomDate(bool custom);

    Day m_day = Day::Today;
    Part m_part = Part::FullDay;
    Kind m_kind = Kind::None;
    Fever m_fever = Fever::None;
    bool m_isCustomDate = false;
    bool m_morningHidden = false;
    int m_pmLeftMargin = AfternoonGap;
    QDateTime m_startDate;
    QDateTime m_endDate;
};
