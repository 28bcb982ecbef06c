#pragma once

#include <QColor>
#include <QString>

// One run of a rich-text label (a QLabel set to Qt::RichText) in its own colour and, when
// pixelSize is above 0, its own size. The text is escaped, so server text stays plain text,
// and its spaces are kept as given.
QString spw_richTextRun(const QString& text, const QColor& color, int pixelSize = 0);
