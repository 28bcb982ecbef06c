#include "support/HeldDiskEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

HeldDiskEntry::HeldDiskEntry(const QString& path, const QByteArray& picture) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_path = path;
    m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (!m_made)
        return;
    m_writer = std::thread([this, path, picture] {
        QFile pipe(path);
        if (!pipe.open(QIODevice::WriteOnly)) // waits for a reader
            return;
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_let; }))
            m_gaveUp = true;
        pipe.write(picture);
    });
}

HeldDiskEntry::~HeldDiskEntry() {
    let();
    if (!m_writer.joinable())
        return;
    // A writer still waiting for a reader (the entry was never read) is let go by one that
    // opens and closes the pipe without waiting.
    const int reader = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
    m_writer.join();
    if (reader >= 0)
        ::close(reader);
}

void HeldDiskEntry::let() {
    {
        std::lock_guard lock(m_mutex);
        m_let = true;
    }
    m_changed.notify_all();
}
