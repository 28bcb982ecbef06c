/*
 * Merges artwork lists and hands their contents on. Faces become system fonts that are loaded in a
 * single call. Pictures go one by one, in list order, to the image library, each prepared at its
 * point size.
 */
#include "widgets/SPWArtworkList.h"

#include "platform/ui/ImageLibrary.h"
#include "widgets/SPWSystemText.h"

#include <QFont>

QFont SPWFace::font() const {
    return spw_systemFont(pixelSize, bold);
}

// Appends each entry of `other` that is not already present and keeps the order in which entries
// were first seen; entries already duplicated in this list stay as they are.
SPWArtworkList& SPWArtworkList::operator+=(const SPWArtworkList& other) {
    for (const SPWFace& face : other.faces)
        if (!faces.contains(face))
            faces.append(face);
    for (const SPWPicture& picture : other.pictures)
        if (!pictures.contains(picture))
            pictures.append(picture);
    return *this;
}

void SPWArtworkList::loadFaces() const {
    QList<QFont> fonts;
    for (const SPWFace& face : faces)
        fonts.append(face.font());
    spw_loadFonts(fonts);
}

void SPWArtworkList::preparePictures() const {
    for (const SPWPicture& picture : pictures)
        ImageLibrary::prepare(picture.name, picture.points);
}
