// Scrolls a 10,000-row table from top to bottom and reports how many cells were built: with
// reuse it must stay at the rows in view plus a few, whatever the length of the list.
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <cstdio>

namespace {
class Rows : public TableViewDataSource {
public:
    int created = 0;
    int numberOfRows(TableView*, int) override { return 10000; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Subtitle, QStringLiteral("row"));
            ++created;
        }
        cell->textLabel()->setText(QStringLiteral("Row %1").arg(path.row));
        cell->detailTextLabel()->setText(QStringLiteral("detail"));
        return cell;
    }
};

QByteArray peakRss() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "unknown";
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed();
    return "unknown";
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Rows rows;
    TableView table;
    table.resize(375, 667);
    table.setAnimationsEnabled(false);
    table.setDataSource(&rows);
    table.reloadData();
    const int visibleRows = int(table.indexPathsForVisibleRows().size());

    QElapsedTimer timer;
    timer.start();
    int steps = 0;
    while (table.contentOffset().y() < table.maximumContentOffset().y()) {
        table.drag(QPointF(0, -30));
        ++steps;
    }
    table.endDrag();
    const qint64 elapsed = timer.elapsed();

    std::printf("rows: 10000, visible rows: %d, scroll steps: %d, time: %lld ms\n", visibleRows,
                steps, static_cast<long long>(elapsed));
    std::printf("cells created: %d (limit %d)\n", rows.created, visibleRows + 3);
    std::printf("peak RSS: %s\n", peakRss().constData());
    return rows.created <= visibleRows + 3 ? 0 : 1;
}
