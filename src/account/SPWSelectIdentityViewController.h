#pragma once

#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewController.h"

#include <QList>
#include <QPointer>

// The three identities, director, teacher and parent, one row each (the row is the identity
// code). Registration mode opens the registration for the chosen identity; switch mode, for a
// logged-in user, asks the server to switch and opens the first setup screen of the new one.
class SPWSelectIdentityViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWSelectIdentityViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

    void StartChangeIdentify(int identity);
    void PushToTargetViewControllerWithIdentify(int identity);

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

    // The table: three fixed rows.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    bool m_propChangeIdentify = false;
    QList<QPointer<TableViewCell>> m_cells;
};

STORYBOARD_ROW(SPWSelectIdentityViewController);
