#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

// A file holding one archived object: its class name and its properties by name. An archive of
// nothing is a valid file that reads back as nothing. Writes go to the disk behind the caller
// (WriteBehind): atomic, in order, and read back at once in this process.
class KeyedArchive {
public:
    struct Object {
        QString className;
        QVariantMap properties;
    };

    // False only when the object cannot be encoded; a failing disk is logged by the writer.
    static bool write(const QString& path, const std::optional<Object>& object);
    static std::optional<Object> read(const QString& path);
    // The same bytes as the file, in memory.
    static QByteArray encode(const std::optional<Object>& object);
    static std::optional<Object> decode(const QByteArray& bytes);

    // A write goes to "<name>.XXXXXX" beside the file (six letters or digits) and is renamed
    // over it when complete, so a process killed meanwhile leaves that file behind. Removes such
    // leftovers of the archive at `path`, nothing else of its folder; call it before any write.
    static void removeStaleTemporaries(const QString& path);
    static bool isTemporaryOf(const QString& fileName, const QString& archiveName);
};
