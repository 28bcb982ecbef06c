// The app as a user starts it (start-up steps, storyboards, the first screen, the system's
// network information followed) against a bare Qt Widgets program of its own (bare_qt login: the
// login's texts, fields and button on a window of the same size, linked with nothing of the app),
// each a child process of this one, in interleaved pairs. Two figures: the time from the
// launcher's reading of the monotonic clock just before it starts the child to the first frame
// painted, and the resident memory 1.5 s after that frame.
#include "LaunchClock.h"
#include "Pairs.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/QtKeychainStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontWarmUp.h"
#include "platform/ui/Window.h"
#include "support/FixtureServer.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {
// Prints the time of the first paint of anything in the window (the window itself may get no
// paint of its own when its content covers it), then the resident memory 1.5 s later, and quits.
class FirstPaint : public QObject {
public:
    QWidget* target = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == target) {
            done = true;
            std::printf("%.2f\n", LaunchClock::sinceLaunch());
            std::fflush(stdout);
            QTimer::singleShot(1500, qApp, [] {
                std::printf("%.0f\n", LaunchClock::residentKilobytes());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }
    bool done = false;
};

// The app as main() starts it, in the data folder and with the gateway the launcher chose; the
// store's version lookup is the only service replaced (it would ask the internet).
int runApp(int argc, char* argv[]) {
    FontWarmUp::prepare();
    QApplication app(argc, argv);
    Log::install();
    Keychain::chooseStore(&QtKeychainStore::ifAnswering);
    FirstPaint probe;
    app.installEventFilter(&probe);
    AppDelegate::Services services;
    services.storeLookup = [](const QUrl&, std::function<void(const QByteArray&)>) {};
    AppDelegate::setServices(services);
    probe.target = Application::shared()->window();
    QTimer::singleShot(20000, qApp, &QCoreApplication::quit);
    int status = 0;
    {
        AppDelegate delegate;
        delegate.didFinishLaunching();
        status = app.exec();
    }
    Keychain::setSecretStore(nullptr);
    return status;
}

struct Launch {
    double firstFrameMs = -1;
    double residentKb = -1;
};

Launch launch(const QString& program, const QString& mode) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A first start: an empty data folder of its own each time, and a gateway that refuses at
    // once, so that the launch's first request does not go out to the internet. Set for both
    // sides alike (the bare program reads neither).
    QTemporaryDir dataHome;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    environment.insert(QStringLiteral("SPWAPP_GATEWAY"),
                       QStringLiteral("http://127.0.0.1:%1/").arg(FixtureServer::unusedPort()));
    // Headless unless a display was chosen.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) &&
        !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    environment.insert(QStringLiteral("SPW_BENCH_T0_NS"), LaunchClock::startReading());
    child.setProcessEnvironment(environment);
    child.start(program, {mode});
    if (!child.waitForFinished(40000))
        return {};
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    return {lines.value(0).toDouble(), lines.value(1).toDouble()};
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "app") == 0)
        return runApp(argc, argv);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_qt");
    Pairs::printLoad();
    Pairs::Result memory;
    bool failed = false;
    const auto run = [&](const QString& program, const QString& mode, Pairs::Figure& rss) {
        const Launch result = launch(program, mode);
        if (result.firstFrameMs <= 0 || result.residentKb <= 0)
            failed = true;
        rss.values.push_back(result.residentKb / 1024);
        return result.firstFrameMs;
    };
    // A start varies by tens of milliseconds from one to the next on a shared machine: enough
    // pairs that the median stays put from run to run.
    const Pairs::Result time = Pairs::interleave(
        21, [&] { return run(self, QStringLiteral("app"), memory.ours); },
        [&] { return run(bare, QStringLiteral("login"), memory.bare); });
    for (size_t i = 0; i < memory.ours.values.size(); ++i)
        memory.ratio.values.push_back(memory.ours.values[i] / memory.bare.values[i]);
    if (failed) {
        std::printf("startup: a child failed to report\n");
        return 1;
    }
    bool met = Pairs::print("process start to first frame: the app vs a bare login window", time,
                            "ms", 1.25);
    met =
        Pairs::print("resident memory 1.5 s after the first frame: the app vs a bare login window",
                     memory, "MB", 1.3) &&
        met;
    return met ? 0 : 1;
}
