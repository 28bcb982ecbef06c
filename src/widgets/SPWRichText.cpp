/*
 * Builds Qt rich-text HTML for labels. Each run becomes an escaped span with its own colour and an
 * optional pixel size. A line of runs is measured in each run's own font, and when the line is too
 * wide, each run gets a width of its own, so long runs end in an ellipsis rather than being
 * clipped.
 */
#include "widgets/SPWRichText.h"

#include <QFont>
#include <QFontMetricsF>

QString spw_richTextRun(const QString& text, const QColor& color, int pixelSize) {
    // A size of 0 or below adds no font-size, so the span takes the label's size.
    const QString size =
        pixelSize > 0 ? QStringLiteral("; font-size:%1px").arg(pixelSize) : QString();
    return QStringLiteral("<span style=\"white-space:pre; color:%1%2\">%3</span>")
        .arg(color.name(), size, text.toHtmlEscaped());
}

QString spw_richTextLine(const QList<SPWRichTextRun>& runs, const QFont& font, qreal width) {
    QList<QFont> fonts;
    QList<qreal> needs;
    qreal total = 0;
    for (const SPWRichTextRun& run : runs) {
        QFont face = font;
        if (run.pixelSize > 0)
            face.setPixelSize(run.pixelSize);
        fonts.append(face);
        needs.append(QFontMetricsF(face).horizontalAdvance(run.text));
        total += needs.last();
    }
    // The laid-out line may run a little wider than the measured runs.
    constexpr qreal Slack = 2;
    // Each share starts as the run's full need, so in the fitting case every run is shown whole.
    QList<qreal> shares = needs;
    // A label not laid out yet (no width) keeps the whole text for when it is.
    if (width > 0 && total > width - Slack) {
        QList<qsizetype> open;
        for (qsizetype i = 0; i < runs.size(); ++i)
            open.append(i);
        qreal room = std::max<qreal>(0, width - Slack);
        bool settled = false;
        // Fixed-share loop: any run needing no more than an even share of the remaining room is
        // fixed at its need and removed, then the share is worked out again. Example: width 102
        // (room 100), needs 10, 80, 60: share 33.3 fixes the 10, then room 90 over two runs gives
        // the 80 and the 60 a share of 45 each.
        while (!open.isEmpty() && !settled) {
            settled = true;
            const qreal share = room / qreal(open.size());
            for (qsizetype k = 0; k < open.size(); ++k) {
                if (needs.at(open.at(k)) <= share) {
                    room -= needs.at(open.at(k));
                    open.removeAt(k);
                    settled = false;
                    break;
                }
            }
        }
        for (qsizetype i : std::as_const(open))
            shares[i] = room / qreal(open.size());
    }
    QString html;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const SPWRichTextRun& run = runs.at(i);
        // Only a run whose need exceeds its share is elided; runs fixed by the loop keep their
        // full text.
        const QString shown =
            needs.at(i) <= shares.at(i)
                ? run.text
                : QFontMetricsF(fonts.at(i)).elidedText(run.text, Qt::ElideRight, shares.at(i));
        html += spw_richTextRun(shown, run.color, run.pixelSize);
    }
    return html;
}
