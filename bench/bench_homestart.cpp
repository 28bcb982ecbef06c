// A returning user's start: the app launched over a fresh data folder that holds a saved user, so
// that it logs in again by itself and shows the home of the user's identity (director, teacher,
// parent), against a bare Qt program (bare_qt home) that sends the same requests, reads and
// parses every reply and paints a grid of the rows. Time runs from the launcher's reading of the
// monotonic clock just before it starts the child to the first frame of the filled home.
//
// The replies come from a replay server: the demo school's answers, recorded once per identity
// from the sandbox, with every class list of children copied out to 20, 200 and 2,000 children,
// served as they are, so the server's own work is the same few copies on both sides.
#include "DemoSchool.h"
#include "DemoSchoolBuilder.h"
#include "LaunchClock.h"
#include "Pairs.h"
#include "SandboxServer.h"
#include "app/AppDelegate.h"
#include "family/SPWParentHomeViewController.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/QtKeychainStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FontWarmUp.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "records/SPWGrowRecordCell.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/FixtureServer.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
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
const char* const DemoPhones[] = {"13800000001", "13800000002", "13800000003"};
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

class HomeFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == Application::shared()->window()) {
            const int rows = homeRows();
            if (rows > 0) {
                done = true;
                std::printf("%.2f\n%d\n", LaunchClock::sinceLaunch(), rows);
                std::fflush(stdout);
                // A recording run stays a while for the requests that follow the first frame.
                QTimer::singleShot(qEnvironmentVariableIntValue("SPW_BENCH_LINGER_MS"), qApp,
                                   &QCoreApplication::quit);
            }
        }
        return false;
    }
    bool done = false;
};

// The saved user of a returning start, written into the data folder the environment names.
int prepare(int argc, char* argv[], int identity, const QString& uid) {
    QApplication app(argc, argv);
    Keychain::chooseStore(&QtKeychainStore::ifAnswering);
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(uid);
    user->setIdentity(QString::number(identity));
    SPWSession::sharedInstance()->updateLoginState(uid, QStringLiteral("token"));
    SPWSession::sharedInstance()->updateUserInfo(user);
    SPWLoginHandler().saveCellNum(QString::fromLatin1(DemoPhones[identity]));
    SPWLoginHandler().savePassword(DemoSchoolBuilder::password());
    UserDefaults::standard().setValue(QStringLiteral("IS_SHOW_WELCOME"), true);
    SPWSession::resetSharedInstance();
    Keychain::setSecretStore(nullptr);
    return 0;
}

// The app as main() starts it, with the store's version lookup (it would ask the internet) the
// only service replaced.
int runApp(int argc, char* argv[]) {
    FontWarmUp::prepare();
    QApplication app(argc, argv);
    Log::install();
    Keychain::chooseStore(&QtKeychainStore::ifAnswering);
    AppDelegate::Services services;
    services.storeLookup = [](const QUrl&, std::function<void(const QByteArray&)>) {};
    AppDelegate::setServices(services);
    HomeFrame probe;
    app.installEventFilter(&probe);
    QTimer::singleShot(qEnvironmentVariableIsSet("SPW_BENCH_WRAP") ? 240000 : 30000, qApp,
                       &QCoreApplication::quit);
    int status = 0;
    {
        AppDelegate delegate;
        delegate.didFinishLaunching();
        status = app.exec();
    }
    Keychain::setSecretStore(nullptr);
    return probe.done ? status : 3;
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
    double ms = -1;
    int rows = -1;
};

Launch launch(const QString& program, const QStringList& arguments,
              QProcessEnvironment environment) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // For a timeline: SPW_BENCH_CHILD_LOG names a file that collects the children's log lines.
    const QString log = qEnvironmentVariable("SPW_BENCH_CHILD_LOG");
    child.setStandardErrorFile(log.isEmpty() ? QProcess::nullDevice() : log, QIODevice::Append);
    environment.insert(QStringLiteral("SPW_BENCH_T0_NS"), LaunchClock::startReading());
    child.setProcessEnvironment(environment);
    child.start(program, arguments);
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    if (lines.size() < 2)
        return {};
    return {lines.value(0).toDouble(), lines.value(1).toInt()};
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

// Every class list of children copied out to `count` (new ids, the same names and pictures),
// with the count beside it.
QJsonValue scaled(const QJsonValue& value, int count) {
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        QJsonArray out;
        if (isChildList(array)) {
            for (int i = 0; i < count; ++i) {
                QJsonObject child = array.at(i % array.size()).toObject();
                if (i >= array.size())
                    child.insert(QStringLiteral("childId"), QString::number(900000 + i));
                out.append(child);
            }
            return out;
        }
        for (const QJsonValue& item : array)
            out.append(scaled(item, count));
        return out;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = scaled(it.value(), count);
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

// A replay server for one identity and size, and the request list of the bare side.
class Replay {
public:
    Replay(const QList<Recorded>& recorded, const QString& sandboxBase, int children,
           const QString& requestsFile) {
        auto table = std::make_shared<QHash<QByteArray, FixtureReply>>();
        const QByteArray from = sandboxBase.toUtf8();
        const QByteArray to = m_server.baseUrl().toUtf8();
        for (const Recorded& r : recorded) {
            if (r.request.path == QLatin1String("/gate.php"))
                continue; // the server's own gateway names its own address
            FixtureReply reply = r.reply;
            const QJsonDocument document = QJsonDocument::fromJson(reply.body);
            if (!document.isNull())
                reply.body = QJsonDocument(scaled(document.object(), children).toObject())
                                 .toJson(QJsonDocument::Compact);
            reply.body.replace(from, to);
            table->insert(r.request.method + ' ' + r.request.target, reply);
            const QByteArray byPath = r.request.method + ' ' + r.request.path.toUtf8();
            if (!table->contains(byPath))
                table->insert(byPath, reply);
        }
        m_server.setResponder(
            [table](const RecordedRequest& request) -> std::optional<FixtureReply> {
                auto it = table->constFind(request.method + ' ' + request.target);
                if (it == table->cend())
                    it = table->constFind(request.method + ' ' + request.path.toUtf8());
                if (it == table->cend())
                    return std::nullopt;
                return *it;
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
        return prepare(argc, argv, QByteArray(argv[2]).toInt(), QString::fromLatin1(argv[3]));
    if (argc > 1 && qstrcmp(argv[1], "app") == 0)
        return runApp(argc, argv);

    // The sandbox draws its pictures; it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_qt");
    SandboxServer sandbox;
    QString error;
    SandboxServer::Options options;
    options.keepsRequests = true; // the recording of each home's start
    if (!sandbox.start(options, &error)) {
        std::printf("homestart: the sandbox did not start: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir scratch;
    int folders = 0;
    // A fresh data folder holding the saved user, for each start of the app.
    const auto freshFolder = [&](int identity, const QString& uid) {
        const QString dataHome = scratch.filePath(QString::number(++folders));
        QProcess prepare;
        prepare.setProcessEnvironment(childEnvironment(dataHome, QString()));
        prepare.setStandardErrorFile(QProcess::nullDevice());
        prepare.start(self, {QStringLiteral("prepare"), QString::number(identity), uid});
        prepare.waitForFinished(60000);
        return dataHome;
    };

    Pairs::printLoad();
    const int asked = qEnvironmentVariableIntValue("SPW_BENCH_PAIRS");
    const int pairs = asked > 0 ? asked : 9;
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
    for (int identity = 0; identity < 3; ++identity) {
        if (!homes.isEmpty() && !homes.contains(QLatin1String(IdentityNames[identity])))
            continue;
        QString uid;
        sandbox.inspect([&](DemoSchool& school) {
            for (const DemoSchool::User& u : std::as_const(school.users))
                if (u.mobile == QLatin1String(DemoPhones[identity]))
                    uid = u.uid;
        });
        // Record what a start of this home asks, and what the demo school answers.
        const qsizetype before = sandbox.requests().size();
        QProcessEnvironment recording =
            childEnvironment(freshFolder(identity, uid), sandbox.baseUrl());
        recording.insert(QStringLiteral("SPW_BENCH_LINGER_MS"), QStringLiteral("3000"));
        if (launch(self, {QStringLiteral("app")}, recording).rows <= 0) {
            std::printf("homestart: the %s home did not show against the sandbox\n",
                        IdentityNames[identity]);
            failed = true;
            continue;
        }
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
            Replay replay(recorded, sandbox.baseUrl(), children, requestsFile);
            int oursRows = 0;
            int bareRows = 0;
            const Pairs::Result result = Pairs::interleave(
                pairs,
                [&] {
                    // A profiler in front of our side: SPW_BENCH_WRAP="valgrind --tool=callgrind".
                    QStringList command =
                        QProcess::splitCommand(qEnvironmentVariable("SPW_BENCH_WRAP"));
                    command << self << QStringLiteral("app");
                    const Launch l =
                        launch(command.takeFirst(), command,
                               childEnvironment(freshFolder(identity, uid), replay.baseUrl()));
                    failed = failed || l.rows <= 0;
                    oursRows = l.rows;
                    return l.ms;
                },
                [&] {
                    const Launch l = launch(bare,
                                            {QStringLiteral("home"), replay.baseUrl(), requestsFile,
                                             QLatin1String(ListKeys[identity])},
                                            displayEnvironment());
                    failed = failed || l.rows <= 0;
                    bareRows = l.rows;
                    return l.ms;
                });
            const QByteArray what = QStringLiteral("logged-in start to the painted %1 home, %2 "
                                                   "children (%3 requests; rows shown: ours %4, "
                                                   "bare %5)")
                                        .arg(QLatin1String(IdentityNames[identity]))
                                        .arg(children)
                                        .arg(replay.endpoints())
                                        .arg(oursRows)
                                        .arg(bareRows)
                                        .toUtf8();
            met = Pairs::print(what.constData(), result, "ms", 1.3) && met;
            std::printf("  per child: ours %.3f ms, bare %.3f ms\n",
                        result.ours.median() / children, result.bare.median() / children);
            std::fflush(stdout);
            bySize.append({children, result});
        }
        // Flat time per child: each child added costs the same from 20 to 200 as from 200 to
        // 2,000.
        for (qsizetype i = 1; i < bySize.size(); ++i) {
            const auto& [fewer, a] = bySize.at(i - 1);
            const auto& [more, b] = bySize.at(i);
            const double added = more - fewer;
            std::printf("%s home, each child added from %d to %d: ours %.3f ms, bare %.3f ms\n",
                        IdentityNames[identity], fewer, more,
                        (b.ours.median() - a.ours.median()) / added,
                        (b.bare.median() - a.bare.median()) / added);
        }
        std::fflush(stdout);
    }
    if (failed) {
        std::printf("homestart: a child failed to report\n");
        return 1;
    }
    return met ? 0 : 1;
}
