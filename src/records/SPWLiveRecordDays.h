#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

// What the life-record overviews keep per day while they live: one value per day (the day as
// "yyyy.MM.dd"), filed under the day its request asked for. Each request is stamped; a reply
// older than one already filed for its day is dropped, so moving quickly along the week strip,
// or coming back to the screen, never lets a late answer replace a newer one.
template <class T>
class SPWLiveRecordDays {
public:
    using Stamp = quint64;

    // A new stamp for a request about to go out.
    Stamp stamp() { return ++m_lastStamp; }

    // Files the reply of the request stamped `stamp` under its day; false (and nothing filed)
    // when a newer reply for that day is already there.
    bool store(const QString& day, Stamp stamp, T value) {
        if (!isCurrent(day, stamp))
            return false;
        m_filedStamps.insert(day, stamp);
        m_values.insert(day, std::move(value));
        return true;
    }
    // Whether a reply of that stamp for that day is still news.
    bool isCurrent(const QString& day, Stamp stamp) const {
        return stamp >= m_filedStamps.value(day, 0);
    }

    std::optional<T> value(const QString& day) const {
        const auto it = m_values.constFind(day);
        if (it == m_values.constEnd())
            return std::nullopt;
        return *it;
    }
    const QHash<QString, T>& values() const { return m_values; }

private:
    QHash<QString, T> m_values;
    QHash<QString, Stamp> m_filedStamps;
    Stamp m_lastStamp = 0;
};
