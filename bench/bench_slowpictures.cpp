// No picture holds the others back: how long a small picture waits, from its asking (and from
// its arrival) to the end of the painted pass that shows it, while large or hostile pictures are
// fetched and decoded beside it.
//
// Two scenes, in this process, each a few rounds with fresh pictures and a fresh disk cache:
//
// 1. Rows of large or hostile pictures, then twenty ordinary ones. Views on a window of the
//    phone's size ask one server for a row's pictures and right after another server for twenty
//    ordinary pictures (160 x 160 JPEGs of a photo's detail). The rows: (a) eight runaway PNGs of
//    4800 x 4800 pixels at 16 bits a channel whose pixel data runs 3.5 GB of zeros past their
//    rows, (b) eight progressive 4800 x 4800 JPEGs whose scans run on to 4 MB, (c) sixteen
//    legitimate 4096 x 6144 PNGs of 16 bits a channel, (d) twenty progressive 1024 x 1024 JPEGs
//    whose scans run on to 4 MB, (e) sixteen progressive 12-megapixel photos. Each ordinary
//    picture is drawn at the end of the first painted pass of the window in which its view shows
//    it; its arrival is the moment its server answered it. Target: every one drawn within 1 s of
//    its asking, beside each row. SPW_BENCH_ROWS picks rows by their letters.
// 2. The director's class page with huge pictures, as a person reaches it (the director's home,
//    a finger's tap on the first class card; the app's screens as the screen tests drive them).
//    Of its 80 children every other one has a small 160 x 160 JPEG, the others in turn a
//    7000 x 5000 JPEG (over the pixels a picture may have), a 6000 x 4000 JPEG and a 2000 x 9000
//    PNG at 16 bits a channel. Target: every small picture on view (its middle shows on the
//    window) drawn within 300 ms of its arrival.
//
// With SPW_BENCH_INSTRUCTIONS naming a folder it counts instead, under valgrind's callgrind
// (Instructions.h), the instructions of one decoding of each runaway PNG (16 and 8 bits a
// channel, and an icon around the first) beside the same picture whose data ends with its rows:
// a figure the machine's load does not change.
#include "ClassPageScene.h"
#include "Instructions.h"
#include "Pairs.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "school/SPWClassInfoViewController.h"
#include "school/SPWDirectorViewController.h"
#include "support/Finger.h"
#include "support/FixtureServer.h"
#include "support/HostilePictures.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWChildAvatarView.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

using ClassPageScene::classJson;
using ClassPageScene::encoded;
using ClassPageScene::navigation;
using ClassPageScene::PassWatch;
using ClassPageScene::pictureReply;
using ClassPageScene::schoolJson;
using ClassPageScene::waitUntil;
using ClassPageScene::watch;

constexpr qint64 Gigabytes = 1024 * 1024 * 1024;
const QSize Huge(4800, 4800);

// Each picture of its own colour and noise.
QImage photo(int width, int height, int seed) {
    return ClassPageScene::photo(width, height, QColor::fromHsv(seed * 37 % 360, 120, 240),
                                 quint32(seed));
}

// When each picture's server answered it, by path, on the benchmark's clock: the responder runs
// on the server's thread as the request comes and the reply goes at once.
class Arrivals {
public:
    explicit Arrivals(const QElapsedTimer& clock)
        : m_clock(clock) {}
    void note(const QString& path) {
        QMutexLocker lock(&m_mutex);
        if (!m_at.contains(path))
            m_at.insert(path, m_clock.nsecsElapsed() / 1e6);
    }
    std::optional<double> at(const QString& path) const {
        QMutexLocker lock(&m_mutex);
        const auto it = m_at.constFind(path);
        return it == m_at.cend() ? std::nullopt : std::optional<double>(*it);
    }

private:
    const QElapsedTimer& m_clock;
    mutable QMutex m_mutex;
    QHash<QString, double> m_at;
};

// Whether the view's middle shows on the window: a tile at the grid's edge may keep a sliver
// inside its parents that the window never paints.
bool onView(QWidget* view, QWidget* window) {
    return view->isVisible() && window->childAt(view->mapTo(window, view->rect().center())) == view;
}

// A small picture's way: when its server answered, when it was drawn.
struct Way {
    double arrived = -1;
    double drawn = -1;
    double waited() const { return drawn - arrived; }
};

void printFigure(const char* what, const Pairs::Figure& figure) {
    std::printf("  %-44s median %8.1f ms  [min %8.1f, max %8.1f]  (%zu)\n", what, figure.median(),
                figure.min(), figure.max(), figure.values.size());
}

// --- 1. Rows of hostile or large pictures, then twenty ordinary ones ---------------------------

constexpr int Ordinary = 20;

// A row: `count` pictures of the same bytes at addresses of their own, asked before the twenty.
struct Row {
    char letter;
    QString name;
    int count;
    QByteArray body;
};

// A progressive JPEG, as a camera app or a web service may send a photo.
QByteArray progressiveJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// A legitimate PNG of 4096 x 6144 pixels at 16 bits a channel, 25 megapixels, at the budget: a
// gradient across, and rows of noise down its middle that bring it to some 3.4 MB.
QByteArray deepPng() {
    QImage deep(4096, 6144, QImage::Format_RGBX64);
    {
        QPainter painter(&deep);
        QLinearGradient gradient(0, 0, deep.width(), 0);
        gradient.setColorAt(0, QColor(240, 200, 120));
        gradient.setColorAt(1, QColor(40, 90, 160));
        painter.fillRect(deep.rect(), gradient);
    }
    QRandomGenerator noise(11);
    const int rows = 3'400'000 / (deep.width() * 6);
    for (int y = 0; y < rows; ++y)
        noise.fillRange(reinterpret_cast<quint32*>(deep.scanLine(3000 + y)),
                        deep.bytesPerLine() / 4);
    return encoded(deep, "PNG");
}

QList<Row> rows() {
    constexpr qint64 FourMegabytes = 4'000'000; // under the reply cap of 4 MiB
    QList<Row> all{
        {'a',
         QStringLiteral("eight runaway PNGs (4800 x 4800, 16 bits a channel, 3.5 GB of zeros "
                        "past their rows)"),
         8, runawayPng(Huge, 16, 7 * Gigabytes / 2)},
        {'b', QStringLiteral("eight progressive 4800 x 4800 JPEGs whose scans run on"), 8,
         endlessScansJpeg(Huge, FourMegabytes)},
        {'c', QStringLiteral("sixteen legitimate 4096 x 6144 PNGs of 16 bits a channel"), 16, {}},
        {'d', QStringLiteral("twenty progressive 1024 x 1024 JPEGs whose scans run on"), 20,
         endlessScansJpeg(QSize(1024, 1024), FourMegabytes)},
        {'e', QStringLiteral("sixteen progressive 12-megapixel photos (4000 x 3000)"), 16, {}},
    };
    const QByteArray only = qgetenv("SPW_BENCH_ROWS"); // letters, e.g. "ad"; all when unset
    QList<Row> chosen;
    for (Row& row : all) {
        if (!only.isEmpty() && !only.contains(row.letter))
            continue;
        if (row.letter == 'c')
            row.body = deepPng();
        else if (row.letter == 'e')
            row.body = progressiveJpeg(photo(4000, 3000, 9));
        chosen.append(row);
    }
    return chosen;
}

struct RowRound {
    QList<Way> ordinary;
    QList<double> askedToDrawn;
    // Of the row's pictures, how many had landed or been refused when the last ordinary one was
    // drawn.
    int rowSettled = 0;
};

std::optional<RowRound> rowRound(const Row& row, int number, const QList<QByteArray>& pictures) {
    FixtureServer hostile;
    FixtureServer ordinary;
    QElapsedTimer& clock = watch()->clock;
    Arrivals arrivals(clock);
    const QString prefix = QStringLiteral("/%1%2/").arg(row.letter).arg(number);
    const QByteArray body = row.body;
    const QByteArray type = body.startsWith("\x89PNG") ? "image/png" : "image/jpeg";
    hostile.setResponder([prefix, body, type](const RecordedRequest& request) {
        return request.path.startsWith(prefix)
                   ? std::optional<FixtureReply>(pictureReply(body, type))
                   : std::nullopt;
    });
    ordinary.setResponder([prefix, pictures, &arrivals](
                              const RecordedRequest& request) -> std::optional<FixtureReply> {
        if (!request.path.startsWith(prefix))
            return std::nullopt;
        arrivals.note(request.path);
        return pictureReply(pictures.value(request.path.mid(prefix.size()).toInt()), "image/jpeg");
    });

    QTemporaryDir cache;
    auto loader = std::make_unique<ImageLoader>();
    loader->setDiskCacheDirectory(cache.path());
    QWidget window;
    window.resize(375, 667);
    QList<ImageView*> views;
    for (int i = 0; i < row.count + Ordinary; ++i) {
        auto* view = new ImageView(&window);
        view->setImageLoader(loader.get());
        view->setContentMode(ImageView::ContentMode::AspectFill);
        view->setGeometry(10 + (i % 5) * 72, 20 + (i / 5) * 72, 64, 64);
        views.append(view);
    }
    window.show();
    if (!waitUntil([&window] { return window.isVisible(); }))
        return std::nullopt;

    RowRound round;
    round.ordinary.resize(Ordinary);
    round.askedToDrawn.resize(Ordinary);
    const auto url = [prefix](const FixtureServer& server, int i) {
        return QUrl(server.baseUrl() + prefix.mid(1) + QString::number(i));
    };
    int drawn = 0;
    watch()->window = &window;
    watch()->passEnded = [&](double ms) {
        for (int i = 0; i < Ordinary; ++i) {
            Way& way = round.ordinary[i];
            ImageView* view = views[row.count + i];
            if (way.drawn >= 0 || view->isLoading() || view->image().isNull())
                continue;
            way.drawn = ms;
            ++drawn;
        }
    };
    clock.start();
    int settled = 0;
    for (int i = 0; i < row.count; ++i)
        views[i]->setImageUrl(
            url(hostile, i), Image(),
            [&settled](const Image&, const OptionalError&, const QUrl&) { ++settled; });
    const double asked = clock.nsecsElapsed() / 1e6;
    for (int i = 0; i < Ordinary; ++i)
        views[row.count + i]->setImageUrl(url(ordinary, i));
    const bool done = waitUntil([&] { return drawn == Ordinary; });
    round.rowSettled = settled;
    watch()->passEnded = nullptr;
    watch()->window = nullptr;
    if (!done) {
        std::fprintf(stderr, "row %c, round %d: %d of %d ordinary pictures drawn\n", row.letter,
                     number, drawn, Ordinary);
        return std::nullopt;
    }
    for (int i = 0; i < Ordinary; ++i) {
        Way& way = round.ordinary[i];
        way.arrived = arrivals.at(prefix + QString::number(i)).value_or(way.drawn);
        round.askedToDrawn[i] = way.drawn - asked;
    }
    // The row's pictures still under way are dropped with the loader (one decoding at most is
    // waited for) and the window.
    return round;
}

bool rowScene(int rounds) {
    QList<QByteArray> pictures;
    for (int i = 0; i < Ordinary; ++i)
        pictures.append(encoded(photo(160, 160, i + 1), "JPG", 80));
    constexpr double TargetMs = 1000;
    bool allMet = true;
    for (const Row& row : rows()) {
        std::printf("1%c. %s (%.2f MB each), then twenty 160 x 160 JPEGs (%.1f KB each) from "
                    "another server\n",
                    row.letter, qPrintable(row.name), row.body.size() / 1e6,
                    pictures.first().size() / 1e3);
        Pairs::Figure waited, fromAsking;
        for (int r = 0; r < rounds; ++r) {
            const std::optional<RowRound> round = rowRound(row, r, pictures);
            if (!round)
                return false;
            double worst = 0;
            for (int i = 0; i < Ordinary; ++i) {
                waited.values.push_back(round->ordinary[i].waited());
                fromAsking.values.push_back(round->askedToDrawn[i]);
                worst = std::max(worst, round->askedToDrawn[i]);
            }
            std::printf("round %d: the slowest ordinary picture drawn %.1f ms after its asking; "
                        "%d of the row's %d settled by then\n",
                        r + 1, worst, round->rowSettled, row.count);
            std::fflush(stdout);
        }
        printFigure("ordinary, asking to drawn", fromAsking);
        printFigure("ordinary, arrival to drawn", waited);
        const bool met = fromAsking.max() <= TargetMs;
        std::printf("  target: every ordinary picture drawn within %.0f ms of its asking: %s\n",
                    TargetMs, met ? "met" : "MISSED");
        std::fflush(stdout);
        allMet = allMet && met;
    }
    return allMet;
}

// --- 2. The class page with huge pictures -----------------------------------------------------

constexpr int Children = 80;

// Every other child a small picture, the others in turn one of the three huge ones.
bool isSmall(int child) {
    return child % 2 == 1;
}

struct HugeSet {
    QByteArray wide, large, tall;
    QList<QByteArray> small;
};

HugeSet hugeSet() {
    HugeSet set;
    set.wide = encoded(photo(7000, 5000, 1), "JPG", 80);
    set.large = encoded(photo(6000, 4000, 2), "JPG", 80);
    // 16 bits a channel: a gradient down its length, which compresses as a photo would not.
    QImage deep(2000, 9000, QImage::Format_RGBX64);
    {
        QPainter painter(&deep);
        QLinearGradient gradient(0, 0, 400, 9000);
        gradient.setColorAt(0, QColor(240, 200, 120));
        gradient.setColorAt(1, QColor(40, 90, 160));
        painter.fillRect(deep.rect(), gradient);
    }
    set.tall = encoded(deep, "PNG");
    for (int i = 0; i < Children; ++i)
        set.small.append(isSmall(i) ? encoded(photo(160, 160, i), "JPG", 80) : QByteArray());
    std::printf("2. the class page of %d children, every other one a 160 x 160 JPEG (%.1f KB), the "
                "others in turn a 7000 x 5000 JPEG (%.1f MB), a 6000 x 4000 JPEG (%.1f MB) and a "
                "2000 x 9000 PNG of 16 bits a channel (%.1f MB)\n",
                Children, set.small[1].size() / 1e3, set.wide.size() / 1e6, set.large.size() / 1e6,
                set.tall.size() / 1e6);
    return set;
}

// One round: a fresh world, the home, a tap on the first class, then every small picture on view
// drawn and the loader idle. The ways of the small pictures on view.
std::optional<QList<Way>> classPageRound(const HugeSet& set, int number) {
    auto fixture = ScreenTestFixture::withDelegate();
    FixtureServer& server = fixture->server();
    ImageLoader::shared()->clearMemoryCache();
    QElapsedTimer& clock = watch()->clock;
    clock.start();
    Arrivals arrivals(clock);
    const QString prefix = QStringLiteral("p%1/").arg(number);
    server.setResponder(
        [prefix, &set, &arrivals](const RecordedRequest& request) -> std::optional<FixtureReply> {
            const QString path = request.path.mid(1);
            if (!path.startsWith(prefix))
                return std::nullopt;
            const int child = path.mid(prefix.size()).toInt();
            if (isSmall(child)) {
                arrivals.note(path);
                return pictureReply(set.small.value(child), "image/jpeg");
            }
            switch (child / 2 % 3) {
            case 0:
                return pictureReply(set.wide, "image/jpeg");
            case 1:
                return pictureReply(set.large, "image/jpeg");
            default:
                return pictureReply(set.tall, "image/png");
            }
        });
    auto* home =
        ClassPageScene::showDirectorHome(server, Children, server.baseUrl() + prefix, QJsonArray());
    if (!waitUntil([home] {
            return navigation() && navigation()->topViewController() == home &&
                   home->table()->tableHeaderView() && home->table()->cellForRow(IndexPath{0, 0}) &&
                   !ScreenCheck::progressShowing() && ImageLoader::shared()->pendingCount() == 0;
        }))
        return std::nullopt;

    // The small pictures' tiles on view, by path, and when each was first drawn.
    QHash<QString, Way> ways;
    QWidget* window = Application::shared()->window();
    const auto page = [] {
        return qobject_cast<SPWClassInfoViewController*>(
            navigation() ? navigation()->topViewController() : nullptr);
    };
    watch()->window = window;
    watch()->passEnded = [&](double ms) {
        SPWClassInfoViewController* shown = page();
        if (!shown)
            return;
        for (SPWChildAvatarView* tile :
             shown->collectionView()->findChildren<SPWChildAvatarView*>()) {
            const QString path = tile->avatar()->imageUrl().path().mid(1);
            if (!path.startsWith(prefix) || !isSmall(path.mid(prefix.size()).toInt()) ||
                !onView(tile->avatar(), window))
                continue;
            Way& way = ways[path];
            if (way.drawn < 0 && !tile->avatar()->isLoading())
                way.drawn = ms;
        }
    };
    if (!Finger::tap(home->table()->cellForRow(IndexPath{0, 0})))
        return std::nullopt;
    const bool settled = waitUntil([&] {
        SPWClassInfoViewController* shown = page();
        if (!shown || !shown->collectionView() || ImageLoader::shared()->pendingCount() > 0 ||
            ways.isEmpty())
            return false;
        for (const Way& way : std::as_const(ways))
            if (way.drawn < 0)
                return false;
        return true;
    });
    watch()->passEnded = nullptr;
    watch()->window = nullptr;
    if (!settled) {
        int drawn = 0;
        for (const Way& way : std::as_const(ways))
            drawn += way.drawn >= 0 ? 1 : 0;
        std::fprintf(stderr,
                     "class page round %d: %d of %lld small pictures on view drawn, %d pictures "
                     "still on their way, the page %s\n",
                     number, drawn, qint64(ways.size()), ImageLoader::shared()->pendingCount(),
                     page() ? "shown" : "not shown");
        return std::nullopt;
    }
    QList<Way> result;
    for (auto it = ways.begin(); it != ways.end(); ++it) {
        it->arrived = arrivals.at(it.key()).value_or(it->drawn);
        result.append(*it);
    }
    // The world goes with the fixture; nothing of this round's is left to land.
    return result;
}

bool classPageScene(int rounds) {
    const HugeSet set = hugeSet();
    Pairs::Figure waited, worstByRound;
    for (int r = 0; r < rounds; ++r) {
        const std::optional<QList<Way>> ways = classPageRound(set, r);
        if (!ways)
            return false;
        double worst = 0;
        for (const Way& way : *ways) {
            waited.values.push_back(way.waited());
            worst = std::max(worst, way.waited());
        }
        worstByRound.values.push_back(worst);
        std::printf("round %d: %lld small pictures on view, the slowest drawn %.1f ms after its "
                    "arrival\n",
                    r + 1, qint64(ways->size()), worst);
        std::fflush(stdout);
    }
    printFigure("small picture, arrival to drawn", waited);
    printFigure("the slowest of a round", worstByRound);
    constexpr double TargetMs = 300;
    const bool met = waited.max() <= TargetMs;
    std::printf("  target: every small picture on view drawn within %.0f ms of its arrival: %s\n",
                TargetMs, met ? "met" : "MISSED");
    return met;
}

// --- Instructions -----------------------------------------------------------------------------

struct DecodeCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

const QList<DecodeCase>& decodeCases() {
    static const QList<DecodeCase> cases{
        {"runaway16", [] { return runawayPng(Huge, 16, 7 * Gigabytes / 2); }},
        {"rows16", [] { return runawayPng(Huge, 16, 0); }},
        {"runaway8", [] { return runawayPng(Huge, 8, 7 * Gigabytes / 2); }},
        {"rows8", [] { return runawayPng(Huge, 8, 0); }},
        {"icon16", [] { return iconAround(runawayPng(Huge, 16, 7 * Gigabytes / 2)); }},
        {"scans1024", [] { return endlessScansJpeg(QSize(1024, 1024), 4'000'000); }},
    };
    return cases;
}

// In a child: decodes one case's picture once, unbounded in time (callgrind runs some fifty
// times slower), and prints what came of it.
int decodeChild(const QString& name) {
    for (const DecodeCase& c : decodeCases()) {
        if (name != QLatin1String(c.name))
            continue;
        const QByteArray bytes = c.bytes();
        Image::Decoding decoding;
        decoding.longest = std::chrono::hours(24);
        const Image image = Image::fromData(bytes, decoding);
        std::printf("%d %d\n", image.pixelSize().width(), image.pixelSize().height());
        return 0;
    }
    return 2;
}

bool instructionCounts() {
    std::printf("instructions of one decoding (callgrind, every thread, the whole child: Qt's "
                "start and making the picture's bytes included)\n");
    for (const DecodeCase& c : decodeCases()) {
        const QString out = Instructions::outFile(QString::fromLatin1(c.name));
        QProcess child;
        const QStringList command = Instructions::command(QCoreApplication::applicationFilePath(),
                                                          {QStringLiteral("decode"), c.name}, out);
        child.start(command.first(), command.mid(1));
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return false;
        const QByteArray decoded = child.readAllStandardOutput().trimmed();
        std::printf("  %-10s %10.1f M instructions, decoded %s\n", c.name,
                    Instructions::millions(out),
                    decoded == "0 0" ? "to nothing (refused)" : decoded.constData());
        std::fflush(stdout);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    PassWatch app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "decode")
        return decodeChild(QString::fromUtf8(argv[2]));
    if (Instructions::counting())
        return instructionCounts() ? 0 : 1;
    const int rounds = qEnvironmentVariableIsSet("SPW_BENCH_PAIRS")
                           ? qEnvironmentVariableIntValue("SPW_BENCH_PAIRS")
                           : 5;
    const QByteArray only = qgetenv("SPW_BENCH_SCENE"); // "rows" or "classpage"
    Pairs::printLoad();
    bool met = true;
    if (only.isEmpty() || only == "rows")
        met = rowScene(rounds) && met;
    if (only.isEmpty() || only == "classpage")
        met = classPageScene(rounds) && met;
    Pairs::printLoad();
    std::fflush(stdout);
    return met ? 0 : 1;
}
