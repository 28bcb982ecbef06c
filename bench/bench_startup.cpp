// Time from process start to the first screen painted: the app's launch (delegate start-up,
// storyboards, welcome screen) against a bare Qt Widgets window of the same size. The parent
// runs each as a child process once and prints both and their ratio.
#include "app/AppDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/Reachability.h"
#include "platform/ui/Window.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <cstdio>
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

// Reports the first paint of anything in the window and quits (the window itself may get no
// paint of its own when its content covers it).
class FirstPaint : public QObject {
public:
    QWidget* target = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == target) {
            done = true;
            std::printf("%.1f\n", sinceProcessStart());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
    bool done = false;
};

int runChild(int argc, char* argv[], bool appMode) {
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<AppDelegate> delegate;
    QWidget bare;
    if (appMode) {
        env = std::make_unique<TestEnvironment>();
        AppDelegate::Services services;
        services.storeLookup = [](const QUrl&, std::function<void(const QByteArray&)>) {};
        services.watchSystemNetwork = false;
        AppDelegate::setServices(services);
        probe.target = Application::shared()->window();
        delegate = std::make_unique<AppDelegate>();
        delegate->didFinishLaunching();
    } else {
        bare.resize(375, 667);
        probe.target = &bare;
        bare.show();
    }
    QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
    return app.exec();
}

double measure(const QString& program, const QString& mode) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Headless unless a display was chosen.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) &&
        !environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(program, {mode});
    if (!child.waitForFinished(30000))
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && (qstrcmp(argv[1], "app") == 0 || qstrcmp(argv[1], "bare") == 0))
        return runChild(argc, argv, qstrcmp(argv[1], "app") == 0);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const double bare = measure(self, QStringLiteral("bare"));
    const double launched = measure(self, QStringLiteral("app"));
    if (bare <= 0 || launched <= 0) {
        std::printf("startup: measurement failed (bare %.1f ms, app %.1f ms)\n", bare, launched);
        return 1;
    }
    std::printf("startup: bare window %.1f ms, app first screen %.1f ms, ratio %.2f\n", bare,
                launched, launched / bare);
    return 0;
}
