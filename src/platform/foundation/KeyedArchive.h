#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// A file holding one archived object: its class name and its properties by name. An archive of
// nothing is a valid file that reads back as nothing.
class KeyedArchive {
public:
    struct Object {
        QString className;
        QVariantMap properties;
    };

    static bool write(const QString& path, const std::optional<Object>& object);
    static std::optional<Object> read(const QString& path);
};
