#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A kept picture whose reading ends only when the test lets it: a named pipe at the entry's path
// that a thread of the test writes the picture into, standing in for a picture that takes long
// to read or decode. Should the app read it on the main thread, the test could never let it, so
// the thread gives up after a while, writes the picture, and says so (gaveUp()).
class HeldDiskEntry {
public:
    HeldDiskEntry(const QString& path, const QByteArray& picture);
    ~HeldDiskEntry(); // lets it and waits for the thread
    HeldDiskEntry(const HeldDiskEntry&) = delete;
    HeldDiskEntry& operator=(const HeldDiskEntry&) = delete;

    bool made() const { return m_made; }
    bool gaveUp() const { return m_gaveUp.load(); }
    // Writes the picture, which ends the reading.
    void let();

private:
    QString m_path;
    bool m_made = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_let = false;
    std::atomic<bool> m_gaveUp{false};
    std::thread m_writer;
};
