#include "platform/foundation/Bundle.h"

#include <QFile>

// The documents are compiled into the static core library; nothing else references that object
// file, so register it by hand before the first lookup.
static void registerBundleResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(bundle);
        return true;
    }();
    Q_UNUSED(registered);
}

QVariantMap Bundle::infoDictionary() {
    return {
        {QStringLiteral("CFBundleName"), QStringLiteral("Sproutway")},
        {QStringLiteral("CFBundleDisplayName"), QStringLiteral("小苗圃")},
        {QStringLiteral("CFBundleShortVersionString"), shortVersionString()},
    };
}

QString Bundle::shortVersionString() {
    return QStringLiteral(SPW_APP_VERSION);
}

QUrl Bundle::urlForResource(const QString& name, const QString& type) {
    registerBundleResources();
    const QString path = QStringLiteral(":/bundle/%1.%2").arg(name, type);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !QFile::exists(path))
        return QUrl();
    return QUrl(QStringLiteral("qrc") + path);
}
