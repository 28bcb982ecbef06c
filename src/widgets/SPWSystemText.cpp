#include "widgets/SPWSystemText.h"

#include "platform/ui/Label.h"

#include <QFont>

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
