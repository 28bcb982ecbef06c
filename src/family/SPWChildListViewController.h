#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/TableViewController.h"

#include <QJsonArray>
#include <QJsonObject>

// Every child the logged-in parent belongs to, one per section, the current child first and
// marked; a child whose relation still awaits the first parent's approval carries a badge and
// opens nothing. An approved child opens the child form; "添加" adds a child by class code. The
// list is fetched anew on every appearance.
class SPWChildListViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWChildListViewController(QObject* parent = nullptr);

    bool haveEditLimit() const { return m_haveEditLimit; }
    void setHaveEditLimit(bool haveEditLimit) { m_haveEditLimit = haveEditLimit; }
    // The current child's first parent, handed on to the child form.
    OptionalString propParentId() const { return m_propParentId; }
    void setPropParentId(const OptionalString& propParentId) { m_propParentId = propParentId; }
    const QJsonArray& childList() const { return m_childList; }

    void getChildList();
    // The user's relation to the child still awaits approval.
    static bool isCanDoOperate(const QJsonObject& child);
    void addChildAction();
    void configView();

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;
    qreal heightForFooter(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool m_haveEditLimit = false;
    OptionalString m_propParentId;
    QJsonArray m_childList;
    // Only the answer to the latest fetch may replace the list.
    quint64 m_fetch = 0;
};
