#pragma once

#include <QFont>
#include <QList>
#include <QTextLayout>

// A face can map a character and still draw nothing for it (the system's Chinese text face
// has an empty "℃"); Qt then takes no fallback, as the face claims the character. Texts that
// hold such a character have it drawn in a face that does draw it. The check costs nothing for
// ASCII and the common Chinese characters, and each other character is looked at once per face,
// so a text without such characters loads no second face.
namespace FontFallback {

// The ranges of `text` that `font` draws as nothing, each with a font that draws them; empty
// for nearly every text.
QList<QTextLayout::FormatRange> formats(const QString& text, const QFont& font);

} // namespace FontFallback
