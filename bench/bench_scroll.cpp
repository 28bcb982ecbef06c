// Scrolling where the user scrolls most, in paced steps of 30 points at 60 steps a second, each
// step drawn before the next: a step whose scroll and paint take longer than a frame (16.7 ms) is
// a late frame, and any time the main thread stays away from its loop longer than a frame (in a
// step or between two, where pictures land) is a stall. Two lists, each against bare Qt doing
// the same:
//
// - the teacher's grid of 2,000 children (the app's tiles from the class grid, the placeholder
//   avatar, the name, the flag hidden) against a QListView icon grid of the same tiles (a drawn
//   round avatar and the name): time per painted step in interleaved pairs, then late frames of
//   a paced run;
// - the growth feed of 500 posts, each with a 1500 × 2000 photo from a loopback server, scrolled
//   through 60 posts (the app's post cells in a table, pictures through the app's loader) against
//   a QListView whose delegate draws the same photo, fetched with QNetworkAccessManager and cut
//   and scaled on a worker: late frames, the worst step and resident memory at the end.
#include "PaintCount.h"
#include "Pairs.h"
#include "models/SPWGrowRecord.h"
#include "platform/foundation/JsonModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "records/SPWGrowRecordCell.h"
#include "school/SPWClassGrid.h"
#include "school/SPWClassViewModel.h"
#include "support/FixtureServer.h"
#include "widgets/SPWChildAvatarView.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QBuffer>
#include <QCache>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace {
constexpr qint64 FrameNs = 16'666'667;

struct Paced {
    int steps = 0;
    int late = 0;
    double worstMs = 0;
    int stalls = 0;          // times the main thread stayed away from its loop over a frame
    double longestGapMs = 0; // the longest it stayed away
};

// The main thread's stalls: a timer due every millisecond on the main thread's loop, and the
// gaps between its ticks. A gap is time the main thread did not come back to its loop (a step's
// scroll and paint, a picture landing, a cell filled); one over a frame is a stall the user sees,
// whether it falls inside a step or between two, where a late step alone would not show it.
class StallWatch : public QObject {
public:
    explicit StallWatch(Paced& into)
        : m_into(into) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, &StallWatch::tick);
        m_clock.start();
        m_timer.start();
    }
    ~StallWatch() override { tick(); }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 gap = now - std::exchange(m_last, now);
        m_into.stalls += gap > FrameNs;
        m_into.longestGapMs = std::max(m_into.longestGapMs, gap / 1e6);
    }

    Paced& m_into;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};

// Steps at 60 a second: each starts on its tick (or at once when the last one ran over) and
// counts as late when its scroll and the paint it causes take longer than a frame. The main
// thread's stalls are counted throughout, between the steps too.
Paced paced(int steps, const std::function<void()>& step) {
    Paced result;
    StallWatch watch(result);
    QElapsedTimer clock;
    clock.start();
    qint64 next = 0;
    for (int i = 0; i < steps; ++i) {
        while (clock.nsecsElapsed() < next) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
        const qint64 start = clock.nsecsElapsed();
        step();
        QCoreApplication::processEvents();
        const qint64 took = clock.nsecsElapsed() - start;
        ++result.steps;
        result.late += took > FrameNs;
        result.worstMs = std::max(result.worstMs, took / 1e6);
        next = std::max(next + FrameNs, clock.nsecsElapsed());
    }
    return result;
}

void printPaced(const char* what, const Paced& ours, const Paced& bare) {
    std::printf("%s, paced at 60 Hz: late frames ours %d of %d (worst %.1f ms), bare %d of %d "
                "(worst %.1f ms)\n",
                what, ours.late, ours.steps, ours.worstMs, bare.late, bare.steps, bare.worstMs);
    std::printf("  main-thread stalls over 16.7 ms: ours %d (longest away from the loop %.1f ms), "
                "bare %d (longest %.1f ms)\n",
                ours.stalls, ours.longestGapMs, bare.stalls, bare.longestGapMs);
    std::fflush(stdout);
}

double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// ---- The teacher's grid ----

constexpr int Children = 2000;
const QString TileIdentifier = QStringLiteral("SPWChildAvatarView");

QString childName(int i) {
    static const QStringList given{"子轩", "欣怡", "浩然", "梓涵", "宇航", "诗琪"};
    return QStringLiteral("张%1%2").arg(given[i % given.size()]).arg(i % 7 ? QString() : "乐");
}

class Tiles : public CollectionViewDataSource {
public:
    SPWClassViewModel record;
    int numberOfItems(CollectionView*, int) override { return record.countOfChildren(); }
    CollectionViewCell* cellForItem(CollectionView* grid, const IndexPath& path) override {
        SPWChildAvatarView* tile = SPWClassGrid::childTile(grid, TileIdentifier, record, path.row);
        if (!tile)
            return nullptr;
        tile->redDotView()->hide();
        tile->flag()->hide();
        tile->fitFlagToImage();
        return tile;
    }
};

class BareTiles : public QAbstractListModel {
public:
    QPixmap avatar;
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : Children;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return childName(index.row());
        if (role == Qt::DecorationRole)
            return avatar;
        return {};
    }
};

bool gridBenchmark() {
    QJsonArray children;
    for (int i = 0; i < Children; ++i)
        children.append(QJsonObject{{"childId", QString::number(10000 + i)},
                                    {"childName", childName(i)},
                                    {"headIcon", ""},
                                    {"isLeave", "0"}});
    Tiles tiles;
    tiles.record.setClassInfo(QJsonObject{{"children", children}, {"childCount", Children}});
    QWidget page;
    page.resize(375, 667);
    CollectionView* grid = SPWClassGrid::make(&page, TileIdentifier, &tiles, nullptr);
    CollectionViewFlowLayout layout;
    layout.itemSize = SPWChildAvatarView::avatarSize();
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 8;
    layout.sectionInset = QMarginsF(12.5, 4, 12.5, 20);
    grid->setGeometry(page.rect());
    grid->setLayout(layout);
    grid->setAnimationsEnabled(false);
    grid->reloadData();
    page.show();

    // The bare grid: the same tiles drawn by a QListView, a round 50-point avatar and the name.
    QImage round(50, 50, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    {
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, 50, 50), 20, 20);
        painter.fillPath(path, QColor(200, 220, 235));
    }
    BareTiles bareTiles;
    bareTiles.avatar = QPixmap::fromImage(round);
    QListView bare;
    bare.setViewMode(QListView::IconMode);
    bare.setMovement(QListView::Static);
    bare.setResizeMode(QListView::Adjust);
    bare.setUniformItemSizes(true);
    bare.setIconSize(QSize(50, 50));
    bare.setGridSize(QSize(87, 103));
    bare.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    bare.setModel(&bareTiles);
    bare.resize(375, 667);
    bare.show();
    QCoreApplication::processEvents();

    constexpr int Steps = 300;
    PaintCount paintCount;
    qApp->installEventFilter(&paintCount);
    const Pairs::Result painted = Pairs::interleave(
        9,
        [&] {
            grid->setContentOffset(QPointF(0, 0));
            QCoreApplication::processEvents();
            return Pairs::millisecondsPer(Steps, [&] {
                grid->drag(QPointF(0, -30));
                QCoreApplication::processEvents();
            });
        },
        [&] {
            bare.verticalScrollBar()->setValue(0);
            QCoreApplication::processEvents();
            return Pairs::millisecondsPer(Steps, [&] {
                bare.verticalScrollBar()->setValue(bare.verticalScrollBar()->value() + 30);
                QCoreApplication::processEvents();
            });
        });
    grid->endDrag();
    qApp->removeEventFilter(&paintCount);
    const bool met = Pairs::print("teacher grid, 2,000 children: painted step, ours vs QListView",
                                  painted, "ms", 1.5);
    std::printf("  widgets painted per step: ours %.1f, bare %.1f\n",
                paintCount.paints.value(page.window()) / (9.0 * Steps),
                paintCount.paints.value(bare.window()) / (9.0 * Steps));

    grid->setContentOffset(QPointF(0, 0));
    bare.verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    const Paced ours = paced(1200, [&] {
        if (grid->contentOffset().y() + 30 > grid->maximumContentOffset().y())
            grid->setContentOffset(QPointF(0, 0));
        grid->drag(QPointF(0, -30));
    });
    grid->endDrag();
    const Paced bareRun = paced(1200, [&] {
        QScrollBar* bar = bare.verticalScrollBar();
        bar->setValue(bar->value() + 30 > bar->maximum() ? 0 : bar->value() + 30);
    });
    printPaced("teacher grid, 2,000 children", ours, bareRun);
    return met;
}

// ---- The growth feed ----

constexpr int Posts = 500;
constexpr int PostsScrolled = 60;

QByteArray photoJpeg() {
    // A photo-like picture: a gradient with grain, so that it decodes as a camera's would.
    QImage photo(1500, 2000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = int(random.bounded(24));
            line[x] = qRgb((x * 255 / 1500 + grain) % 256, (y * 255 / 2000 + grain) % 256,
                           (128 + grain) % 256);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 80);
    return bytes;
}

QJsonObject postJson(const QString& base, int n) {
    return QJsonObject{{"id", QString::number(n)},
                       {"childName", "张子轩"},
                       {"parentName", "王老师"},
                       {"parentHood", "0"},
                       {"create_at", "1765700000"},
                       {"headIcon", base + "head.png"},
                       {"weather", "晴"},
                       {"temperature", "8℃"},
                       {"content", QStringLiteral("第%1条：今天在幼儿园画了一幅画。").arg(n)},
                       {"img", base + QStringLiteral("photos/%1.jpg").arg(n)},
                       {"img_width", "1500"},
                       {"img_height", "2000"}};
}

class Feed : public TableViewDataSource, public TableViewDelegate {
public:
    QList<std::shared_ptr<SPWGrowRecord>> posts;
    SPWGrowRecordCell measuring;
    QHash<int, qreal> heights;
    Feed() { measuring.resize(375, 600); }
    int numberOfRows(TableView*, int) override { return int(posts.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override {
        auto* cell = static_cast<SPWGrowRecordCell*>(
            table->dequeueReusableCell(SPWGrowRecordCell::Identifier));
        cell->updateCellLayout(false, 0);
        cell->updateCellWithData(posts.value(path.row));
        return cell;
    }
    qreal heightForRow(TableView*, const IndexPath& path) override {
        if (!heights.contains(path.row)) {
            measuring.setMeasuring(true);
            measuring.updateCellOnMainThread(posts.value(path.row));
            heights.insert(path.row, measuring.cellHeight(false));
        }
        return heights.value(path.row);
    }
};

// The bare feed: the author line, the photo cut to a square and scaled to the width on a worker
// (kept at that size, 32 MB of them at most), then the text.
class BareFeed : public QAbstractListModel {
public:
    QString base;
    QNetworkAccessManager network;
    QCache<int, QImage> pictures{32 * 1024};
    QSet<int> asked;
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : Posts; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return QStringLiteral("第%1条：今天在幼儿园画了一幅画。").arg(index.row());
        return {};
    }
    const QImage* picture(int row) {
        if (const QImage* found = pictures.object(row))
            return found;
        if (asked.contains(row))
            return nullptr;
        asked.insert(row);
        QNetworkReply* reply =
            network.get(QNetworkRequest(QUrl(base + QStringLiteral("photos/%1.jpg").arg(row))));
        QPointer<BareFeed> self(this);
        QObject::connect(reply, &QNetworkReply::finished, this, [self, reply, row] {
            reply->deleteLater();
            const QByteArray body = reply->readAll();
            QThreadPool::globalInstance()->start([self, body, row] {
                QImage image = QImage::fromData(body);
                const int side = std::min(image.width(), image.height());
                image =
                    image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side)
                        .scaled(375, 375, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                QMetaObject::invokeMethod(
                    qApp,
                    [self, image, row] {
                        if (!self)
                            return;
                        self->pictures.insert(row, new QImage(image),
                                              int(image.sizeInBytes() / 1024));
                        self->asked.remove(row);
                        const QModelIndex at = self->index(row);
                        Q_EMIT self->dataChanged(at, at);
                    },
                    Qt::QueuedConnection);
            });
        });
        return nullptr;
    }
};

class BarePostDelegate : public QStyledItemDelegate {
public:
    explicit BarePostDelegate(BareFeed* feed)
        : m_feed(feed) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(375, 65 + 375 + 20 + 30);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;
        painter->fillRect(r, Qt::white);
        painter->drawText(QRect(r.left() + 62, r.top() + 16, 160, 20), QStringLiteral("王老师"));
        painter->drawText(QRect(r.left() + 62, r.top() + 38, 160, 18),
                          QStringLiteral("张子轩的老师"));
        const QRect square(r.left(), r.top() + 69, 375, 375);
        if (const QImage* picture = m_feed->picture(index.row()))
            painter->drawImage(square, *picture);
        painter->drawText(QRect(r.left() + 12, square.bottom() + 10, 351, 20),
                          index.data().toString());
    }

private:
    BareFeed* m_feed;
};

// The photo server of the feed: `bench_scroll serve` answers every ".png" with a small head
// picture and everything else with the photo, and prints its address. It runs as a process of its
// own, so that the buffers in which it sends 500 photos are not counted as the feed's memory.
int servePhotos() {
    FixtureServer server;
    const QByteArray photo = photoJpeg();
    QImage headImage(80, 80, QImage::Format_RGB32);
    headImage.fill(QColor(200, 220, 235));
    QByteArray head;
    {
        QBuffer buffer(&head);
        buffer.open(QIODevice::WriteOnly);
        headImage.save(&buffer, "PNG");
    }
    server.setResponder([photo, head](const RecordedRequest& request) {
        FixtureReply reply;
        reply.contentType = request.path.endsWith(".png") ? "image/png" : "image/jpeg";
        reply.body = request.path.endsWith(".png") ? head : photo;
        return std::optional<FixtureReply>(reply);
    });
    std::printf("%s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    // Ends with its launcher, should that end without stopping it: its standard input closes then.
    QSocketNotifier closed(0, QSocketNotifier::Read);
    QObject::connect(&closed, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

// The address of the photo server, started as `child`, which stops it when it goes.
QString startPhotoServer(QProcess& child) {
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("serve")});
    if (!child.waitForStarted() || !child.waitForReadyRead(30000))
        return QString();
    return QString::fromUtf8(child.readLine().trimmed());
}

bool feedBenchmark() {
    QProcess serverProcess;
    const QString base = startPhotoServer(serverProcess);
    if (base.isEmpty()) {
        std::fprintf(stderr, "bench_scroll: the photo server did not start\n");
        return false;
    }
    QTemporaryDir cacheDir;
    ImageLoader::shared()->setDiskCacheDirectory(cacheDir.path());

    const double before = residentMegabytes();
    Feed feed;
    for (int n = 0; n < Posts; ++n)
        feed.posts.append(JsonModel::model<SPWGrowRecord>(postJson(base, n)));
    TableView table;
    table.registerCell(SPWGrowRecordCell::Identifier, [] { return new SPWGrowRecordCell; });
    table.resize(375, 667);
    table.setAnimationsEnabled(false);
    table.setDataSource(&feed);
    table.setDelegate(&feed);
    table.reloadData();
    table.show();
    QCoreApplication::processEvents();
    qreal end = 0;
    for (int n = 0; n < PostsScrolled; ++n)
        end += feed.heightForRow(&table, IndexPath{0, n});
    const int steps = int(end / 30);
    const Paced ours = paced(steps, [&] { table.drag(QPointF(0, -30)); });
    table.endDrag();
    const double oursResident = residentMegabytes();
    table.hide();

    BareFeed bareFeed;
    bareFeed.base = base;
    BarePostDelegate delegate(&bareFeed);
    QListView bare;
    bare.setModel(&bareFeed);
    bare.setItemDelegate(&delegate);
    bare.setUniformItemSizes(true);
    bare.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    bare.resize(375, 667);
    bare.show();
    QCoreApplication::processEvents();
    const double bareBefore = residentMegabytes();
    const int bareSteps = int(PostsScrolled * delegate.sizeHint({}, {}).height() / 30);
    const Paced bareRun = paced(bareSteps, [&] {
        bare.verticalScrollBar()->setValue(bare.verticalScrollBar()->value() + 30);
    });
    const double bareResident = residentMegabytes();
    printPaced("growth feed, 60 of 500 posts with 1500-pixel photos", ours, bareRun);
    std::printf("  resident memory: %.0f MB before the feed, %.0f MB after ours (target <= 80); "
                "bare added %.0f MB\n",
                before, oursResident, bareResident - bareBefore);
    const bool met = ours.worstMs <= FrameNs / 1e6 && ours.stalls == 0 && oursResident <= 80;
    std::printf("  target: no step over 16.7 ms, no stall of the main thread over 16.7 ms, memory "
                "<= 80 MB: %s\n",
                met ? "met" : "MISSED");
    return met;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (QCoreApplication::arguments().value(1) == QLatin1String("serve"))
        return servePhotos();
    Pairs::printLoad();
    const QByteArray only = qgetenv("SPW_BENCH_SCROLL");
    bool met = true;
    // The feed first, so that its memory is that of a process that has shown nothing else.
    if (only.isEmpty() || only == "feed")
        met = feedBenchmark() && met;
    if (only.isEmpty() || only == "grid")
        met = gridBenchmark() && met;
    Pairs::printLoad();
    return met ? 0 : 1;
}
