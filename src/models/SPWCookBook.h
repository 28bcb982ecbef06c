#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The school's cookbook per day, for the whole process, and the recipe of a meal. Entries are
// kept per school and day, so a user of another school (or a parent whose child changed school)
// never reads a menu that is not theirs; a day once cached is not fetched again. Main thread
// only, except sharedInstance().
class SPWCookBook : public QObject {
    Q_OBJECT
public:
    // The day's entry, one text per meal; nothing for a day without a cookbook.
    using Callback = std::function<void(const std::optional<QJsonObject>& entry)>;

    // Created on first use from any thread; creating it fetches today's cookbook.
    static SPWCookBook* sharedInstance();
    // Tests start each case without a cache; a reply for the old one is dropped.
    static void resetSharedInstance();

    // Entries by school and day (see cacheKey()).
    const QHash<QString, QJsonObject>& cookBook() const { return m_cookBook; }
    const Callback& callback() const { return m_callback; }

    // Makes `completion` the one listener, then answers from the cache at once or fetches the
    // day for the logged-in user's school. Only the day of the latest call is ever delivered: an
    // answer for an earlier day is cached but not handed to the listener.
    void getSchoolCookBook(const QDateTime& date, Callback completion);

    // The day as "yyyy-MM-dd" in the device's time zone.
    static QString keyWithDate(const QDateTime& date);
    // The cache key of a school's day.
    static QString cacheKey(const QString& schoolID, const QDateTime& date);

    // The entry's text of a meal (life-record kinds 4 to 8) on a cached day of the user's
    // school: nothing when the entry lacks that meal, the empty text for another kind or a day
    // not cached.
    std::optional<QString> recipeWithType(int kind, const QDateTime& date) const;

Q_SIGNALS:
    // The lookup of the day asked last failed (its request was refused or answered with an
    // error); the listener is not called and nothing is cached for that day.
    void lookupFailed();

private:
    SPWCookBook();
    void startFirstFetch();
    static QString currentSchoolID();
    // Marks the day as being asked until the returned handle, held by the request, goes.
    std::shared_ptr<void> markAsking(const QString& key);

    QHash<QString, QJsonObject> m_cookBook;
    Callback m_callback;
    QString m_latestKey; // the school and day the listener is waiting for
    // The school days whose menu has been asked for and not yet come, each with the number of
    // the request asking.
    QHash<QString, quint64> m_asking;
    quint64 m_lastTicket = 0;
};
