#pragma once

#include "platform/ui/IndexPath.h"

#include <QString>

class TableView;
class TableViewCell;

// What a table shows. cellForRow should dequeue by reuse identifier and configure the cell;
// a cell without a reuse identifier is the screen's own fixed cell (static tables): the table
// hides it when it leaves the view and hands it back untouched next time.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView* tableView) {
        Q_UNUSED(tableView);
        return 1;
    }
    virtual int numberOfRows(TableView* tableView, int section) = 0;
    virtual TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) = 0;
    virtual QString titleForHeader(TableView* tableView, int section) {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return QString();
    }
    virtual QString titleForFooter(TableView* tableView, int section) {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return QString();
    }
};
