/*
 * Keeps one process-wide copy of the server's relation list and builds pickers from it. The first
 * sharedInstance call creates the cache and starts a fetch on the main thread. Each fetch is a
 * list handler queued on the session. Its completion replaces the cached list, but only when the
 * result is a JSON array, and then calls the single stored listener. The pickers each build
 * matching rows of titles and relations from one snapshot. StringPickerSheet maps a confirmed row
 * back to its relation's id.
 */
#include "models/SPWParentHood.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWParentHoodListHandler.h"
#include "platform/ui/StringPickerSheet.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace {
// Guards only the instance pointer. Fetching and reading the list happen on the main thread
// without it.
QBasicMutex instanceMutex;
SPWParentHood* instance = nullptr;

QString pickerTitle() {
    return QStringLiteral("选择一个身份");
}
QString fatherTitle() {
    return QStringLiteral("爸爸");
}
QString motherTitle() {
    return QStringLiteral("妈妈");
}

QString titleOf(const QJsonValue& relation) {
    return relation.toObject().value(QStringLiteral("title")).toString();
}
} // namespace

// Only the call that creates the instance starts the first fetch, and it starts it after the lock
// is released. Concurrent first calls therefore share one cache and one fetch.
SPWParentHood* SPWParentHood::sharedInstance() {
    SPWParentHood* created = nullptr;
    SPWParentHood* result = nullptr;
    {
        QMutexLocker lock(&instanceMutex);
        if (!instance)
            instance = created = new SPWParentHood();
        result = instance;
    }
    if (created)
        created->startFirstFetch();
    return result;
}

// A reply that arrives after the delete finds its QPointer null and is dropped.
void SPWParentHood::resetSharedInstance() {
    SPWParentHood* old = nullptr;
    {
        QMutexLocker lock(&instanceMutex);
        old = instance;
        instance = nullptr;
    }
    delete old;
}

SPWParentHood::SPWParentHood() = default;

// With no application object, or on the main thread, the fetch runs at once. Otherwise the object
// moves to the main thread and the fetch is queued there; if the cache is reset before that call
// runs, nothing is fetched.
void SPWParentHood::startFirstFetch() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        getParentHood(nullptr);
        return;
    }
    // The cache lives on the main thread, like every reply that fills it.
    moveToThread(app->thread());
    QPointer<SPWParentHood> self(this);
    QMetaObject::invokeMethod(
        app,
        [self] {
            if (self)
                self->getParentHood(nullptr);
        },
        Qt::QueuedConnection);
}

void SPWParentHood::getParentHood(Callback block) {
    // The cached list is reported before the listener is replaced and the list fetched again, so a
    // block can run twice: now, and when the fresh list arrives.
    if (block && m_parentHood)
        block();
    m_callback = std::move(block);

    // Every call adds a new request; an empty block still fetches but leaves no listener.
    auto handler = std::make_shared<SPWParentHoodListHandler>();
    handler->setupGetHoodList();
    QPointer<SPWParentHood> weakSelf(this);
    handler->setCompletionHandler([weakSelf](const QVariant& result, const OptionalError& error) {
        // Anything but a list is not a relation list; the one we have stays.
        const std::optional<QJsonArray> list = resultAs<QJsonArray>(result, error);
        if (!weakSelf || !list)
            return;
        weakSelf->m_parentHood = *list;
        if (weakSelf->m_callback) {
            // The listener may replace itself while it runs.
            const Callback listener = weakSelf->m_callback;
            listener();
        }
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

QString SPWParentHood::nameForRelationId(const QJsonValue& relationId) const {
    if (!m_parentHood)
        return QString();
    for (const QJsonValue& relation : *m_parentHood) {
        // QJsonValue equality compares type and value, so the number 2 does not match the text
        // "2".
        if (relation.toObject().value(QStringLiteral("id")) == relationId)
            return titleOf(relation);
    }
    return QString();
}

QStringList SPWParentHood::relationTitles() const {
    QStringList titles;
    if (m_parentHood) {
        for (const QJsonValue& relation : *m_parentHood)
            titles.append(titleOf(relation));
    }
    return titles;
}

void SPWParentHood::showSelectRelation(QWidget* origin, RelationPicked callback) {
    showPicker(origin, relationTitles(), m_parentHood.value_or(QJsonArray()), std::move(callback));
}

void SPWParentHood::showSelectParent(QWidget* origin, RelationPicked callback) {
    // The server's list begins with father and mother; fewer relations leave rows without an id.
    QJsonArray relations;
    const QJsonArray list = m_parentHood.value_or(QJsonArray());
    // At most two relations are taken. With only one relation in the list, confirming "妈妈" does
    // nothing because its row has no relation.
    for (int i = 0; i < 2 && i < list.size(); ++i)
        relations.append(list.at(i));
    showPicker(origin, {fatherTitle(), motherTitle()}, relations, std::move(callback));
}

void SPWParentHood::showChildRelation(QWidget* origin, RelationPicked callback, bool father,
                                      bool mother) {
    QStringList rows;
    QJsonArray relations;
    for (const QJsonValue& relation : m_parentHood.value_or(QJsonArray())) {
        const QString title = titleOf(relation);
        // Relations are skipped by title text. For example, with father taken and the list 爸爸, 妈妈,
        // 爷爷, the rows are 妈妈 and 爷爷.
        if ((father && title == fatherTitle()) || (mother && title == motherTitle()))
            continue;
        rows.append(title);
        relations.append(relation);
    }
    showPicker(origin, rows, relations, std::move(callback));
}

void SPWParentHood::showPicker(QWidget* origin, const QStringList& rows,
                               const QJsonArray& relations, RelationPicked callback) {
    // Opens on row 0, parented to origin.
    auto* sheet = new StringPickerSheet(pickerTitle(), rows, 0, origin);
    sheet->setDoneHandler([rows, relations, callback](int row) {
        // A confirmation is dropped when there is no callback or when the row falls outside either
        // captured list.
        if (!callback || row < 0 || row >= relations.size() || row >= rows.size())
            return;
        callback(rows.at(row), relations.at(row).toObject().value(QStringLiteral("id")));
    });
    sheet->show();
}
