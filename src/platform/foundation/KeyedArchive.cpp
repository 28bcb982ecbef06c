#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/WriteBehind.h"

#include <QDataStream>
#include <QFile>

namespace {
constexpr quint32 Magic = 0x53505741; // "SPWA"
constexpr quint32 Version = 1;
} // namespace

bool KeyedArchive::write(const QString& path, const std::optional<Object>& object) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << Magic << Version << bool(object);
    if (object)
        out << object->className << object->properties;
    if (out.status() != QDataStream::Ok)
        return false;
    WriteBehind::write(path, std::move(bytes));
    return true;
}

namespace {
std::optional<KeyedArchive::Object> decode(QDataStream& in) {
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    bool present = false;
    in >> magic >> version;
    if (magic != Magic || version != Version)
        return std::nullopt;
    in >> present;
    if (!present || in.status() != QDataStream::Ok)
        return std::nullopt;
    KeyedArchive::Object object;
    in >> object.className >> object.properties;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return object;
}
} // namespace

std::optional<KeyedArchive::Object> KeyedArchive::read(const QString& path) {
    // A write still on its way to the disk is what the file holds for us.
    if (const auto waiting = WriteBehind::pending(path)) {
        if (!*waiting)
            return std::nullopt;
        QDataStream in(**waiting);
        return decode(in);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    return decode(in);
}
