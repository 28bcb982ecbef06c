/*
 * Stores one optional Object as a QDataStream framed by a magic number, a version and a presence
 * flag. encode and decode share encodeTo and decodeFrom with write and read, so the bytes in
 * memory equal the bytes on disk. write hands the bytes to WriteBehind and returns before they
 * reach the disk, and read therefore looks at WriteBehind's pending bytes before opening the file.
 * removeStaleTemporaries flushes those pending writes and then deletes leftover temporary files
 * named after the archive.
 */
#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/WriteBehind.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr quint32 Magic = 0x53505741; // "SPWA"
// A file of any other version decodes as nothing rather than as a misread object.
constexpr quint32 Version = 1;

void encodeTo(QDataStream& out, const std::optional<KeyedArchive::Object>& object) {
    // A fixed stream version keeps the encoding of QString and QVariantMap the same for whichever
    // Qt reads it back.
    out.setVersion(QDataStream::Qt_6_4);
    // The presence flag lets an archive of nothing round-trip as a valid file.
    out << Magic << Version << bool(object);
    if (object)
        out << object->className << object->properties;
}

std::optional<KeyedArchive::Object> decodeFrom(QDataStream& in) {
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    bool present = false;
    in >> magic >> version;
    // An empty or short file reads zeros here and fails this test.
    if (magic != Magic || version != Version)
        return std::nullopt;
    in >> present;
    // An absent object and an unreadable one both come back as nothing, so a caller cannot tell
    // them apart.
    if (!present || in.status() != QDataStream::Ok)
        return std::nullopt;
    KeyedArchive::Object object;
    in >> object.className >> object.properties;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return object;
}
} // namespace

bool KeyedArchive::write(const QString& path, const std::optional<Object>& object) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    encodeTo(out, object);
    // Only encoding can fail here; a disk failure happens later inside WriteBehind.
    if (out.status() != QDataStream::Ok)
        return false;
    WriteBehind::write(path, std::move(bytes));
    return true;
}

std::optional<KeyedArchive::Object> KeyedArchive::read(const QString& path) {
    // A write still on its way to the disk is what the file holds for us.
    if (const auto waiting = WriteBehind::pending(path)) {
        // A pending entry holding no bytes reads as nothing.
        if (!*waiting)
            return std::nullopt;
        return decode(**waiting);
    }
    QFile file(path);
    // A missing or unreadable file reads as nothing.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    return decodeFrom(in);
}

QByteArray KeyedArchive::encode(const std::optional<Object>& object) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    encodeTo(out, object);
    return bytes;
}

std::optional<KeyedArchive::Object> KeyedArchive::decode(const QByteArray& bytes) {
    QDataStream in(bytes);
    return decodeFrom(in);
}

bool KeyedArchive::isTemporaryOf(const QString& fileName, const QString& archiveName) {
    // For an archive "state.bin" (9 characters) a leftover must be 9 + 1 + 6 = 16 characters, e.g.
    // "state.bin.a1B2c3"; "state.bin.tmp" has 13 and is rejected.
    constexpr qsizetype Suffix = 6; // QSaveFile's "XXXXXX"
    if (fileName.size() != archiveName.size() + 1 + Suffix || !fileName.startsWith(archiveName) ||
        fileName.at(archiveName.size()) != QLatin1Char('.'))
        return false;
    // Only ASCII letters and digits pass; "state.bin.old~12" fails on "~".
    for (const QChar c : QStringView(fileName).right(Suffix))
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    return true;
}

void KeyedArchive::removeStaleTemporaries(const QString& path) {
    // A save of this process still under way writes such a file too: let it land first.
    WriteBehind::flush();
    const QFileInfo archive(path);
    QDir folder = archive.absoluteDir();
    // The wildcard only narrows the listing; isTemporaryOf does the exact check. Hidden is
    // included so an archive whose name starts with a dot still finds its leftovers.
    const QStringList candidates = folder.entryList({archive.fileName() + QStringLiteral(".*")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        // A removal that fails is logged and the loop goes on to the next name.
        if (isTemporaryOf(name, archive.fileName()) && !folder.remove(name))
            SPWLogError(QStringLiteral("cannot remove the stale %1").arg(folder.filePath(name)));
    }
}
