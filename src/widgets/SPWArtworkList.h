#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

class QFont;

// A face as the pages built in code set their texts: the system font at a pixel size.
struct SPWFace {
    int pixelSize = 0;
    bool bold = false;

    QFont font() const;
    bool operator==(const SPWFace&) const = default;
};

// A named picture as a view draws it: at its own size, or rendered to fill `points`.
struct SPWPicture {
    QString name;
    QSizeF points = QSizeF();

    bool operator==(const SPWPicture&) const = default;
};

// What a view built in code draws: the faces of its texts and its named pictures. The view lists
// them beside the code that draws them, and its screen loads the same list ahead while a reply
// travels, so the drawing finds both ready; a view's test holds the list to what it draws.
struct SPWArtworkList {
    QList<SPWFace> faces;
    QList<SPWPicture> pictures;

    SPWArtworkList& operator+=(const SPWArtworkList& other);
    // Loads the faces for the calling thread (spw_loadFonts()).
    void loadFaces() const;
    // Has workers render the pictures, in this order (ImageLibrary::prepare()).
    void preparePictures() const;
};
