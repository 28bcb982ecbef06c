#pragma once

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

class TableView;

// A screen whose view is a table, as list and settings screens are built. The screen is its
// table's data source and delegate: a subclass overrides the data-source and delegate methods
// it needs (a static list creates its own cells without a reuse identifier and hands them out
// from cellForRow).
//
// Its progress indicator and toasts cover the whole window, navigation bar and back button
// included, not the table that scrolls beneath them (spw_showView): while such a screen waits,
// the user cannot leave it half-way. A text field in one of its cells that begins editing is
// kept in sight above the keyboard (KeyboardAvoider), as on a form page that scrolls.
class TableViewController : public ViewController,
                            public TableViewDataSource,
                            public TableViewDelegate {
    Q_OBJECT
public:
    explicit TableViewController(QObject* parent = nullptr);
    ~TableViewController() override;

    // The screen's view, created on first use.
    TableView* tableView();

    // No rows until a subclass says otherwise.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    // A table of the screen's size on the page grey, with this screen as its data source and
    // delegate.
    QWidget* createView() override;
};
