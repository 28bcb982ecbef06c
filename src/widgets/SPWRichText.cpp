#include "widgets/SPWRichText.h"

QString spw_richTextRun(const QString& text, const QColor& color, int pixelSize) {
    const QString size =
        pixelSize > 0 ? QStringLiteral("; font-size:%1px").arg(pixelSize) : QString();
    return QStringLiteral("<span style=\"white-space:pre; color:%1%2\">%3</span>")
        .arg(color.name(), size, text.toHtmlEscaped());
}
