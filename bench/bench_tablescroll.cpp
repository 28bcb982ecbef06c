// Scrolls tables of 1,000, 10,000 and 100,000 rows and reports how many cells were built: with
// reuse it must stay at the rows in view plus a few, whatever the length of the list. The time
// per scroll step must not grow with the length either: each table is scrolled through the same
// stretches (from the top, around the middle, to the end). Then the painted step: the table shown
// in a window and its events processed after each step, so that what comes into view is drawn,
// against a QListView of the same rows scrolled by the same distance, in interleaved pairs.
#include "PaintCount.h"
#include "Pairs.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <cstdio>

namespace {
class Rows : public TableViewDataSource {
public:
    explicit Rows(int count)
        : rows(count) {}
    int rows = 0;
    int created = 0;
    int numberOfRows(TableView*, int) override { return rows; }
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

// The same rows for a QListView: the title and the detail on two lines.
class BareRows : public QAbstractListModel {
public:
    explicit BareRows(int count)
        : m_count(count) {}
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : m_count;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return QStringLiteral("Row %1\ndetail").arg(index.row());
    }

private:
    int m_count = 0;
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
    std::printf("load average: %s\n", Pairs::load().constData());
    bool within = true;
    for (const int count : {1000, 10000, 100000}) {
        Rows rows(count);
        TableView table;
        table.resize(375, 667);
        table.setAnimationsEnabled(false);
        table.setDataSource(&rows);
        table.reloadData();
        const int visibleRows = int(table.indexPathsForVisibleRows().size());
        const qreal end = table.maximumContentOffset().y();

        QElapsedTimer timer;
        timer.start();
        int steps = 0;
        // 600 steps of 30 points from each of three places: the same work for every length.
        for (const qreal start : {qreal(0), end / 2, end - 600 * 30}) {
            table.setContentOffset(QPointF(0, qMax<qreal>(0, start)));
            for (int i = 0; i < 600 && table.contentOffset().y() < end; ++i) {
                table.drag(QPointF(0, -30));
                ++steps;
            }
            table.endDrag();
        }
        const double perStep = timer.nsecsElapsed() / 1e3 / qMax(1, steps);
        std::printf("rows: %6d, visible rows: %d, scroll steps: %d, %.1f us per step, cells "
                    "created: %d (limit %d)\n",
                    count, visibleRows, steps, perStep, rows.created, visibleRows + 3);
        within = within && rows.created <= visibleRows + 3;

        // Painted: each step drawn before the next, from the top, 300 steps of 30 points.
        constexpr int PaintedSteps = 300;
        table.setContentOffset(QPointF(0, 0));
        table.show();
        QListView bare;
        BareRows bareRows(count);
        bare.setModel(&bareRows);
        bare.setUniformItemSizes(true);
        bare.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        bare.resize(375, 667);
        bare.show();
        QCoreApplication::processEvents();
        PaintCount paintCount;
        app.installEventFilter(&paintCount);
        const Pairs::Result painted = Pairs::interleave(
            7,
            [&] {
                table.setContentOffset(QPointF(0, 0));
                QCoreApplication::processEvents();
                return Pairs::millisecondsPer(PaintedSteps,
                                              [&] {
                                                  table.drag(QPointF(0, -30));
                                                  QCoreApplication::processEvents();
                                              }) *
                       1000;
            },
            [&] {
                bare.verticalScrollBar()->setValue(0);
                QCoreApplication::processEvents();
                return Pairs::millisecondsPer(PaintedSteps,
                                              [&] {
                                                  bare.verticalScrollBar()->setValue(
                                                      bare.verticalScrollBar()->value() + 30);
                                                  QCoreApplication::processEvents();
                                              }) *
                       1000;
            });
        table.endDrag();
        const QByteArray what =
            QStringLiteral("painted scroll step, %1 rows: TableView vs QListView")
                .arg(count)
                .toUtf8();
        Pairs::print(what.constData(), painted, "us", 0);
        app.removeEventFilter(&paintCount);
        const double stepsTaken = 7.0 * PaintedSteps;
        std::printf("  widgets painted per step: ours %.1f, bare %.1f\n",
                    paintCount.paints.value(table.window()) / stepsTaken,
                    paintCount.paints.value(bare.window()) / stepsTaken);
        within = within && rows.created <= visibleRows + 3;
    }
    std::printf("peak RSS: %s\n", peakRss().constData());
    return within ? 0 : 1;
}
