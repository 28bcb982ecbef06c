// The app as a user starts it (start-up steps, storyboards, the first screen, the system's
// network information followed) against a bare Qt Widgets program of its own (bare_login: the
// login's texts, fields and button on a window of the same size, linked with Qt Widgets alone),
// each a child process of this one, in interleaved pairs. Two figures: the time from the
// launcher's reading of the monotonic clock just before it starts the child to the first frame
// (the end of the window's first painted pass, FrameProbe.h), and the resident memory 1.5 s
// after that frame. SPW_BENCH_CPUS pins both sides to the same CPUs; SPW_BENCH_INSTRUCTIONS
// counts instructions to the frame instead (Instructions.h).
#include "FrameProbe.h"
#include "Instructions.h"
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
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {
// The app as main() starts it, in the data folder and with the gateway the launcher chose; the
// store's version lookup is the only service replaced (it would ask the internet). Prints the
// time of the first frame (the end of the window's first painted pass), then the resident memory
// 1.5 s later, and quits.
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
    app.counted = &FrameProbe::reportFrameThenMemory;
    QTimer::singleShot(qEnvironmentVariableIsSet("SPW_BENCH_WRAP") ? 240000 : 20000, qApp,
                       &QCoreApplication::quit);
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
    double firstFrameMs = -1; // or millions of instructions to it, when counting
    double residentKb = -1;
};

Launch launch(const QString& program, const QStringList& arguments) {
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
    const QString counts =
        Instructions::counting() ? Instructions::outFile(QFileInfo(program).fileName()) : QString();
    if (!counts.isEmpty())
        Instructions::prepare(environment);
    QStringList command = Instructions::command(program, arguments, counts);
    environment.insert(QStringLiteral("SPW_BENCH_T0_NS"), LaunchClock::startReading());
    child.setProcessEnvironment(environment);
    child.start(command.takeFirst(), command);
    if (!child.waitForFinished(counts.isEmpty() ? 40000 : 600000))
        return {};
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    if (!counts.isEmpty())
        return {lines.value(0).toDouble() > 0 ? Instructions::millions(counts) : -1, 0};
    return {lines.value(0).toDouble(), lines.value(1).toDouble()};
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "app") == 0)
        return runApp(argc, argv);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_login");
    Pairs::printLoad();
    Pairs::Result memory;
    bool failed = false;
    const bool counting = Instructions::counting();
    const auto run = [&](const QString& program, const QStringList& arguments, Pairs::Figure& rss) {
        const Launch result = launch(program, arguments);
        if (result.firstFrameMs <= 0 || (!counting && result.residentKb <= 0))
            failed = true;
        rss.values.push_back(result.residentKb / 1024);
        return result.firstFrameMs;
    };
    // A start varies by tens of milliseconds from one to the next on a shared machine: enough
    // pairs that the median stays put from run to run. An instruction count varies little.
    const int asked = qEnvironmentVariableIntValue("SPW_BENCH_PAIRS");
    const int pairs = asked > 0 ? asked : counting ? 3 : 21;
    const Pairs::Result time = Pairs::interleave(
        pairs, [&] { return run(self, {QStringLiteral("app")}, memory.ours); },
        [&] { return run(bare, {}, memory.bare); });
    for (size_t i = 0; i < memory.ours.values.size(); ++i)
        memory.ratio.values.push_back(memory.ours.values[i] / memory.bare.values[i]);
    if (failed) {
        std::printf("startup: a child failed to report\n");
        return 1;
    }
    if (counting)
        return Pairs::print("instructions from the launch to the first frame: the app vs a bare "
                            "login window",
                            time, "M", 1.3)
                   ? 0
                   : 1;
    bool met = Pairs::print("process start to first frame: the app vs a bare login window", time,
                            "ms", Instructions::wallTarget(Instructions::pinned() ? 1.3 : 1.25));
    met =
        Pairs::print("resident memory 1.5 s after the first frame: the app vs a bare login window",
                     memory, "MB", 1.3) &&
        met;
    return met ? 0 : 1;
}
