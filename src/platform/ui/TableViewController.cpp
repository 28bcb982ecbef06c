#include "platform/ui/TableViewController.h"

#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"

TableViewController::TableViewController(QObject* parent)
    : ViewController(parent) {
}

TableViewController::~TableViewController() = default;

TableView* TableViewController::tableView() {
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
    table->setObjectName(QString::fromLatin1(metaObject()->className()));
    table->setAutoFillBackground(true);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Window, QColor(247, 248, 247));
    table->setPalette(palette);
    table->resize(ScreenMetrics::size().toSize());
    table->setDataSource(this);
    table->setDelegate(this);
    return table;
}
