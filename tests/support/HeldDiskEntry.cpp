#include "support/HeldDiskEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <sys/stat.h>

HeldDiskEntry::HeldDiskEntry(const QString& path, const QByteArray& picture) {
    QDir().mkpath(QFileInfo(path).absolutePath());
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
    if (m_writer.joinable())
        m_writer.join();
}

void HeldDiskEntry::let() {
    {
        std::lock_guard lock(m_mutex);
        m_let = true;
    }
    m_changed.notify_all();
}
