/*
 * Makes a screen whose view is a TableView wired back to the screen itself as data source and
 * delegate; the base answers with an empty table.
 */
#include "platform/ui/TableViewController.h"

#include "platform/ui/KeyboardAvoider.h"
#include "platform/ui/TableView.h"

TableViewController::TableViewController(QObject* parent)
    : ViewController(parent) {
}

TableViewController::~TableViewController() = default;

TableView* TableViewController::tableView() {
    // nullptr when view() is not a TableView, as when a subclass's createView returns another
    // widget.
    return qobject_cast<TableView*>(view());
}

int TableViewController::numberOfRows(TableView*, int) {
    return 0;
}

TableViewCell* TableViewController::cellForRow(TableView*, const IndexPath&) {
    return nullptr;
}

QWidget* TableViewController::createView() {
    auto* table = new TableView;
    setUpPage(table, QColor(247, 248, 247));
    table->setDataSource(this);
    table->setDelegate(this);
    // A form in table cells keeps the field being edited above the keyboard.
    new KeyboardAvoider(table);
    return table;
}
