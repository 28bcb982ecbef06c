#pragma once

#include "platform/ui/TableViewController.h"

#include <QJsonArray>

// The children of the teacher's class whose birthday falls today or within the next 15 days,
// earliest first. The class is the logged-in user's; the list is loaded once, when the view
// loads.
class SPWBirthedayViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWBirthedayViewController(QObject* parent = nullptr);

    // The children shown, already chosen and ordered.
    const QJsonArray& childList() const { return m_childList; }

    void getClassChildren();
    void handleData(const QJsonArray& children);
    // The children with a birthday in the window (SPWTools::isBirhhday), ordered by the birthday's
    // "MM.dd"; children of one birthday keep the class list's order. A child without a birthday
    // (no number, no numeric text) has none to show.
    static QJsonArray birthdayList(const QJsonArray& children);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QJsonArray m_childList;
};
