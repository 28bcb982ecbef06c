// The app as a user starts it (start-up steps, storyboards, the first screen, the system's
// network information followed) against a bare Qt Widgets window of the same size, each a child
// process of this one, in interleaved pairs. Two figures: the time from process start to the
// first frame painted, and the resident memory 1.5 s after that frame.
#include "Pairs.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/QtKeychainStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontWarmUp.h"
#include "platform/ui/Window.h"
#include "support/FixtureServer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <ctime>
#include <unistd.h>

namespace {
// Milliseconds since the kernel started this process.
double sinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return -1;
}

// Prints the time of the first paint of anything in the window (the window itself may get no
// paint of its own when its content covers it), then the resident memory 1.5 s later, and quits.
class FirstPaint : public QObject {
public:
    QWidget* target = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == target) {
            done = true;
            std::printf("%.1f\n", sinceProcessStart());
            std::fflush(stdout);
            QTimer::singleShot(1500, qApp, [] {
                std::printf("%.0f\n", residentKilobytes());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }
    bool done = false;
};

int runChild(int argc, char* argv[], bool appMode) {
    if (appMode)
        FontWarmUp::prepare(); // as main() does
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<AppDelegate> delegate;
    QWidget bare;
    if (appMode) {
        // Private folders, and a gateway that refuses at once: the launch's first request must
        // not go out to the internet from a benchmark.
        env = std::make_unique<TestEnvironment>(
            QStringLiteral("http://127.0.0.1:%1/").arg(FixtureServer::unusedPort()));
        Keychain::chooseStore(&QtKeychainStore::ifAnswering); // as main() does
        AppDelegate::Services services;
        // The store's version lookup is the only service replaced: it would ask the internet.
        services.storeLookup = [](const QUrl&, std::function<void(const QByteArray&)>) {};
        AppDelegate::setServices(services);
        probe.target = Application::shared()->window();
        delegate = std::make_unique<AppDelegate>();
        delegate->didFinishLaunching();
    } else {
        bare.resize(375, 667);
        probe.target = &bare;
        bare.show();
    }
    QTimer::singleShot(20000, qApp, &QCoreApplication::quit);
    const int status = app.exec();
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
    // Headless unless a display was chosen.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) &&
        !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(program, {mode});
    if (!child.waitForFinished(40000))
        return {};
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    return {lines.value(0).toDouble(), lines.value(1).toDouble()};
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && (qstrcmp(argv[1], "app") == 0 || qstrcmp(argv[1], "bare") == 0))
        return runChild(argc, argv, qstrcmp(argv[1], "app") == 0);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    Pairs::printLoad();
    Pairs::Result memory;
    bool failed = false;
    const auto run = [&](const QString& mode, Pairs::Figure& rss) {
        const Launch result = launch(self, mode);
        if (result.firstFrameMs <= 0 || result.residentKb <= 0)
            failed = true;
        rss.values.push_back(result.residentKb / 1024);
        return result.firstFrameMs;
    };
    // A start varies by tens of milliseconds from one to the next on a shared machine: enough
    // pairs that the median stays put from run to run.
    const Pairs::Result time = Pairs::interleave(
        21, [&] { return run(QStringLiteral("app"), memory.ours); },
        [&] { return run(QStringLiteral("bare"), memory.bare); });
    for (size_t i = 0; i < memory.ours.values.size(); ++i)
        memory.ratio.values.push_back(memory.ours.values[i] / memory.bare.values[i]);
    if (failed) {
        std::printf("startup: a child failed to report\n");
        return 1;
    }
    bool met =
        Pairs::print("process start to first frame: the app vs a bare window", time, "ms", 1.5);
    met = Pairs::print("resident memory 1.5 s after the first frame: the app vs a bare window",
                       memory, "MB", 1.5) &&
          met;
    return met ? 0 : 1;
}
