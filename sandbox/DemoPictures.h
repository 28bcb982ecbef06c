#pragma once

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QString>

class QImage;

// The pictures the sandbox serves under /pictures/: the demo accounts' artwork read from SVG
// files, and pictures drawn from their names (avatars of people and children, growth photos of
// any size, the school's icon and banner), so every address the demo data hands out answers a
// PNG. Drawn pictures come from a hash of the name, the same on every run; the most recent are
// kept up to a size, since a client can ask for any number of names.
class DemoPictures {
public:
    explicit DemoPictures(qint64 maxDrawnBytes = 32 * 1024 * 1024);

    // Renders every "*.svg" of the folder as "<name>.png"; false with a reason when one cannot
    // be read.
    bool loadArtwork(const QString& folder, QString* error);

    // The PNG of a picture name ("child-301.png", "photo-4-800x600.png", …); empty when the
    // name is none the sandbox knows.
    QByteArray png(const QString& name);

    // The drawn picture of a name, without encoding; a null image for an unknown name.
    static QImage draw(const QString& name);
    // Whether draw() knows the name, without drawing it.
    static bool canDraw(const QString& name);

    // Bytes of drawn pictures kept.
    qint64 drawnBytes() const { return m_drawn.totalCost(); }

private:
    QHash<QString, QByteArray> m_artwork;
    QCache<QString, QByteArray> m_drawn;
};
