#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QFont;

// One run of a rich-text label (a QLabel set to Qt::RichText) in its own colour and, when
// pixelSize is above 0, its own size. The text is escaped, so server text stays plain text,
// and its spaces are kept as given.
QString spw_richTextRun(const QString& text, const QColor& color, int pixelSize = 0);

struct SPWRichTextRun {
    QString text;
    QColor color;
    int pixelSize = 0;
};
// The runs as one line `width` wide in `font` (each at its own size): whole while they fit;
// otherwise a run that needs less than an even share keeps its width and the others share the
// rest evenly, each ending in "…" in its share, so that a long name leaves the text after it in
// view and neither is cut off at the label's edge. Without a width (a label not laid out yet)
// the runs stay whole.
QString spw_richTextLine(const QList<SPWRichTextRun>& runs, const QFont& font, qreal width);
