#pragma once

#include "platform/ui/TableViewController.h"

#include <QJsonArray>

// The staff of the school of the parent's current child, as the server lists them: picture,
// name with job, phone; a tap on a row offers to call. Read once each time the screen opens.
class SPWContactsViewController : public TableViewController {
    Q_OBJECT
public:
    static constexpr int RowHeight = 76;

    explicit SPWContactsViewController(QObject* parent = nullptr);

    const QJsonArray& contacts() const { return m_contacts; }
    void getSchoolContacts();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QJsonArray m_contacts;
};
