/*
 * Walks a view and each of its child widgets, counts the text faces and pictures they draw, and
 * records every one that the artwork list does not hold. The list is first turned into a set of
 * face keys and a list of rendered pictures. Labels, buttons and image views are then read through
 * two shared lambdas that count and compare. Head buttons are passed over.
 */
#include "support/ArtworkCheck.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "widgets/SPWArtworkList.h"
#include "widgets/SPWHeadButton.h"

#include <QLabel>
#include <QSet>

namespace ArtworkCheck {
namespace {
QString faceName(const QFont& font) {
    // The key keeps only pixel size and boldness: a 14 px bold font gives "14 bold" and a regular
    // one gives "14". Two families at the same size and weight therefore count as one face.
    return QStringLiteral("%1%2").arg(font.pixelSize()).arg(font.bold() ? " bold" : "");
}

QImage comparable(const QImage& image) {
    // QImage equality also compares formats, so both listed and drawn pictures go through this
    // before `contains`. Otherwise equal pixels held in different formats would not match.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

Drawn drawnBy(QWidget* view, const SPWArtworkList& list) {
    QSet<QString> listedFaces;
    for (const SPWFace& face : list.faces)
        listedFaces.insert(faceName(face.font()));
    QList<QImage> listedPictures;
    for (const SPWPicture& picture : list.pictures)
        listedPictures.append(
            comparable(ImageLibrary::pixmap(picture.name, picture.points).toImage()));

    Drawn drawn;
    const auto face = [&](const QFont& font) {
        ++drawn.faces;
        if (!listedFaces.contains(faceName(font)))
            drawn.unlisted.append(QStringLiteral("face ") + faceName(font));
    };
    const auto picture = [&](const QImage& image, const QWidget* in) {
        // An empty pixmap, such as a label without one or a button state without an image, is not
        // counted.
        if (image.isNull())
            return;
        ++drawn.pictures;
        if (!listedPictures.contains(comparable(image)))
            drawn.unlisted.append(QStringLiteral("picture %1x%2 in %3")
                                      .arg(image.width())
                                      .arg(image.height())
                                      .arg(in->objectName().isEmpty()
                                               ? QString::fromLatin1(in->metaObject()->className())
                                               : in->objectName()));
    };
    QList<QWidget*> widgets = view->findChildren<QWidget*>();
    // `findChildren` returns only descendants, so the view itself is added to be checked too.
    widgets.prepend(view);
    for (QWidget* widget : widgets) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->text().isEmpty())
                face(label->font());
            picture(label->pixmap().toImage(), label);
        } else if (qobject_cast<SPWHeadButton*>(widget)) {
            // Draws a round copy of its picture made at its own size: no named picture to
            // compare. Its placeholder is listed by the view that sets it.
            continue;
        } else if (auto* button = qobject_cast<Button*>(widget)) {
            // A face is counted once for each state with a title, so one button can add two to
            // `drawn.faces`.
            for (auto state : {Button::State::Normal, Button::State::Highlighted}) {
                if (!button->title(state).isEmpty())
                    face(button->titleFont());
                picture(button->image(state).toImage(), button);
                picture(button->backgroundImage(state).toImage(), button);
            }
        } else if (auto* image = qobject_cast<ImageView*>(widget)) {
            // Only a picture set directly is artwork; one fetched from an address is skipped.
            if (image->imageUrl().isEmpty())
                picture(image->image().bitmap(), image);
        }
    }
    return drawn;
}

} // namespace ArtworkCheck
