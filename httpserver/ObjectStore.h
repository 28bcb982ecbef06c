#pragma once

#include "HttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

class QFile;
class QTemporaryDir;

// The objects of the server's object store by key (HttpServer::enableUploadRoute). The newest
// stay in memory within a bound; older ones move to files of a folder of the store's own, made
// on first need under the temporary folder, readable by its owner alone and removed with the
// store. A file is named by the store, never by a key. Not thread-safe: the server's mutex
// guards it.
//
// A server killed outright cannot remove its folder, so each folder holds a lock file that its
// store keeps locked (flock) while it lives: the system lets the lock go with the process,
// however it ends, and no later process holds it by reusing a number. A store, as it is made,
// removes every such folder of its user whose lock is free; one being made, its lock not yet in
// place, and anything else under the temporary folder are left alone, and no link is followed.
class ObjectStore {
public:
    // What a reader is given: the bytes in memory, shared with the store, or a file opened for
    // this reader alone, which stays readable whatever becomes of the object meanwhile.
    struct Read {
        QByteArray data;
        std::shared_ptr<QFile> file;
        qint64 fileBytes = 0;
        QByteArray type;
    };

    ObjectStore();
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // Keeps `data` under `key` in place of what the key held. What the objects take in all,
    // and what they take in memory, stay within the bounds (0 leaves one out): the oldest go to
    // disk to make room in memory. False, and nothing changed but where older objects are
    // kept, when there is no room in all, or the disk refuses what must go to it.
    bool put(const QString& key, const QByteArray& data, const QByteArray& type, qint64 maxBytes,
             qint64 maxMemoryBytes);
    // The object under `key`; nothing for an unknown key, or one whose file cannot be opened.
    std::optional<Read> read(const QString& key) const;
    bool contains(const QString& key) const { return m_objects.contains(key); }
    // Every object's bytes, read back from disk where kept there.
    QMap<QString, QByteArray> all() const;
    HttpServer::Storage usage() const;

private:
    struct Object {
        QByteArray data; // empty while on disk
        QString file;    // its file's name in the folder, empty while in memory
        qint64 bytes = 0;
        QByteArray type;
        quint64 serial = 0; // the order of the uploads: the oldest go to disk first
    };

    // What an object takes in memory besides its bytes: its key, type and entry.
    static qint64 entryBytes(const QString& key, const QByteArray& type);
    // Writes the bytes to a new file of the folder; its name, or nothing when it failed.
    std::optional<QString> write(const QByteArray& data);
    bool moveToDisk(const QString& key);
    void remove(const QString& key);
    QString path(const QString& file) const;

    QHash<QString, Object> m_objects;
    // The keys of the objects in memory by the order they came.
    QMap<quint64, QString> m_inMemory;
    quint64 m_serial = 0;
    quint64 m_files = 0;
    qint64 m_memoryBytes = 0;
    qint64 m_diskBytes = 0;
    std::unique_ptr<QTemporaryDir> m_folder;
    // The folder's lock file, open and locked while the folder is there.
    int m_lock = -1;
};
