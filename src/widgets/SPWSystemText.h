#pragma once

#include <QtContainerFwd>

class Label;
class QColor;
class QFont;
class QString;
class QWidget;

// The system font at a size in points, as the pages built in code set their texts.
QFont spw_systemFont(int pixelSize, bool bold = false);
// A plain-text label of `text` in `font` and `color` on `parent`.
Label* spw_makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent);
// Loads, for the calling thread, what the Chinese text and the digits of these fonts need (a face
// and its fallback per size, a millisecond or more each on first use), so that a screen can do
// it while a request travels instead of when the reply's texts are first measured.
void spw_loadFonts(const QList<QFont>& fonts);
