#include "ObjectStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What an object's entry takes beside its key and type (the hash node, the strings' headers, its
// file's name), so that a flood of empty objects is bounded too.
constexpr qint64 EntryOverhead = 256;

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// A store's folder is named this, and six letters or digits.
constexpr char FolderPrefix[] = "sproutway-uploads-";
constexpr int FolderLetters = 6;
// Its lock file, and the name that file has until it is locked. Both are hidden, so that the
// folder lists the objects' files alone.
constexpr char LockName[] = ".lock";
constexpr char LockMaking[] = ".lock-making";

bool isStoreFolder(const char* name) {
    const size_t prefix = sizeof FolderPrefix - 1;
    if (std::strncmp(name, FolderPrefix, prefix) != 0 ||
        std::strlen(name) != prefix + FolderLetters)
        return false;
    return std::all_of(name + prefix, name + prefix + FolderLetters, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The names of a folder's entries but "." and "..", read from a descriptor of it that stays
// open.
std::vector<QByteArray> entries(int folder) {
    std::vector<QByteArray> names;
    const int listing = ::dup(folder);
    DIR* directory = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!directory) {
        if (listing >= 0)
            ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(directory);
    return names;
}

// A lock file in the new folder, locked; its descriptor, or -1. It takes its name only once
// locked, so that a server looking for leftovers meanwhile never finds it free.
int takeLock(const QString& folder) {
    const QByteArray making = QFile::encodeName(folder + QLatin1Char('/') + LockMaking);
    const QByteArray lock = QFile::encodeName(folder + QLatin1Char('/') + LockName);
    const int file =
        ::open(making.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return -1;
    if (::flock(file, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(making.constData(), lock.constData()) != 0) {
        const int error = errno;
        ::unlink(making.constData());
        ::close(file);
        errno = error;
        return -1;
    }
    return file;
}

// Removes the entry `name` of the temporary folder (open as `parent`) where it is a store's
// folder whose server is gone: a folder, not a link, of this user, with a lock file whose lock
// is free. Everything is reached from the folder as opened, so an entry swapped for a link
// meanwhile leads nowhere else. The lock goes last, so that a folder that cannot be emptied is
// still known for a leftover.
void removeIfLeft(int parent, const char* name) {
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat status = {};
    const int lock = ::fstat(folder, &status) == 0 && status.st_uid == ::geteuid()
                         ? ::openat(folder, LockName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC)
                         : -1;
    if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0) {
        bool emptied = true;
        for (const QByteArray& entry : entries(folder)) {
            if (entry != LockName)
                emptied = ::unlinkat(folder, entry.constData(), 0) == 0 && emptied;
        }
        if (emptied && ::unlinkat(folder, LockName, 0) == 0)
            ::unlinkat(parent, name, AT_REMOVEDIR);
    }
    if (lock >= 0)
        ::close(lock);
    ::close(folder);
}

// Removes what stores of servers no longer running left under the temporary folder.
void removeLeftovers() {
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty())
        return;
    const int parent =
        ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return;
    for (const QByteArray& name : entries(parent)) {
        if (isStoreFolder(name.constData()))
            removeIfLeft(parent, name.constData());
    }
    ::close(parent);
}

} // namespace

ObjectStore::ObjectStore() {
    removeLeftovers();
}

ObjectStore::~ObjectStore() {
    // The folder goes while its lock is held, so that no other server takes it for a leftover
    // half way.
    m_folder.reset();
    if (m_lock >= 0)
        ::close(m_lock);
}

qint64 ObjectStore::entryBytes(const QString& key, const QByteArray& type) {
    return key.size() * qint64(sizeof(QChar)) + type.size() + EntryOverhead;
}

bool ObjectStore::put(const QString& key, const QByteArray& data, const QByteArray& type,
                      qint64 maxBytes, qint64 maxMemoryBytes) {
    const auto old = m_objects.constFind(key);
    const bool replaces = old != m_objects.constEnd();
    const qint64 oldMemory =
        replaces ? entryBytes(key, old->type) + (old->file.isEmpty() ? old->bytes : 0) : 0;
    const qint64 oldDisk = replaces && !old->file.isEmpty() ? old->bytes : 0;
    const qint64 entry = entryBytes(key, type);
    if (maxBytes > 0 &&
        m_memoryBytes + m_diskBytes - oldMemory - oldDisk + entry + data.size() > maxBytes)
        return false;

    qint64 memoryAfter = m_memoryBytes - oldMemory + entry + data.size();
    // One that would not fit in memory alone goes straight to disk.
    std::optional<QString> file;
    if (maxMemoryBytes > 0 && entry + data.size() > maxMemoryBytes) {
        file = write(data);
        if (!file)
            return false;
        memoryAfter -= data.size();
    }
    const auto discard = [this, &file] {
        if (file)
            QFile::remove(path(*file));
    };
    // The oldest others make room. Replies still writing one keep its bytes until they end;
    // what they hold is bounded with the replies.
    while (maxMemoryBytes > 0 && memoryAfter > maxMemoryBytes) {
        const auto oldest = std::find_if(m_inMemory.cbegin(), m_inMemory.cend(),
                                         [&key](const QString& k) { return k != key; });
        if (oldest == m_inMemory.cend())
            break;
        const QString moving = *oldest;
        const qint64 bytes = m_objects.value(moving).bytes;
        if (!moveToDisk(moving)) {
            discard();
            return false;
        }
        memoryAfter -= bytes;
    }
    if (maxMemoryBytes > 0 && memoryAfter > maxMemoryBytes) {
        discard(); // the entries alone fill the memory's share
        return false;
    }

    remove(key);
    Object object;
    object.bytes = data.size();
    object.type = type;
    object.serial = ++m_serial;
    m_memoryBytes += entry;
    if (file) {
        object.file = *file;
        m_diskBytes += object.bytes;
    } else {
        object.data = data;
        m_memoryBytes += object.bytes;
        m_inMemory.insert(object.serial, key);
    }
    m_objects.insert(key, object);
    return true;
}

std::optional<ObjectStore::Read> ObjectStore::read(const QString& key) const {
    const auto it = m_objects.constFind(key);
    if (it == m_objects.constEnd())
        return std::nullopt;
    Read read;
    read.type = it->type;
    if (it->file.isEmpty()) {
        read.data = it->data;
        return read;
    }
    // A handle of the reader's own: removing the file later leaves it readable to the end.
    auto file = std::make_shared<QFile>(path(it->file));
    if (!file->open(QIODevice::ReadOnly)) {
        qWarning("HttpServer: cannot read a stored object: %s", qPrintable(file->errorString()));
        return std::nullopt;
    }
    read.file = std::move(file);
    read.fileBytes = it->bytes;
    return read;
}

QMap<QString, QByteArray> ObjectStore::all() const {
    QMap<QString, QByteArray> objects;
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
        if (it->file.isEmpty()) {
            objects.insert(it.key(), it->data);
            continue;
        }
        QFile file(path(it->file));
        objects.insert(it.key(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return objects;
}

HttpServer::Storage ObjectStore::usage() const {
    return {int(m_objects.size()), m_memoryBytes, m_diskBytes};
}

std::optional<QString> ObjectStore::write(const QByteArray& data) {
    if (!m_folder) {
        // Empty when TMPDIR names no folder: the folder would land in the root.
        const QString temporary = QDir::tempPath();
        if (temporary.isEmpty()) {
            qWarning("HttpServer: no temporary folder to keep stored objects in");
            return std::nullopt;
        }
        auto folder = std::make_unique<QTemporaryDir>(temporary + QLatin1Char('/') +
                                                      QLatin1String(FolderPrefix) +
                                                      QString(FolderLetters, QLatin1Char('X')));
        // What clients uploaded is for the server's user alone.
        if (!folder->isValid() ||
            !QFile::setPermissions(folder->path(), OwnerOnly | QFile::ExeOwner)) {
            qWarning("HttpServer: cannot make a folder for stored objects: %s",
                     qPrintable(folder->errorString()));
            return std::nullopt;
        }
        m_lock = takeLock(folder->path());
        if (m_lock < 0) {
            qWarning("HttpServer: cannot lock the folder for stored objects: %s",
                     qPrintable(qt_error_string(errno)));
            return std::nullopt;
        }
        m_folder = std::move(folder);
    }
    const QString name = QString::number(++m_files);
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly) ||
        file.write(data) != data.size() || !file.flush()) {
        qWarning("HttpServer: cannot keep a stored object on disk: %s",
                 qPrintable(file.errorString()));
        if (file.isOpen())
            file.remove();
        return std::nullopt;
    }
    return name;
}

bool ObjectStore::moveToDisk(const QString& key) {
    Object& object = m_objects[key];
    const std::optional<QString> file = write(object.data);
    if (!file)
        return false;
    m_inMemory.remove(object.serial);
    m_memoryBytes -= object.bytes;
    m_diskBytes += object.bytes;
    object.data = QByteArray();
    object.file = *file;
    return true;
}

void ObjectStore::remove(const QString& key) {
    const auto it = m_objects.constFind(key);
    if (it == m_objects.constEnd())
        return;
    m_memoryBytes -= entryBytes(key, it->type);
    if (it->file.isEmpty()) {
        m_memoryBytes -= it->bytes;
        m_inMemory.remove(it->serial);
    } else {
        // A reply reading it keeps its own handle.
        QFile::remove(path(it->file));
        m_diskBytes -= it->bytes;
    }
    m_objects.erase(it);
}

QString ObjectStore::path(const QString& file) const {
    return m_folder->filePath(file);
}
