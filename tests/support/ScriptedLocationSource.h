#pragma once

#include "platform/services/LocationService.h"

#include <QList>
#include <QObject>
#include <memory>

// A location source for tests: every source the app makes while it is installed reports the
// scripted fixes on a later turn of the event loop after start() (none: no permission or no fix),
// or, when held, only once deliver() is called. It records how often it was started and stopped.
class ScriptedLocationSource {
public:
    struct Script {
        QList<Coordinate> fixes;
        bool held = false;
        int starts = 0;
        int stops = 0;
        LocationSource::Report report; // of the last source started, while it runs
    };

    // Installs the factory; the destructor puts the desktop's source back.
    explicit ScriptedLocationSource(QList<Coordinate> fixes = {}, bool held = false);
    ~ScriptedLocationSource();
    ScriptedLocationSource(const ScriptedLocationSource&) = delete;
    ScriptedLocationSource& operator=(const ScriptedLocationSource&) = delete;

    int starts() const { return m_script->starts; }
    int stops() const { return m_script->stops; }
    bool isRunning() const { return bool(m_script->report); }
    // Reports the held fixes now, one after another, while the source runs.
    void deliver();

private:
    std::shared_ptr<Script> m_script;
};
