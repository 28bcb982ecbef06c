/*
 * Installs a factory whose sources all share one Script. start() counts, stores the report
 * callback and, unless held, posts each fix to a later event-loop turn. stop() counts and clears
 * the callback. deliver() reports the fixes synchronously through whichever callback is stored.
 */
#include "support/ScriptedLocationSource.h"

#include <QTimer>

namespace {
class Source : public LocationSource {
public:
    explicit Source(std::shared_ptr<ScriptedLocationSource::Script> script)
        : m_script(std::move(script)) {}

    void start(Report report) override {
        ++m_script->starts;
        m_script->report = std::move(report);
        if (m_script->held)
            return;
        for (const Coordinate& fix : m_script->fixes) {
            // Each posted call reads script->report when it runs, not when it is posted, so a
            // stop() before then drops that fix. m_context ties the calls to this source, so they
            // never run after it is destroyed.
            QTimer::singleShot(0, &m_context, [script = m_script, fix] {
                if (const LocationSource::Report report = script->report)
                    report(fix);
            });
        }
    }
    void stop() override {
        ++m_script->stops;
        m_script->report = nullptr;
    }

private:
    std::shared_ptr<ScriptedLocationSource::Script> m_script;
    QObject m_context;
};
} // namespace

ScriptedLocationSource::ScriptedLocationSource(QList<Coordinate> fixes, bool held)
    : m_script(std::make_shared<Script>()) {
    m_script->fixes = std::move(fixes);
    m_script->held = held;
    LocationSource::setFactory([script = m_script] { return std::make_unique<Source>(script); });
}

ScriptedLocationSource::~ScriptedLocationSource() {
    LocationSource::setFactory(nullptr);
}

void ScriptedLocationSource::deliver() {
    for (const Coordinate& fix : m_script->fixes) {
        if (const LocationSource::Report report = m_script->report)
            report(fix);
    }
}
