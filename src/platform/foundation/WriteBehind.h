#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Files written behind the caller. write() returns at once; one worker thread then replaces each
// file atomically (a synced temporary file renamed over it, 0600), in the order asked, so a kill
// at any moment leaves the old file or the new one. A write of a file whose earlier write is
// still waiting replaces that one (one write to disk for both). Until a file is on disk,
// pending() answers what it will hold, so readers in this process see a write at once.
// Everything waiting is written before the application object goes and before the process
// ends (flush()).
class WriteBehind {
public:
    // nullopt: remove the file.
    using Content = std::optional<QByteArray>;

    static void write(const QString& path, Content content);
    // A job that writes `path` its own way (a settings file, say), run by the same worker in the
    // same order; a later job or write of `path` while it waits replaces it, so a job writes
    // everything waiting for its file. pending() knows nothing of what a job writes.
    static void run(const QString& path, std::function<void()> job);
    // What a waiting write will leave at `path`; nothing when no write of it waits.
    static std::optional<Content> pending(const QString& path);
    // Returns once every write asked so far is on disk (or has failed and been logged).
    static void flush();

    // Tests: while held, the worker leaves everything waiting.
    static void setHeld(bool held);
};
