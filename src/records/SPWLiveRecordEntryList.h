#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <memory>
#include <optional>

class SPWLiveRecord;

// What the class entry of one life-record kind holds: the children of the class in the class
// list's order and one entry per child, {"childId"} alone or with the kind's value under
// "count" (water) or "condition" (every other kind). A value the teacher set here is a number;
// one loaded from the server stays the server's text until the teacher changes it.
//
// Rows are the children. A row reads only the entry of its own child: before the day's values
// arrive (or when they never do) a row has no value, never a neighbour's.
class SPWLiveRecordEntryList {
public:
    explicit SPWLiveRecordEntryList(int kind = 0);

    int kind() const { return m_kind; }
    // "count" for water, "condition" for the other kinds.
    QString valueKey() const;

    // The class as "class/getChildrenList" gave it. With `withEntries` (a day that can be
    // entered) every child gets an entry holding only its id; otherwise the entries wait for the
    // day's records.
    void setChildren(const QJsonArray& childList, bool withEntries);
    const QJsonArray& childList() const { return m_childList; }
    int rowCount() const { return int(m_childList.size()); }
    QJsonObject child(int row) const;

    // The day's records of the kind: each child's value comes from its first record. A value the
    // teacher set here meanwhile is kept, since the teacher's tap is newer than the stored one.
    void applyRecords(const QList<std::shared_ptr<SPWLiveRecord>>& records);

    // The value code of the row's child; nothing when its entry holds none or it has no entry.
    std::optional<qint64> valueAt(int row) const;
    // The teacher set a value for the row's child. Ignored for a row without an entry.
    void setValue(int row, qint64 value);

    // Every entry, in row order.
    QJsonArray values() const;
    // The entries that hold a value, in row order: what the post sends.
    QJsonArray collected() const;

private:
    static QString idText(const QJsonValue& childId);

    int m_kind = 0;
    QJsonArray m_childList;
    QList<QJsonObject> m_values;
    QHash<QString, qint64> m_setHere; // child id → value set on this screen
};
