#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

// The app's own bundle: its information dictionary, whose version is the build's, and the
// documents shipped with the app (resources/bundle/, compiled in under ":/bundle/").
class Bundle {
public:
    // "CFBundleName", "CFBundleDisplayName" and "CFBundleShortVersionString".
    static QVariantMap infoDictionary();
    // The version of this build, as "1.0.0".
    static QString shortVersionString();
    // The address of the shipped document `name`.`type`; an empty URL when there is none.
    static QUrl urlForResource(const QString& name, const QString& type);
};
