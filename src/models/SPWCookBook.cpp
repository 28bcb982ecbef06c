#include "models/SPWCookBook.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWCookBookHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace {
QBasicMutex instanceMutex;
SPWCookBook* instance = nullptr;

QString mealKey(int kind) {
    switch (kind) {
    case 4:
        return QStringLiteral("breakFast");
    case 5:
        return QStringLiteral("morningMeal");
    case 6:
        return QStringLiteral("lunch");
    case 7:
        return QStringLiteral("afterMeal");
    case 8:
        return QStringLiteral("tea");
    default:
        return QString();
    }
}
} // namespace

SPWCookBook* SPWCookBook::sharedInstance() {
    SPWCookBook* created = nullptr;
    SPWCookBook* result = nullptr;
    {
        QMutexLocker lock(&instanceMutex);
        if (!instance)
            instance = created = new SPWCookBook();
        result = instance;
    }
    if (created)
        created->startFirstFetch();
    return result;
}

void SPWCookBook::resetSharedInstance() {
    SPWCookBook* old = nullptr;
    {
        QMutexLocker lock(&instanceMutex);
        old = instance;
        instance = nullptr;
    }
    delete old;
}

SPWCookBook::SPWCookBook() = default;

void SPWCookBook::startFirstFetch() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        getSchoolCookBook(Clock::now(), nullptr);
        return;
    }
    // The cache lives on the main thread, like the session it reads the school from.
    moveToThread(app->thread());
    QPointer<SPWCookBook> self(this);
    QMetaObject::invokeMethod(
        app,
        [self] {
            if (self)
                self->getSchoolCookBook(Clock::now(), nullptr);
        },
        Qt::QueuedConnection);
}

QString SPWCookBook::keyWithDate(const QDateTime& date) {
    return date.toTimeZone(Clock::timeZone()).toString(QStringLiteral("yyyy-MM-dd"));
}

QString SPWCookBook::cacheKey(const QString& schoolID, const QDateTime& date) {
    return schoolID + QLatin1Char('/') + keyWithDate(date);
}

QString SPWCookBook::currentSchoolID() {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    return user ? user->schoolID().value_or(QString()) : QString();
}

void SPWCookBook::getSchoolCookBook(const QDateTime& date, Callback completion) {
    m_callback = std::move(completion);
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    const std::optional<QString> schoolID = user ? user->schoolID() : std::nullopt;
    const QString key = cacheKey(schoolID.value_or(QString()), date);
    m_latestKey = key;
    const auto cached = m_cookBook.constFind(key);
    if (cached != m_cookBook.constEnd()) {
        if (m_callback) {
            const Callback listener = m_callback;
            listener(*cached);
        }
        return;
    }

    // A day already asked for (the first fetch of today, say, while the menu opens on today) is
    // not asked again: its reply serves the listener waiting now.
    if (m_asking.contains(key))
        return;

    auto handler = std::make_shared<SPWCookBookHandler>();
    handler->setupGetCookbook(schoolID, date);
    QPointer<SPWCookBook> weakSelf(this);
    std::shared_ptr<void> mark = markAsking(key);
    handler->setCompletionHandler(
        [weakSelf, key, mark](const QVariant& result, const OptionalError& error) {
            // The refused-argument path ends here too, and must leave the cache alone.
            if (!weakSelf)
                return;
            weakSelf->m_asking.remove(key);
            if (error) {
                if (key == weakSelf->m_latestKey)
                    Q_EMIT weakSelf->lookupFailed();
                return;
            }
            const std::optional<QJsonObject> entry = resultAs<QJsonObject>(result, error);
            if (entry)
                weakSelf->m_cookBook.insert(key, *entry);
            if (key != weakSelf->m_latestKey || !weakSelf->m_callback)
                return;
            const Callback listener = weakSelf->m_callback;
            listener(entry);
        });
    SPWSession::sharedInstance()->addHandler(handler);
}

std::shared_ptr<void> SPWCookBook::markAsking(const QString& key) {
    const quint64 ticket = ++m_lastTicket;
    m_asking.insert(key, ticket);
    // A request that never calls back (signed in elsewhere, a reply for a login that has ended)
    // would leave the day marked for the rest of the process, never to be asked again. The mark
    // goes with the request instead, on whatever thread lets it go, unless the reply cleared it
    // and a newer request marked the day meanwhile.
    QPointer<SPWCookBook> self(this);
    return std::shared_ptr<void>(nullptr, [self, key, ticket](void*) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [self, key, ticket] {
                if (self && self->m_asking.value(key) == ticket)
                    self->m_asking.remove(key);
            },
            Qt::QueuedConnection);
    });
}

std::optional<QString> SPWCookBook::recipeWithType(int kind, const QDateTime& date) const {
    SPWLogConsole(keyWithDate(date));
    const auto cached = m_cookBook.constFind(cacheKey(currentSchoolID(), date));
    const QString meal = mealKey(kind);
    if (cached == m_cookBook.constEnd() || meal.isEmpty())
        return QString();
    const QJsonValue text = cached->value(meal);
    if (text.isUndefined())
        return std::nullopt;
    return text.isString() ? text.toString() : Values::describe(text);
}
