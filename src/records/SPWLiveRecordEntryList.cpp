/*
 * Holds one life-record kind's class roster and one JSON entry per child, merging the server's
 * records with values the teacher sets on this screen. setChildren replaces the roster and drops
 * both the entries and the local edits. applyRecords rebuilds every entry from the roster, so it
 * only gives rows after setChildren. setValue writes both to the row's entry and to m_setHere, so
 * a later applyRecords keeps the teacher's value. values and collected read the entries out in row
 * order.
 */
#include "records/SPWLiveRecordEntryList.h"

#include "models/SPWLiveRecord.h"
#include "platform/foundation/Values.h"

SPWLiveRecordEntryList::SPWLiveRecordEntryList(int kind)
    : m_kind(kind) {
}

QString SPWLiveRecordEntryList::valueKey() const {
    return SPWLiveRecord::valueKey(m_kind);
}

// Child ids are compared as text: the roster's JSON id is described as a string and matched
// against each record's childID.
QString SPWLiveRecordEntryList::idText(const QJsonValue& childId) {
    return Values::describe(childId);
}

void SPWLiveRecordEntryList::setChildren(const QJsonArray& childList, bool withEntries) {
    m_childList = childList;
    // Local edits go with the old roster, so a new class never inherits values set for the
    // previous one.
    m_values.clear();
    m_setHere.clear();
    if (!withEntries)
        return;
    for (const QJsonValue& child : childList)
        m_values.append(
            QJsonObject{{QStringLiteral("childId"), child.toObject().value("childId")}});
}

QJsonObject SPWLiveRecordEntryList::child(int row) const {
    return m_childList.at(row).toObject();
}

void SPWLiveRecordEntryList::applyRecords(const QList<std::shared_ptr<SPWLiveRecord>>& records) {
    const QString key = valueKey();
    // Entries are rebuilt for every roster child even if setChildren ran without entries, so
    // afterwards each row has one.
    m_values.clear();
    for (const QJsonValue& item : std::as_const(m_childList)) {
        const QJsonValue childId = item.toObject().value(QStringLiteral("childId"));
        const QString id = idText(childId);
        QJsonObject entry{{QStringLiteral("childId"), childId}};
        for (const auto& record : records) {
            if (!record || record->childID() != id)
                continue;
            // Kind 1 reads the record's count; every other kind reads its condition.
            const OptionalString value = m_kind == 1 ? record->count() : record->condition();
            if (value)
                entry.insert(key, *value);
            // The first record of the child ends the search even when it held no value; later
            // records for the same child are ignored.
            break;
        }
        // A teacher's value replaces the server's: a stored condition "2" with a tap of 3 leaves
        // the number 3 in the entry.
        if (const auto set = m_setHere.constFind(id); set != m_setHere.constEnd())
            entry.insert(key, *set);
        m_values.append(entry);
    }
}

std::optional<qint64> SPWLiveRecordEntryList::valueAt(int row) const {
    if (row < 0 || row >= m_values.size())
        return std::nullopt;
    const QJsonValue value = m_values.at(row).value(valueKey());
    if (value.isUndefined())
        return std::nullopt;
    return Values::integerValue(value);
}

void SPWLiveRecordEntryList::setValue(int row, qint64 value) {
    // Rows outside the entries are ignored, which covers every row while no entries exist yet.
    if (row < 0 || row >= m_values.size())
        return;
    QJsonObject entry = m_values.at(row);
    entry.insert(valueKey(), value);
    m_values[row] = entry;
    // Keyed by the child's id rather than the row, so the edit survives applyRecords rebuilding
    // the entries.
    m_setHere.insert(idText(entry.value(QStringLiteral("childId"))), value);
}

QJsonArray SPWLiveRecordEntryList::values() const {
    QJsonArray list;
    for (const QJsonObject& entry : m_values)
        list.append(entry);
    return list;
}

QJsonArray SPWLiveRecordEntryList::collected() const {
    const QString key = valueKey();
    QJsonArray list;
    for (const QJsonObject& entry : m_values) {
        if (entry.contains(key))
            list.append(entry);
    }
    return list;
}
