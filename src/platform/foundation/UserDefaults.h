#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// A key-value store of small settings: the standard store, or a named suite kept apart from it.
// Each is an INI file below Folders::defaults(). Storing nothing (an invalid QVariant or nullopt)
// removes the key.
class UserDefaults {
public:
    static UserDefaults standard();
    static UserDefaults suite(const QString& name);

    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key) { setValue(key, QVariant()); }

    std::optional<QString> string(const QString& key) const;
    void setString(const QString& key, const std::optional<QString>& value);
    bool boolValue(const QString& key) const;

    QString filePath() const { return m_path; }

private:
    explicit UserDefaults(QString path)
        : m_path(std::move(path)) {}
    QString m_path;
};
