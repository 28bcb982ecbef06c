#pragma once

class Label;
class QColor;
class QFont;
class QString;
class QWidget;

// The system font at a size in points, as the pages built in code set their texts.
QFont spw_systemFont(int pixelSize, bool bold = false);
// A plain-text label of `text` in `font` and `color` on `parent`.
Label* spw_makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent);
