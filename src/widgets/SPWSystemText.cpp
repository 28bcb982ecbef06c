/*
 * Small helpers for text built in code: a sized system font, a coloured label, and a warm-up that
 * measures a sample string in each font so its faces load early.
 */
#include "widgets/SPWSystemText.h"

#include "platform/ui/Label.h"

#include <QFont>
#include <QFontMetricsF>

QFont spw_systemFont(int pixelSize, bool bold) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

Label* spw_makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new Label(text, parent);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

void spw_loadFonts(const QList<QFont>& fonts) {
    for (const QFont& font : fonts)
        QFontMetricsF(font).horizontalAdvance(QStringLiteral("园1"));
}
