// The director's class page from the tap on a class to its data on screen, with small pictures
// and with pictures of every kind a server may give (two huge JPEGs, one of them over the pixels
// a picture may have, a tall PNG, a missing picture, an HTML page answered with 200): a page's
// replies must never wait behind its pictures' transfers or decoding.
//
// The app's screens in this process, as the screen tests drive them: a director logged in, the
// director's home with its class cards, a finger's tap on the first card, then the back button
// and the card again. The server is the tests' loopback FixtureServer (on a thread of its own);
// the class has 80 children, each with a picture address of its own. Time zero is the tap; the
// figure is the end of the first painted pass of the window (its paint events delivered) in
// which the class page shows the class (the header with its figures, the grid of 80) and no
// spinner. Each round makes seven visits: the first; three returning ones, each after the
// pictures of the visit before had finished (so that it meets what the app kept: pictures in
// memory, those that gave none for good remembered); and three returning at once, the back button
// tapped the moment the data showed and the card as soon as the home was back, while the last
// visit's pictures were still on their way or being decoded.
//
// Rounds of the two sets are interleaved (small, huge, huge, small, …), each round a fresh data
// folder and fresh picture addresses, so that each round's first visit is a first visit.
#include "ClassPageScene.h"
#include "Pairs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "school/SPWClassInfoViewController.h"
#include "school/SPWDirectorViewController.h"
#include "support/Finger.h"
#include "support/FixtureServer.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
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

constexpr int Children = 80;
constexpr int WaitMs = 120000;

QImage photo(int width, int height) {
    return ClassPageScene::photo(width, height, QColor(240, 200, 120), 54);
}

struct PictureSet {
    const char* name;
    // The reply for child `child`'s picture.
    std::function<FixtureReply(int child)> reply;
};

PictureSet smallSet() {
    const QByteArray small = encoded(photo(160, 160), "JPG", 80);
    std::printf("small: a 160x160 JPEG of %lld bytes for every child\n", qint64(small.size()));
    return {"small", [small](int) { return pictureReply(small, "image/jpeg"); }};
}

PictureSet hugeSet() {
    const QByteArray wide = encoded(photo(7000, 5000), "JPG", 80);
    const QByteArray large = encoded(photo(6000, 4000), "JPG", 80);
    const QByteArray tall = encoded(photo(2000, 9000), "PNG");
    const QByteArray html = "<!DOCTYPE html><html><head><title>Welcome</title></head><body>" +
                            QByteArray(2000, 'x') + "</body></html>";
    std::printf("huge: by child, in turn, a 7000x5000 JPEG (%.1f MB), a 6000x4000 JPEG (%.1f "
                "MB), a 2000x9000 PNG (%.1f MB), a 404, an HTML page with 200\n",
                wide.size() / 1e6, large.size() / 1e6, tall.size() / 1e6);
    return {"huge", [=](int child) {
                switch (child % 5) {
                case 0:
                    return pictureReply(wide, "image/jpeg");
                case 1:
                    return pictureReply(large, "image/jpeg");
                case 2:
                    return pictureReply(tall, "image/png");
                case 3:
                    return pictureReply("{\"error\":\"not found\"}", "application/json", 404);
                default:
                    return pictureReply(html, "text/html");
                }
            }};
}

QJsonArray leavesJson() {
    QJsonArray list;
    for (int i = 0; i < 3; ++i)
        list.append(QJsonObject{{"id", QString::number(500 + i)},
                                {"childName", QStringLiteral("孩子%1").arg(i * 9)},
                                {"type", "1"}});
    return list;
}

constexpr int Visits = 7;
// Visits before this one are followed by a wait for their pictures.
constexpr int FirstAtOnce = 4;

// One round: a fresh world, the home, then the visits of the first class; the times to data in
// milliseconds, or an empty list when a step failed. `pictureRequests` counts the pictures asked
// for, `refusedAgain` those of the address refused by its pixels after its first visit.
QList<double> round(const PictureSet& set, int number, int* pictureRequests, int* refusedAgain) {
    auto fixture = ScreenTestFixture::withDelegate();
    FixtureServer& server = fixture->server();
    ImageLoader::shared()->clearMemoryCache();
    const QString prefix = QStringLiteral("r%1/%2/").arg(number).arg(QString::fromUtf8(set.name));
    const auto pictureReply = set.reply;
    server.setResponder(
        [prefix, pictureReply](const RecordedRequest& request) -> std::optional<FixtureReply> {
            const QString path = request.path.mid(1);
            if (!path.startsWith(prefix))
                return std::nullopt;
            return pictureReply(path.mid(prefix.size()).toInt());
        });
    auto* home =
        ClassPageScene::showDirectorHome(server, Children, server.baseUrl() + prefix, leavesJson());

    QList<double> times;
    int afterFirst = 0;
    for (int visit = 0; visit < Visits; ++visit) {
        const bool settle = visit < FirstAtOnce;
        const bool homeReady = waitUntil([home, settle] {
            return navigation() && navigation()->topViewController() == home &&
                   home->table()->tableHeaderView() && home->table()->cellForRow(IndexPath{0, 0}) &&
                   (!settle || (!ScreenCheck::progressShowing() &&
                                ImageLoader::shared()->pendingCount() == 0));
        });
        if (!homeReady) {
            std::fprintf(stderr, "%s round %d: the home did not settle\n", set.name, number);
            return {};
        }
        const auto pageShows = [] {
            auto* page = qobject_cast<SPWClassInfoViewController*>(
                navigation() ? navigation()->topViewController() : nullptr);
            return page && page->header() && page->collectionView()->numberOfItems(0) == Children &&
                   !ScreenCheck::progressShowing();
        };
        // The figure: the end of the first painted pass that shows the page.
        QEventLoop loop;
        double shownMs = -1;
        watch()->window = Application::shared()->window();
        watch()->passEnded = [&](double ms) {
            if (shownMs < 0 && pageShows()) {
                shownMs = ms;
                loop.quit();
            }
        };
        watch()->clock.start();
        const bool tapped = Finger::tap(home->table()->cellForRow(IndexPath{0, 0}));
        if (tapped && shownMs < 0) {
            QTimer::singleShot(WaitMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        watch()->passEnded = nullptr;
        watch()->window = nullptr;
        if (!tapped)
            return {};
        if (shownMs < 0) {
            std::fprintf(stderr, "%s round %d visit %d: no data within %d ms\n", set.name, number,
                         visit + 1, WaitMs);
            return {};
        }
        times.append(shownMs);
        // The pictures of a visit before a settled one finish before the way back, so that the
        // next visit meets what the app kept of them.
        if (visit + 1 < FirstAtOnce &&
            !waitUntil([] { return ImageLoader::shared()->pendingCount() == 0; }))
            return {};
        if (visit == 0)
            afterFirst =
                server.requestsTo(QStringLiteral("/") + prefix + QStringLiteral("0")).size();
        if (!Finger::tap(navigation()->navigationBar()->backButton()))
            return {};
    }
    // The last visit's pictures end before the world goes.
    waitUntil([] { return ImageLoader::shared()->pendingCount() == 0; });
    int asked = 0;
    for (const RecordedRequest& request : server.requests())
        asked += request.path.startsWith(QStringLiteral("/") + prefix) ? 1 : 0;
    *pictureRequests = asked;
    *refusedAgain =
        server.requestsTo(QStringLiteral("/") + prefix + QStringLiteral("0")).size() - afterFirst;
    return times;
}

void printFigure(const char* what, const Pairs::Figure& figure) {
    std::printf("  %-28s median %9.1f ms  [min %9.1f, max %9.1f]  (%zu)\n", what, figure.median(),
                figure.min(), figure.max(), figure.values.size());
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    PassWatch app(argc, argv);
    const int rounds = qEnvironmentVariableIsSet("SPW_BENCH_PAIRS")
                           ? qEnvironmentVariableIntValue("SPW_BENCH_PAIRS")
                           : 5;
    Pairs::printLoad();
    const PictureSet small = smallSet();
    const PictureSet huge = hugeSet();
    std::fflush(stdout);

    // The three kinds of visit, each per set: every visit's time, and per round the median of its
    // visits of that kind (paired with the other set's round for the ratio).
    struct Kind {
        const char* name;
        int from, to; // visits [from, to) of a round
        Pairs::Figure times[2], byRound[2];
    };
    Kind kinds[] = {{"first visit", 0, 1, {}, {}},
                    {"returning, pictures finished", 1, FirstAtOnce, {}, {}},
                    {"returning at once", FirstAtOnce, Visits, {}, {}}};
    bool failed = false;
    for (int pair = 0; pair < rounds && !failed; ++pair) {
        for (int turn = 0; turn < 2 && !failed; ++turn) {
            const int which = (pair % 2 == 0) == (turn == 0) ? 0 : 1;
            const PictureSet& set = which == 0 ? small : huge;
            int asked = 0;
            int refusedAgain = 0;
            const QList<double> visitTimes = round(set, pair, &asked, &refusedAgain);
            if (visitTimes.size() != Visits) {
                failed = true;
                break;
            }
            std::printf("round %d, %-5s:", pair + 1, set.name);
            for (double ms : visitTimes)
                std::printf(" %7.1f", ms);
            std::printf(" ms; %d pictures asked for, child 0's again after its first visit: %d\n",
                        asked, refusedAgain);
            std::fflush(stdout);
            for (Kind& kind : kinds) {
                Pairs::Figure inRound;
                for (int v = kind.from; v < kind.to; ++v) {
                    kind.times[which].values.push_back(visitTimes[v]);
                    inRound.values.push_back(visitTimes[v]);
                }
                kind.byRound[which].values.push_back(inRound.median());
            }
        }
    }
    if (failed) {
        std::printf("a visit did not reach its data: MISSED\n");
        return 1;
    }

    // The huge set's figure may be at most Factor times the small set's, or SlackMs above it:
    // the small set's figures are a few milliseconds to a few tens, where one wait for a core on
    // a loaded machine is as long, so a ratio of them alone says little. SlackMs is three frames,
    // against the 10 s a page that waited behind its pictures took.
    constexpr double Factor = 1.5;
    constexpr double SlackMs = 50;
    bool met = true;
    std::printf("time from the tap on the class to its data on screen, %d children, %d rounds\n",
                Children, rounds);
    for (const Kind& kind : kinds) {
        Pairs::Figure ratio;
        for (size_t i = 0; i < kind.byRound[0].values.size(); ++i)
            ratio.values.push_back(kind.byRound[1].values[i] / kind.byRound[0].values[i]);
        const double small = kind.times[0].median();
        const double huge = kind.times[1].median();
        const bool ok = huge <= std::max(Factor * small, small + SlackMs);
        std::printf("%s\n", kind.name);
        printFigure("small pictures", kind.times[0]);
        printFigure("huge pictures", kind.times[1]);
        std::printf("  huge / small, by round        median %7.2f  [min %7.2f, max %7.2f]\n",
                    ratio.median(), ratio.min(), ratio.max());
        std::printf("  target: huge <= max(%.1f x small, small + %.0f ms) = %.1f ms: %s\n", Factor,
                    SlackMs, std::max(Factor * small, small + SlackMs), ok ? "met" : "MISSED");
        met = met && ok;
    }
    Pairs::printLoad();
    std::fflush(stdout);
    return met ? 0 : 1;
}
