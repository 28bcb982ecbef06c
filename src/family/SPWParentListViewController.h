#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/TableViewController.h"

#include <QJsonArray>

// A child's parents and relatives as the staff see them, read-only: one contact row each, loaded
// once when the screen opens. Only records of a known family relation (1 to 6) are listed.
class SPWParentListViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWParentListViewController(QObject* parent = nullptr);

    OptionalString childId() const { return m_childId; }
    void setChildId(const OptionalString& childId) { m_childId = childId; }

    OptionalString childName() const { return m_childName; }
    void setChildName(const OptionalString& childName) { m_childName = childName; }

    const QJsonArray& relationList() const { return m_relationList; }

    // The records with a relation from 1 to 6, in the server's order.
    static QJsonArray familyRecords(const QJsonArray& people);
    // 80 points, and the address's wrapped height below that when there is one: as tall as
    // the row's cell draws it.
    static qreal rowHeight(const QJsonObject& person);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void getParents();

    OptionalString m_childId;
    OptionalString m_childName;
    QJsonArray m_relationList;
};
