// A returning user's start: the app launched over a fresh data folder that holds a saved user, so
// that it logs in again by itself and shows the home of the user's identity (director, teacher,
// parent), against a bare Qt program (bare_home) that does the same work: it sends the same
// requests, reads and parses every reply, lists the rows, draws the same texts and decodes, scales
// and rounds the same pictures (and blurs the one the parent's home blurs). Time runs from the
// launcher's reading of the monotonic clock just before it starts the child to the end of the
// painted pass in which the home shows what the user came for, pictures on view included
// (FrameProbe.h).
//
// The replies come from a replay server: the demo school's answers, recorded once per identity
// from the sandbox, with every class list of children copied out to 20, 200 and 2,000 children,
// each copy a child of its own (its own name and its own picture, drawn as the sandbox draws
// them), served as they are, so the server's own work is the same few copies on both sides.
//
// What the bare side draws besides its rows is what our side showed: a first, untimed start of
// ours at each size writes the texts and pictures on view at its frame (the manifest), and the
// bare side draws those texts and fetches those pictures at the same sizes.
#include "DemoPictures.h"
#include "DemoSchool.h"
#include "DemoSchoolBuilder.h"
#include "FrameProbe.h"
#include "Instructions.h"
#include "LaunchClock.h"
#include "Pairs.h"
#include "PicturesOnView.h"
#include "ReturningUser.h"
#include "SandboxServer.h"
#include "app/AppDelegate.h"
#include "family/SPWParentHomeHeadCell.h"
#include "family/SPWParentHomeViewController.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/QtKeychainStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FontWarmUp.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "records/SPWGrowRecordCell.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/FixtureServer.h"
#include "widgets/SPWHeadButton.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {
const char* const IdentityNames[] = {"director", "teacher", "parent"};
// Where the bare side finds the rows of each home: the school's classes, the class's children;
// the parent's home lists the child's records, which the bare side takes as the largest list.
const char* const ListKeys[] = {"class", "children", ""};

// Whether `root` or a list in it, of the given kind, has a cell on view. The home's data may be
// stored a frame or more before its list is built and laid out; only a frame with cells shows the
// rows.
template <typename List>
bool showsCells(QWidget* root) {
    QList<List*> lists = root->findChildren<List*>();
    if (auto* itself = qobject_cast<List*>(root))
        lists.prepend(itself);
    for (List* list : lists) {
        if (!list->isVisible())
            continue;
        if constexpr (std::is_same_v<List, CollectionView>) {
            for (const IndexPath& path : list->indexPathsForVisibleItems())
                if (QWidget* cell = list->cellForItem(path); cell && cell->isVisible())
                    return true;
        } else {
            for (QWidget* cell : list->visibleCells())
                if (cell->isVisible())
                    return true;
        }
    }
    return false;
}

// Rows the home of the running identity shows on view: the teacher's children, the director's
// classes, the parent's rows with the child's meals and latest growth post. 0 while it shows
// none.
int homeRows() {
    auto* navigation =
        qobject_cast<NavigationController*>(Application::shared()->rootViewController());
    ViewController* first = navigation ? navigation->viewControllers().value(0) : nullptr;
    int rows = 0;
    bool grid = false;
    if (auto* teacher = qobject_cast<SPWTeacherHomeViewController*>(first)) {
        rows = teacher->numberOfItems(nullptr, 0);
        grid = true;
    } else if (auto* director = qobject_cast<SPWDirectorViewController*>(first)) {
        rows = director->numberOfRows(nullptr, 0);
    } else if (auto* parent = qobject_cast<SPWParentHomeViewController*>(first)) {
        // What a parent comes for is the child's day: the rows count once the meals and the
        // latest growth post are in them, and a post's cell on view has been filled (it fills on
        // the turn after it is handed out).
        rows = parent->numberOfRows(nullptr, 0);
        if (rows < 4 || parent->liveRecordList().isEmpty() || parent->growRecordList().isEmpty())
            return 0;
        for (SPWGrowRecordCell* post : first->view()->findChildren<SPWGrowRecordCell*>())
            if (post->isVisible() && !post->record())
                return 0;
    }
    if (rows == 0)
        return 0;
    const bool shown =
        grid ? showsCells<CollectionView>(first->view()) : showsCells<TableView>(first->view());
    return shown ? rows : 0;
}

bool insideGridTile(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const CollectionViewCell*>(w))
            return true;
    return false;
}

// The parent home's blur of the child's picture, kept on a hidden view: done once it has come
// back to the main thread (or where there is no picture to blur).
bool blurLanded(QWidget* window) {
    for (const SPWParentHomeHeadCell* cell : window->findChildren<SPWParentHomeHeadCell*>()) {
        const ImageView* head = cell->headImageView();
        if (!head->imageUrl().isEmpty() && cell->gaussianImage().isNull())
            return false;
    }
    return true;
}

QByteArray field(qreal value) {
    return QByteArray::number(value, 'f', 1);
}

// What the bare side is to draw besides its rows: the texts and pictures on view at our frame,
// one a line, in window points. The teacher's grid tiles are the bare side's own rows; their
// place is given as the "grid" line.
//   text <x> <y> <w> <h> <pixel size> <bold> <wraps> <alignment> <text, base64>
//   picture <x> <y> <w> <h> <corner radius> <fills> <address>
//   blur <x> <y> <w> <h> <radius> <address>     (the picture blurred, drawn over the box)
//   grid <x> <y> <w> <h>
void writeManifest(QWidget* window, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const auto box = [window](const QWidget* w) {
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        return field(r.x()) + '\t' + field(r.y()) + '\t' + field(r.width()) + '\t' +
               field(r.height());
    };
    const auto text = [&](const QWidget* w, const QString& shown, const QFont& font, bool wraps,
                          Qt::Alignment alignment) {
        if (shown.isEmpty())
            return;
        file.write("text\t" + box(w) + '\t' + QByteArray::number(QFontInfo(font).pixelSize()) +
                   '\t' + QByteArray::number(int(font.bold())) + '\t' +
                   QByteArray::number(int(wraps)) + '\t' + QByteArray::number(int(alignment)) +
                   '\t' + shown.toUtf8().toBase64() + '\n');
    };
    // The grid's place runs from the top of its highest tile on view to the list's bottom. Tiles
    // are not listed in the order they lie, so the first one met may be a lower row's.
    const QWidget* list = nullptr;
    int gridTop = 0;
    for (const CollectionViewCell* cell : window->findChildren<CollectionViewCell*>()) {
        if (!PicturesOnView::onView(cell))
            continue;
        const int top = cell->mapTo(window, QPoint(0, 0)).y();
        if (!list || top < gridTop)
            gridTop = top;
        if (!list) {
            list = cell->parentWidget();
            while (list && !qobject_cast<const CollectionView*>(list))
                list = list->parentWidget();
            if (!list)
                list = cell->parentWidget();
        }
    }
    if (list) {
        const QRect listBox(list->mapTo(window, QPoint(0, 0)), list->size());
        file.write("grid\t" + field(listBox.x()) + '\t' + field(gridTop) + '\t' +
                   field(listBox.width()) + '\t' + field(listBox.bottom() + 1 - gridTop) + '\n');
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!PicturesOnView::onView(w) || insideGridTile(w))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            text(w, label->text(), label->font(), label->wordWrap(), label->alignment());
        else if (auto* button = qobject_cast<Button*>(w)) {
            text(w, button->currentTitle(), button->titleFont(), false, Qt::AlignCenter);
            // A button showing a picture by address (an avatar in a row): the picture where the
            // button draws it, round where the button rounds it.
            const QRectF drawn = button->imageRect();
            if (!button->imageUrl().isEmpty() && !drawn.isEmpty()) {
                const bool round = qobject_cast<SPWHeadButton*>(w) != nullptr;
                const QPointF at = QPointF(w->mapTo(window, QPoint(0, 0))) + drawn.topLeft();
                file.write("picture\t" + field(at.x()) + '\t' + field(at.y()) + '\t' +
                           field(drawn.width()) + '\t' + field(drawn.height()) + '\t' +
                           field(round ? drawn.width() / 2 : 0) + '\t' +
                           QByteArray::number(int(round)) + '\t' + button->imageUrl().toEncoded() +
                           '\n');
            }
        } else if (auto* picture = qobject_cast<ImageView*>(w);
                   picture && !picture->imageUrl().isEmpty())
            file.write("picture\t" + box(w) + '\t' + field(ViewGeometry::cornerRadius(w)) + '\t' +
                       QByteArray::number(
                           int(picture->contentMode() == ImageView::ContentMode::AspectFill)) +
                       '\t' + picture->imageUrl().toEncoded() + '\n');
        if (auto* head = qobject_cast<SPWParentHomeHeadCell*>(w))
            file.write("blur\t" + box(w) + '\t' + field(SPWParentHomeHeadCell::BlurRadius) + '\t' +
                       head->headImageView()->imageUrl().toEncoded() + '\n');
    }
}

// The app as main() starts it, with the store's version lookup (it would ask the internet) the
// only service replaced. Prints the frame's time and the rows it shows.
int runApp(int argc, char* argv[]) {
    FontWarmUp::prepare();
    AppDelegate::prepareLaunch();
    FrameProbe app(argc, argv);
    Log::install();
    Keychain::chooseStore(&QtKeychainStore::ifAnswering);
    AppDelegate::Services services;
    services.storeLookup = [](const QUrl&, std::function<void(const QByteArray&)>) {};
    AppDelegate::setServices(services);
    app.window = [] { return Application::shared()->window(); };
    app.shows = [] {
        return homeRows() > 0 && PicturesOnView::loaded(Application::shared()->window());
    };
    app.settled = [] { return blurLanded(Application::shared()->window()); };
    app.counted = [](double ms) {
        std::printf("%.2f\n%d\n%s\n", ms, homeRows(), FrameProbe::usage().constData());
        std::fflush(stdout);
        const QString manifest = qEnvironmentVariable("SPW_BENCH_MANIFEST");
        if (!manifest.isEmpty())
            writeManifest(Application::shared()->window(), manifest);
        // A recording run stays a while for the requests that follow the frame.
        if (!FrameProbe::exitsAtFrame())
            QTimer::singleShot(qEnvironmentVariableIntValue("SPW_BENCH_LINGER_MS"), qApp,
                               &QCoreApplication::quit);
    };
    QTimer::singleShot(qEnvironmentVariableIsSet("SPW_BENCH_WRAP") ? 600000 : 30000, qApp,
                       &QCoreApplication::quit);
    int status = 0;
    {
        AppDelegate delegate;
        delegate.didFinishLaunching();
        status = app.exec();
    }
    Keychain::setSecretStore(nullptr);
    return app.done() ? status : 3;
}

// Headless unless a display was chosen.
QProcessEnvironment displayEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) &&
        !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

QProcessEnvironment childEnvironment(const QString& dataHome, const QString& gateway) {
    QProcessEnvironment environment = displayEnvironment();
    // A data folder of its own: the app's files go below it.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("SPWAPP_GATEWAY"), gateway);
    environment.remove(QStringLiteral("SPW_BENCH_LINGER_MS"));
    return environment;
}

struct Launch {
    double ms = -1; // or millions of instructions to the frame, when counting
    int rows = -1;
    double cpuMs = -1; // CPU time of every thread to the frame
    double faults = -1;
    double systemMs = -1;
    double waits = -1;     // times a thread gave up its core (voluntary switches)
    double preempted = -1; // times a thread was made to give it up
};

// How a child runs: timed (pinned where SPW_BENCH_CPUS says), counted under callgrind, or as a
// plain start of its own (recording, the manifest).
enum class Run { Timed, Counted, Plain };

Launch launch(const QString& program, const QStringList& arguments, QProcessEnvironment environment,
              Run run = Run::Timed) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // For a timeline: SPW_BENCH_CHILD_LOG names a file that collects the children's log lines.
    const QString log = qEnvironmentVariable("SPW_BENCH_CHILD_LOG");
    child.setStandardErrorFile(log.isEmpty() ? QProcess::nullDevice() : log, QIODevice::Append);
    QString counts;
    if (run == Run::Counted) {
        counts = Instructions::outFile(QFileInfo(program).fileName());
        Instructions::prepare(environment);
    }
    QStringList command = run == Run::Plain ? QStringList{program} + arguments
                                            : Instructions::command(program, arguments, counts);
    environment.insert(QStringLiteral("SPW_BENCH_T0_NS"), LaunchClock::startReading());
    child.setProcessEnvironment(environment);
    child.start(command.takeFirst(), command);
    const bool finished = child.waitForFinished(run == Run::Counted ? 1200000 : 300000);
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        lines.size() < 2) {
        std::fprintf(stderr, "homestart: %s %s: %s, exit code %d, output \"%s\"\n",
                     qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
                     !finished                                    ? "did not finish"
                     : child.exitStatus() != QProcess::NormalExit ? "crashed"
                                                                  : "finished",
                     child.exitCode(), lines.join(' ').constData());
        return {};
    }
    if (run == Run::Counted)
        return {Instructions::millions(counts), lines.value(1).toInt()};
    const QList<QByteArray> usage = lines.value(2).split(' ');
    return {lines.value(0).toDouble(), lines.value(1).toInt(),    usage.value(0).toDouble(),
            usage.value(1).toDouble(), usage.value(2).toDouble(), usage.value(3).toDouble(),
            usage.value(4).toDouble()};
}

struct Recorded {
    RecordedRequest request;
    FixtureReply reply;
};

// The sandbox's answer to the request again, as it sent it the first time.
FixtureReply refetch(QNetworkAccessManager& manager, const QString& base,
                     const RecordedRequest& recorded) {
    QNetworkRequest request(QUrl(base + QString::fromLatin1(recorded.target.mid(1))));
    const QByteArray type = recorded.headers.value("content-type");
    if (!type.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, type);
    QNetworkReply* reply = manager.sendCustomRequest(request, recorded.method, recorded.body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    FixtureReply answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.body = reply->readAll();
    reply->deleteLater();
    return answer;
}

bool isChildList(const QJsonArray& array) {
    if (array.isEmpty() || !array.first().isObject())
        return false;
    const QJsonObject first = array.first().toObject();
    return first.contains(QStringLiteral("childId")) &&
           first.contains(QStringLiteral("childName")) &&
           first.contains(QStringLiteral("birthday"));
}

// The name of the i-th copied child: a surname and two given characters, no two children alike
// (up to 24 × 48 × 48 children), so that no name's shaping is cached for another.
QString copiedName(int i) {
    static const QString surnames =
        QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋");
    static const QString given =
        QStringLiteral("子欣浩梓宇诗雨思嘉俊一若佳明晨泽睿雅可安乐心怡博文涵琪萱瑶轩然航");
    static const QString more = QStringLiteral("晓婷鑫磊伟芳静丽强军洋勇艳杰娟涛超秀霞平刚桂英华");
    const QString all = given + more;
    const qsizetype a = i % surnames.size();
    const qsizetype b = (i / surnames.size()) % all.size();
    const qsizetype c = (i / surnames.size() / all.size() + 5 * b + a) % all.size();
    return QString(surnames.at(a)) + all.at(b) + all.at(c);
}

// The picture name of the i-th copied child, which the sandbox's pictures draw.
QString copiedPicture(int i) {
    return QStringLiteral("child-b%1.png").arg(i);
}

// Every class list of children copied out to `count`, each copy a child of its own (a new id,
// name and picture; the birthday of the child it was copied from), with the count beside it.
QJsonValue scaled(const QJsonValue& value, int count, const QString& pictures) {
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        QJsonArray out;
        if (isChildList(array)) {
            for (int i = 0; i < count; ++i) {
                QJsonObject child = array.at(i % array.size()).toObject();
                if (i >= array.size()) {
                    child.insert(QStringLiteral("childId"), QString::number(900000 + i));
                    child.insert(QStringLiteral("childName"), copiedName(i));
                    child.insert(QStringLiteral("headIcon"), pictures + copiedPicture(i));
                }
                out.append(child);
            }
            return out;
        }
        for (const QJsonValue& item : array)
            out.append(scaled(item, count, pictures));
        return out;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = scaled(it.value(), count, pictures);
        if (isChildList(object.value(QStringLiteral("children")).toArray())) {
            const QJsonValue old = object.value(QStringLiteral("childCount"));
            object.insert(QStringLiteral("childCount"),
                          old.isString() ? QJsonValue(QString::number(count)) : QJsonValue(count));
        }
        return object;
    }
    return value;
}

bool isEndpoint(const RecordedRequest& r) {
    return r.path.startsWith(QLatin1String("/api/")) || r.path == QLatin1String("/gate.php");
}

// The pictures of the copied children, by name, drawn once before any start.
using Pictures = QHash<QString, QByteArray>;

std::shared_ptr<const Pictures> drawCopiedPictures(int count) {
    auto drawn = std::make_shared<Pictures>();
    DemoPictures pictures(0);
    for (int i = 0; i < count; ++i)
        drawn->insert(copiedPicture(i), pictures.png(copiedPicture(i)));
    return drawn;
}

// A replay server for one identity and size, and the request list of the bare side.
class Replay {
public:
    Replay(const QList<Recorded>& recorded, const QString& sandboxBase, int children,
           const QString& requestsFile, std::shared_ptr<const Pictures> copied) {
        auto table = std::make_shared<QHash<QByteArray, FixtureReply>>();
        const QByteArray from = sandboxBase.toUtf8();
        const QByteArray to = m_server.baseUrl().toUtf8();
        for (const Recorded& r : recorded) {
            if (r.request.path == QLatin1String("/gate.php"))
                continue; // the server's own gateway names its own address
            FixtureReply reply = r.reply;
            const QJsonDocument document = QJsonDocument::fromJson(reply.body);
            if (!document.isNull())
                reply.body = QJsonDocument(scaled(document.object(), children,
                                                  sandboxBase + QStringLiteral("pictures/"))
                                               .toObject())
                                 .toJson(QJsonDocument::Compact);
            reply.body.replace(from, to);
            table->insert(r.request.method + ' ' + r.request.target, reply);
            const QByteArray byPath = r.request.method + ' ' + r.request.path.toUtf8();
            if (!table->contains(byPath))
                table->insert(byPath, reply);
        }
        m_server.setResponder(
            [table, copied](const RecordedRequest& request) -> std::optional<FixtureReply> {
                auto it = table->constFind(request.method + ' ' + request.target);
                if (it == table->cend())
                    it = table->constFind(request.method + ' ' + request.path.toUtf8());
                if (it != table->cend())
                    return *it;
                static const QString pictures = QStringLiteral("/pictures/");
                if (request.path.startsWith(pictures)) {
                    const auto drawn = copied->constFind(request.path.mid(pictures.size()));
                    if (drawn != copied->cend()) {
                        FixtureReply reply;
                        reply.contentType = "image/png";
                        reply.body = *drawn;
                        return reply;
                    }
                }
                return std::nullopt;
            });

        // The gateway, the login, then the home's requests in the order the app sent them.
        QList<RecordedRequest> endpoints;
        for (const Recorded& r : recorded)
            if (isEndpoint(r.request))
                endpoints.append(r.request);
        std::stable_sort(endpoints.begin(), endpoints.end(), [](const auto& a, const auto& b) {
            const auto rank = [](const RecordedRequest& r) {
                return r.path == QLatin1String("/gate.php")           ? 0
                       : r.path.endsWith(QLatin1String("user/login")) ? 1
                                                                      : 2;
            };
            return rank(a) < rank(b);
        });
        QFile file(requestsFile);
        if (file.open(QIODevice::WriteOnly))
            for (const RecordedRequest& r : std::as_const(endpoints))
                file.write(r.method + '\t' + r.target + '\t' + r.headers.value("content-type") +
                           '\t' + r.body.toBase64() + '\n');
        m_endpoints = int(endpoints.size());
    }

    QString baseUrl() const { return m_server.baseUrl(); }
    int endpoints() const { return m_endpoints; }

private:
    FixtureServer m_server;
    int m_endpoints = 0;
};
} // namespace

int main(int argc, char* argv[]) {
    if (argc > 3 && qstrcmp(argv[1], "prepare") == 0)
        return ReturningUser::prepare(argc, argv, QByteArray(argv[2]).toInt(),
                                      QString::fromLatin1(argv[3]));
    if (argc > 1 && qstrcmp(argv[1], "app") == 0)
        return runApp(argc, argv);

    // The sandbox draws its pictures; it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_home");
    SandboxServer sandbox;
    QString error;
    SandboxServer::Options options;
    options.keepsRequests = true; // the recording of each home's start
    if (!sandbox.start(options, &error)) {
        std::printf("homestart: the sandbox did not start: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir scratch;
    // SPW_BENCH_KEEP_SCRATCH keeps the requests, manifests and data folders to look at.
    if (qEnvironmentVariableIsSet("SPW_BENCH_KEEP_SCRATCH")) {
        scratch.setAutoRemove(false);
        std::printf("scratch folder: %s\n", qPrintable(scratch.path()));
    }
    int folders = 0;
    // The artwork an earlier start of each home rendered and kept (see ImageLibrary): a returning
    // user's folder holds it. Pictures are not kept, so that ours fetches and decodes them as
    // the bare side does.
    QString keptArtwork[3];
    const QString artworkFolder = QStringLiteral("/Sproutway/Caches/artwork");
    // A fresh data folder holding the saved user, for each start of the app.
    const auto freshFolder = [&](int identity, const QString& uid) {
        const QString dataHome = scratch.filePath(QString::number(++folders));
        QProcess prepare;
        prepare.setProcessEnvironment(childEnvironment(dataHome, QString()));
        prepare.setStandardErrorFile(QProcess::nullDevice());
        prepare.start(self, {QStringLiteral("prepare"), QString::number(identity), uid});
        prepare.waitForFinished(60000);
        if (!keptArtwork[identity].isEmpty()) {
            QDir().mkpath(dataHome + artworkFolder);
            const QDir from(keptArtwork[identity]);
            for (const QString& name : from.entryList(QDir::Files))
                QFile::copy(from.filePath(name),
                            dataHome + artworkFolder + QLatin1Char('/') + name);
        }
        return dataHome;
    };

    Pairs::printLoad();
    const bool counting = Instructions::counting();
    const int asked = qEnvironmentVariableIntValue("SPW_BENCH_PAIRS");
    const int pairs = asked > 0 ? asked : counting ? 1 : 9;
    const Run run = counting ? Run::Counted : Run::Timed;
    const double target = counting ? 1.3 : Instructions::wallTarget(1.3);
    bool failed = false;
    bool met = true;
    QNetworkAccessManager manager;
    // A profile of one home at one size: SPW_BENCH_HOMES=teacher SPW_BENCH_SIZES=2000.
    const QStringList homes =
        qEnvironmentVariable("SPW_BENCH_HOMES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<int> sizes;
    for (const QString& size :
         qEnvironmentVariable("SPW_BENCH_SIZES").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (size.toInt() > 0)
            sizes.append(size.toInt());
    if (sizes.isEmpty())
        sizes = {20, 200, 2000};
    const std::shared_ptr<const Pictures> copied =
        drawCopiedPictures(*std::max_element(sizes.begin(), sizes.end()));
    for (int identity = 0; identity < 3; ++identity) {
        if (!homes.isEmpty() && !homes.contains(QLatin1String(IdentityNames[identity])))
            continue;
        QString uid;
        sandbox.inspect([&](DemoSchool& school) {
            for (const DemoSchool::User& u : std::as_const(school.users))
                if (u.mobile == QLatin1String(ReturningUser::DemoPhones[identity]))
                    uid = u.uid;
        });
        // Record what a start of this home asks, and what the demo school answers.
        const qsizetype before = sandbox.requests().size();
        const QString recordingHome = freshFolder(identity, uid);
        QProcessEnvironment recording = childEnvironment(recordingHome, sandbox.baseUrl());
        recording.insert(QStringLiteral("SPW_BENCH_LINGER_MS"), QStringLiteral("3000"));
        if (launch(self, {QStringLiteral("app")}, recording, Run::Plain).rows <= 0) {
            std::printf("homestart: the %s home did not show against the sandbox\n",
                        IdentityNames[identity]);
            failed = true;
            continue;
        }
        keptArtwork[identity] = recordingHome + artworkFolder;
        QList<Recorded> recorded;
        for (const RecordedRequest& r : sandbox.requests().mid(before))
            recorded.append({r, refetch(manager, sandbox.baseUrl(), r)});
        QStringList asked;
        for (const Recorded& r : std::as_const(recorded))
            if (isEndpoint(r.request))
                asked.append(QString::fromLatin1(r.request.method) + QLatin1Char(' ') +
                             r.request.path);
        std::printf("%s home, the start's requests: %s\n", IdentityNames[identity],
                    qPrintable(asked.join(QStringLiteral(", "))));

        // The medians at each size, for what each added child costs.
        QList<std::pair<int, Pairs::Result>> bySize;
        for (const int children : sizes) {
            const QString requestsFile =
                scratch.filePath(QStringLiteral("requests-%1-%2").arg(identity).arg(children));
            Replay replay(recorded, sandbox.baseUrl(), children, requestsFile, copied);
            // What the bare side draws besides its rows: what a first start of ours showed.
            const QString manifest =
                scratch.filePath(QStringLiteral("manifest-%1-%2").arg(identity).arg(children));
            QProcessEnvironment writing =
                childEnvironment(freshFolder(identity, uid), replay.baseUrl());
            writing.insert(QStringLiteral("SPW_BENCH_MANIFEST"), manifest);
            if (launch(self, {QStringLiteral("app")}, writing, Run::Plain).rows <= 0) {
                std::printf("homestart: the %s home did not show against the replay\n",
                            IdentityNames[identity]);
                failed = true;
                continue;
            }
            int oursRows = 0;
            int bareRows = 0;
            Pairs::Result cpu;
            Pairs::Result faults;
            Pairs::Result system;
            Pairs::Result waits;
            Pairs::Result preempted;
            const Pairs::Result result = Pairs::interleave(
                pairs,
                [&] {
                    // A profiler in front of our side: SPW_BENCH_WRAP="valgrind --tool=callgrind".
                    QStringList command =
                        counting ? QStringList()
                                 : QProcess::splitCommand(qEnvironmentVariable("SPW_BENCH_WRAP"));
                    command << self << QStringLiteral("app");
                    const Launch l =
                        launch(command.takeFirst(), command,
                               childEnvironment(freshFolder(identity, uid), replay.baseUrl()), run);
                    failed = failed || l.rows <= 0;
                    oursRows = l.rows;
                    cpu.ours.values.push_back(l.cpuMs);
                    faults.ours.values.push_back(l.faults);
                    system.ours.values.push_back(l.systemMs);
                    waits.ours.values.push_back(l.waits);
                    preempted.ours.values.push_back(l.preempted);
                    return l.ms;
                },
                [&] {
                    // The same for the bare side: SPW_BENCH_BARE_WRAP.
                    QStringList command =
                        counting
                            ? QStringList()
                            : QProcess::splitCommand(qEnvironmentVariable("SPW_BENCH_BARE_WRAP"));
                    command << bare << replay.baseUrl() << requestsFile
                            << QLatin1String(ListKeys[identity]) << manifest;
                    const Launch l =
                        launch(command.takeFirst(), command, displayEnvironment(), run);
                    failed = failed || l.rows <= 0;
                    bareRows = l.rows;
                    cpu.bare.values.push_back(l.cpuMs);
                    faults.bare.values.push_back(l.faults);
                    system.bare.values.push_back(l.systemMs);
                    waits.bare.values.push_back(l.waits);
                    preempted.bare.values.push_back(l.preempted);
                    return l.ms;
                });
            const QByteArray what =
                QStringLiteral("%6 the painted %1 home, %2 "
                               "children (%3 requests; rows shown: ours %4, "
                               "bare %5)")
                    .arg(QLatin1String(IdentityNames[identity]))
                    .arg(children)
                    .arg(replay.endpoints())
                    .arg(oursRows)
                    .arg(bareRows)
                    .arg(counting ? QStringLiteral("instructions from the launch to")
                                  : QStringLiteral("logged-in start to"))
                    .toUtf8();
            const char* unit = counting ? "M" : "ms";
            met = Pairs::print(what.constData(), result, unit, target) && met;
            if (!counting) {
                for (size_t i = 0; i < cpu.ours.values.size(); ++i)
                    cpu.ratio.values.push_back(cpu.ours.values[i] / cpu.bare.values[i]);
                std::printf("  CPU time to the frame (every thread): ours %.1f ms, bare %.1f ms, "
                            "ratio %.2f [%.2f, %.2f]; page faults ours %.0f, bare %.0f\n",
                            cpu.ours.median(), cpu.bare.median(), cpu.ratio.median(),
                            cpu.ratio.min(), cpu.ratio.max(), faults.ours.median(),
                            faults.bare.median());
                std::printf("  of it system time: ours %.1f ms, bare %.1f ms; threads gave up a "
                            "core: ours %.0f, bare %.0f times; were made to: ours %.0f, bare "
                            "%.0f times\n",
                            system.ours.median(), system.bare.median(), waits.ours.median(),
                            waits.bare.median(), preempted.ours.median(), preempted.bare.median());
            }
            std::printf("  per child: ours %.3f %s, bare %.3f %s\n",
                        result.ours.median() / children, unit, result.bare.median() / children,
                        unit);
            std::fflush(stdout);
            bySize.append({children, result});
        }
        // Flat time per child: each child added costs the same from 20 to 200 as from 200 to
        // 2,000.
        for (qsizetype i = 1; i < bySize.size(); ++i) {
            const auto& [fewer, a] = bySize.at(i - 1);
            const auto& [more, b] = bySize.at(i);
            const double added = more - fewer;
            const char* unit = counting ? "M" : "ms";
            std::printf("%s home, each child added from %d to %d: ours %.4f %s, bare %.4f %s\n",
                        IdentityNames[identity], fewer, more,
                        (b.ours.median() - a.ours.median()) / added, unit,
                        (b.bare.median() - a.bare.median()) / added, unit);
        }
        std::fflush(stdout);
    }
    if (failed) {
        std::printf("homestart: a child failed to report\n");
        return 1;
    }
    return met ? 0 : 1;
}
