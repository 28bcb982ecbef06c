#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/Folders.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr quint32 Magic = 0x53505741; // "SPWA"
constexpr quint32 Version = 1;
} // namespace

bool KeyedArchive::write(const QString& path, const std::optional<Object>& object) {
    Folders::ensure(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !Folders::makePrivate(file))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    out << Magic << Version << bool(object);
    if (object)
        out << object->className << object->properties;
    if (out.status() != QDataStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<KeyedArchive::Object> KeyedArchive::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    bool present = false;
    in >> magic >> version;
    if (magic != Magic || version != Version)
        return std::nullopt;
    in >> present;
    if (!present || in.status() != QDataStream::Ok)
        return std::nullopt;
    Object object;
    in >> object.className >> object.properties;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return object;
}
