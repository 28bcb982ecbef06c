#pragma once

class Label;
class QColor;
class QWidget;

// A label of a row or a detail page: system text of the size and colour given, and taps pass
// through it to the row below.
Label* spw_makeCellLabel(QWidget* parent, int pixelSize, const QColor& color, bool bold = false);
