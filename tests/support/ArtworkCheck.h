#pragma once

#include <QStringList>

class QWidget;
struct SPWArtworkList;

// A screen loads the faces and pictures its views list (SPWArtworkList) ahead, while a reply
// travels. A face or picture drawn but missing from the list is loaded on the main thread when
// the reply lands, which is what the list is there to avoid.
namespace ArtworkCheck {

struct Drawn {
    QStringList unlisted; // "face 14", "picture 30x30 in countImage", ...
    int faces = 0;
    int pictures = 0;
};

// Every text's face and every named picture of `view` and its children, shown or not (a hidden
// part is rendered when it is built), held to `list`. A picture an image view fetched from an
// address is not artwork and is passed over, as is a head button's round copy of its picture.
Drawn drawnBy(QWidget* view, const SPWArtworkList& list);

} // namespace ArtworkCheck
