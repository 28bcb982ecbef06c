/*
 * Sets process-wide state for one test and undoes it. The constructor installs logging, roots the
 * folders in a temporary directory, pins the clock and zone, loads deployment settings, then
 * relaunches the session and clears the handler's API address and login hook. The destructor drops
 * the session and flushes writes before the temporary directory goes. LogCapture feeds log lines
 * into mutex-guarded shared state.
 */
#include "support/TestEnvironment.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWBaseHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WriteBehind.h"
#include "platform/services/PushService.h"
#include "platform/ui/ScreenMetrics.h"

#include <QCoreApplication>
#include <QMutex>

TestEnvironment::TestEnvironment(const QString& gateway) {
    Log::install();
    // Pictures of screens show them at the phone's scale: their artwork is rendered for it.
    if (qEnvironmentVariableIsSet("SPW_SCREENS_DIR"))
        ScreenMetrics::setPixelRatio(ScreenMetrics::scale());
    // Everything stored from here on lands in m_dir, which is removed with this object.
    Folders::setRoot(m_dir.path());
    Clock::pin(pinnedNow());
    Clock::setTimeZone(QTimeZone("Asia/Shanghai"));
    DeploymentSettings::instance().load(DeploymentSettings::defaultPath());
    if (!gateway.isEmpty())
        pointGatewayAt(gateway);
    PushService::instance().setRegistrationID(std::nullopt);
    // Runs after the folders and settings are in place, so the new session reads from the
    // temporary directory.
    relaunch();
    SPWBaseHandler::resetBaseAPIURL();
    SPWBaseHandler::setRepeatLoginHook(nullptr);
}

TestEnvironment::~TestEnvironment() {
    SPWSession::resetSharedInstance();
    // Let releases queued to the main thread run while the folders still exist.
    QCoreApplication::processEvents();
    // Writes still pending are flushed while m_dir exists, since members are destroyed after this
    // body.
    WriteBehind::flush();
    Clock::reset();
}

void TestEnvironment::pointGatewayAt(const QString& gateway) {
    DeploymentSettings::instance().setGatewayAddress(gateway);
}

void TestEnvironment::relaunch() {
    // A new launch reads what the last one left on disk.
    WriteBehind::flush();
    SPWSession::resetSharedInstance();
    SPWSession::sharedInstance();
}

QDateTime TestEnvironment::pinnedNow() {
    return QDateTime(QDate(2026, 12, 14), QTime(9, 30), QTimeZone("Asia/Shanghai"));
}

struct LogCapture::State {
    QMutex mutex;
    QStringList lines;
};

LogCapture::LogCapture()
    : m_state(std::make_shared<State>()) {
    // The sink holds only a weak pointer, so a line logged after this capture is gone is dropped
    // instead of touching freed state. The mutex covers sinks called from other threads.
    std::weak_ptr<State> weak = m_state;
    Log::setSink([weak](QtMsgType, const QString& line) {
        if (auto state = weak.lock()) {
            QMutexLocker lock(&state->mutex);
            state->lines.append(line);
        }
    });
}

LogCapture::~LogCapture() {
    Log::setSink(nullptr);
}

QStringList LogCapture::lines() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->lines;
}
