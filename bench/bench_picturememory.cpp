// The resident peak of each home and of the director's class page when every picture the server
// gives is huge (4800 × 4800: a one-colour JPEG of some 135 KB, or a GIF of a few dozen bytes
// whose logical screen is that size) against the same screens with 120-pixel pictures: the app
// keeps a picture at the pixels its view shows, so a screen of huge pictures must cost about
// what one of small pictures does.
//
// Each screen is shown by a child process of its own, started as the installed app starts for a
// returning user (a saved user in a fresh data folder), so that its peak (VmHWM) is the
// screen's alone: the parent's, the teacher's and the director's home, and the director's class
// page reached by a finger's tap on the first class card. The child reports its peak once
// every picture on view has come, the loader has nothing left to fetch and nothing has loaded
// for half a second. Its server is a loopback front (FixtureServer, in the parent process)
// that passes every endpoint request on to the sandbox's demo school and answers every picture
// with the set's picture; for the class page it copies the class's children out to 80, each
// with a picture address of its own.
#include "DemoSchool.h"
#include "Pairs.h"
#include "PicturesOnView.h"
#include "ReturningUser.h"
#include "SandboxServer.h"
#include "app/AppDelegate.h"
#include "family/SPWParentHomeHeadCell.h"
#include "family/SPWParentHomeViewController.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/QtKeychainStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "school/SPWClassInfoViewController.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/Finger.h"
#include "support/FixtureServer.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

constexpr int ClassChildren = 80;

struct Case {
    const char* name;
    int identity;
    bool classPage;
};
const Case Cases[] = {{"parent home", 2, false},
                      {"teacher home", 1, false},
                      {"director home", 0, false},
                      {"class page, 80 children", 0, true}};

// ---- the child: one screen, then its peak --------------------------------------------------

// The kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS").
double statusKilobytes(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble();
    return -1;
}

// Whether the screen on top has its rows: the teacher's grid of children, the director's
// classes, the parent's rows with the child's day.
bool homeShows(ViewController* first) {
    if (auto* teacher = qobject_cast<SPWTeacherHomeViewController*>(first))
        return teacher->numberOfItems(nullptr, 0) > 0;
    if (auto* director = qobject_cast<SPWDirectorViewController*>(first))
        return director->numberOfRows(nullptr, 0) > 0 &&
               director->table()->cellForRow(IndexPath{0, 0});
    if (auto* parent = qobject_cast<SPWParentHomeViewController*>(first))
        return parent->numberOfRows(nullptr, 0) >= 4 && !parent->liveRecordList().isEmpty() &&
               !parent->growRecordList().isEmpty();
    return false;
}

// Every picture on view has come (or failed), and the parent home's blur has landed.
bool picturesIn(QWidget* window) {
    if (!PicturesOnView::loaded(window))
        return false;
    for (const SPWParentHomeHeadCell* cell : window->findChildren<SPWParentHomeHeadCell*>())
        if (!cell->headImageView()->imageUrl().isEmpty() && cell->gaussianImage().isNull() &&
            !cell->headImageView()->isLoading())
            return false;
    return ImageLoader::shared()->pendingCount() == 0;
}

int showScreen(int argc, char* argv[], bool classPage) {
    QApplication app(argc, argv);
    Keychain::chooseStore(&QtKeychainStore::ifAnswering);
    AppDelegate::Services services;
    services.storeLookup = [](const QUrl&, std::function<void(const QByteArray&)>) {};
    AppDelegate::setServices(services);
    int status = 3;
    {
        AppDelegate delegate;
        delegate.didFinishLaunching();
        bool tapped = false;
        int quiet = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            auto* navigation =
                qobject_cast<NavigationController*>(Application::shared()->rootViewController());
            QWidget* window = Application::shared()->window();
            ViewController* first = navigation ? navigation->viewControllers().value(0) : nullptr;
            if (!window || !first || !homeShows(first)) {
                quiet = 0;
                return;
            }
            if (classPage) {
                auto* home = qobject_cast<SPWDirectorViewController*>(first);
                if (!home)
                    return;
                if (!tapped) {
                    tapped = Finger::tap(home->table()->cellForRow(IndexPath{0, 0}));
                    quiet = 0;
                    return;
                }
                auto* page =
                    qobject_cast<SPWClassInfoViewController*>(navigation->topViewController());
                if (!page || !page->header() ||
                    page->collectionView()->numberOfItems(0) != ClassChildren) {
                    quiet = 0;
                    return;
                }
            }
            if (!picturesIn(window)) {
                quiet = 0;
                return;
            }
            // Half a second with nothing loading: what the pictures left behind has landed.
            if (++quiet < 10)
                return;
            std::printf("%.0f %.0f\n", statusKilobytes("VmHWM"), statusKilobytes("VmRSS"));
            std::fflush(stdout);
            status = 0;
            app.quit();
        });
        poll.start(50);
        QTimer::singleShot(180000, &app, &QCoreApplication::quit);
        app.exec();
    }
    Keychain::setSecretStore(nullptr);
    return status;
}

// ---- the parent: the pictures, the front, the children ------------------------------------

struct PictureSet {
    const char* name;
    QByteArray body;
    QByteArray type;
};

QByteArray jpeg(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(90, 160, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Huffman tables of its own, as an optimising encoder writes a photo's.
    QImageWriter writer(&buffer, "jpeg");
    writer.setOptimizedWrite(true);
    writer.write(image);
    return bytes;
}

// A GIF whose logical screen is side × side around a frame of one pixel.
QByteArray gif(int side) {
    QByteArray bytes("GIF89a");
    const auto word = [&bytes](int value) {
        bytes.append(char(value & 0xff));
        bytes.append(char((value >> 8) & 0xff));
    };
    word(side);
    word(side);
    bytes.append("\x80\x00\x00", 3);             // a colour table of two, background 0
    bytes.append("\x00\x00\x00\xff\xff\xff", 6); // black, white
    bytes.append(',');
    word(0);
    word(0);
    word(1);
    word(1);
    bytes.append('\0');
    bytes.append("\x02\x02\x44\x01\x00", 5); // code size 2; clear, 0, end; no more blocks
    bytes.append(';');
    return bytes;
}

// The size a picture says it has: a GIF's logical screen, which Qt's reader does not report.
QSize pictureSize(const QByteArray& body) {
    if (body.startsWith("GIF"))
        return QSize(quint8(body[6]) | quint8(body[7]) << 8, quint8(body[8]) | quint8(body[9])
                                                                                   << 8);
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// The sandbox's reply to a request, passed on by a blocking exchange on the front's thread.
std::optional<FixtureReply> passOn(quint16 port, const RecordedRequest& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10000))
        return std::nullopt;
    QByteArray head = request.method + ' ' + request.target +
                      " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                      "\r\nConnection: close\r\n";
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
        if (it.key() == "host" || it.key() == "connection" || it.key() == "content-length" ||
            it.key() == "accept-encoding" || it.key() == "transfer-encoding")
            continue;
        head += it.key() + ": " + it.value() + "\r\n";
    }
    head += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n\r\n";
    socket.write(head + request.body);
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(30000))
        answer += socket.readAll();
    answer += socket.readAll();
    const qsizetype end = answer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> lines = answer.left(end).split('\n');
    FixtureReply reply;
    reply.status = lines.value(0).split(' ').value(1).toInt();
    reply.contentType.clear();
    for (const QByteArray& line : lines.mid(1))
        if (line.toLower().startsWith("content-type:"))
            reply.contentType = line.mid(13).trimmed();
    reply.body = answer.mid(end + 4);
    return reply;
}

// The class's children copied out to ClassChildren, each with a picture address of its own.
QByteArray withClassOf80(const QByteArray& body, const QString& front) {
    QJsonObject envelope = QJsonDocument::fromJson(body).object();
    QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
    const QJsonArray children = data.value(QStringLiteral("children")).toArray();
    if (children.isEmpty())
        return body;
    QJsonArray copied;
    for (int i = 0; i < ClassChildren; ++i) {
        QJsonObject child = children.at(i % children.size()).toObject();
        child.insert(QStringLiteral("childId"),
                     child.value(QStringLiteral("childId")).toVariant().toString() +
                         QStringLiteral("0%1").arg(i));
        child.insert(QStringLiteral("headIcon"),
                     front + QStringLiteral("pictures/copy-%1.png").arg(i));
        copied.append(child);
    }
    data.insert(QStringLiteral("children"), copied);
    if (data.contains(QStringLiteral("childCount")))
        data.insert(QStringLiteral("childCount"), QString::number(ClassChildren));
    envelope.insert(QStringLiteral("data"), data);
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

// A front for one child: endpoints passed on to the sandbox with its addresses turned into the
// front's, every picture the set's.
std::unique_ptr<FixtureServer> frontFor(const SandboxServer& sandbox, const PictureSet& set,
                                        bool classPage) {
    auto front = std::make_unique<FixtureServer>();
    const QByteArray from = sandbox.baseUrl().toUtf8();
    const QString to = front->baseUrl();
    const quint16 port = sandbox.port();
    front->setResponder([=](const RecordedRequest& request) -> std::optional<FixtureReply> {
        if (request.path.startsWith(QLatin1String("/pictures/")) ||
            request.path.startsWith(QLatin1String("/bucket/"))) {
            FixtureReply picture;
            picture.contentType = set.type;
            picture.body = set.body;
            return picture;
        }
        if (!request.path.startsWith(QLatin1String("/api/")))
            return std::nullopt; // the gateway's answer names the front
        std::optional<FixtureReply> reply = passOn(port, request);
        if (!reply)
            return reply;
        reply->body.replace(from, to.toUtf8());
        if (classPage && request.path == QLatin1String("/api/class/getClassInfo"))
            reply->body = withClassOf80(reply->body, to);
        return reply;
    });
    return front;
}

QProcessEnvironment childEnvironment(const QString& dataHome, const QString& gateway) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) &&
        !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("SPWAPP_GATEWAY"), gateway);
    return environment;
}

// Runs a child to its end, the event loop turning meanwhile (the front and the sandbox answer
// on threads of their own); its standard output, or nothing when it failed.
std::optional<QByteArray> runChild(const QStringList& arguments,
                                   const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted(30000))
        return std::nullopt;
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    if (child.state() != QProcess::NotRunning)
        loop.exec();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    return child.readAllStandardOutput();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 3 && qstrcmp(argv[1], "prepare") == 0)
        return ReturningUser::prepare(argc, argv, QByteArray(argv[2]).toInt(),
                                      QString::fromLatin1(argv[3]));
    if (argc > 2 && qstrcmp(argv[1], "show") == 0)
        return showScreen(argc, argv, qstrcmp(argv[2], "classpage") == 0);

    // The sandbox draws its artwork; it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SandboxServer sandbox;
    QString error;
    if (!sandbox.start(SandboxServer::Options(), &error)) {
        std::printf("picturememory: the sandbox did not start: %s\n", qPrintable(error));
        return 1;
    }
    const PictureSet sets[] = {{"small", jpeg(120), "image/jpeg"},
                               {"huge JPEG", jpeg(4800), "image/jpeg"},
                               {"huge GIF", gif(4800), "image/gif"}};
    for (const PictureSet& set : sets) {
        const QSize size = pictureSize(set.body);
        std::printf("%-9s: %d x %d, %lld bytes\n", set.name, size.width(), size.height(),
                    qint64(set.body.size()));
    }
    Pairs::printLoad();
    std::fflush(stdout);

    QTemporaryDir scratch;
    int folders = 0;
    const int asked = qEnvironmentVariableIntValue("SPW_BENCH_PAIRS");
    const int rounds = asked > 0 ? asked : 3;
    constexpr int Sets = int(std::size(sets));
    // Peaks in megabytes, by case and set.
    Pairs::Figure peaks[std::size(Cases)][Sets];
    bool failed = false;
    for (int round = 0; round < rounds; ++round) {
        for (size_t c = 0; c < std::size(Cases); ++c) {
            const Case& screen = Cases[c];
            QString uid;
            sandbox.inspect([&](DemoSchool& school) {
                for (const DemoSchool::User& u : std::as_const(school.users))
                    if (u.mobile == QLatin1String(ReturningUser::DemoPhones[screen.identity]))
                        uid = u.uid;
            });
            // The sets in turn, each round starting with another.
            for (int turn = 0; turn < Sets; ++turn) {
                const int s = (turn + round) % Sets;
                const auto front = frontFor(sandbox, sets[s], screen.classPage);
                const QString dataHome = scratch.filePath(QString::number(++folders));
                const QProcessEnvironment environment =
                    childEnvironment(dataHome, front->baseUrl());
                const auto prepared =
                    runChild({QStringLiteral("prepare"), QString::number(screen.identity), uid},
                             environment);
                const auto shown = prepared
                                       ? runChild({QStringLiteral("show"),
                                                   screen.classPage ? QStringLiteral("classpage")
                                                                    : QStringLiteral("home")},
                                                  environment)
                                       : std::nullopt;
                const QList<QByteArray> figures =
                    shown ? shown->trimmed().split(' ') : QList<QByteArray>();
                if (figures.size() != 2) {
                    std::printf("%s, %s: the screen did not show with its pictures\n", screen.name,
                                sets[s].name);
                    failed = true;
                    continue;
                }
                peaks[c][s].values.push_back(figures[0].toDouble() / 1024);
                std::printf("round %d, %-24s %-9s: peak %7.1f MB, resident at the end %7.1f MB\n",
                            round + 1, screen.name, sets[s].name, figures[0].toDouble() / 1024,
                            figures[1].toDouble() / 1024);
                std::fflush(stdout);
                QDir(dataHome).removeRecursively();
            }
        }
    }

    // Each huge set may peak at most Factor times the small set's peak on the same screen. Qt's
    // GIF reader cannot decode at a smaller size, so the GIF asked for smaller is decoded at its
    // first frame (here one pixel) and drawn at its place; one whose frame covers most of its
    // screen is still decoded whole, within the pixel budget.
    constexpr double Factor = 1.5;
    bool met = !failed;
    std::printf("\nresident peak (VmHWM), median of %d; target: each huge set <= %.1f x small\n",
                rounds, Factor);
    std::printf("%-26s %10s %22s %22s\n", "screen", "small", "huge JPEG", "huge GIF");
    for (size_t c = 0; c < std::size(Cases); ++c) {
        if (peaks[c][0].values.empty())
            continue;
        const double small = peaks[c][0].median();
        std::printf("%-26s %7.1f MB", Cases[c].name, small);
        for (int s = 1; s < Sets; ++s) {
            if (peaks[c][s].values.empty()) {
                std::printf(" %22s", "-");
                continue;
            }
            const double huge = peaks[c][s].median();
            const bool ok = huge <= Factor * small;
            met = met && ok;
            std::printf(" %7.1f MB (%5.2f) %-6s", huge, huge / small, ok ? "met" : "MISSED");
        }
        std::printf("\n");
    }
    Pairs::printLoad();
    std::fflush(stdout);
    return met ? 0 : 1;
}
