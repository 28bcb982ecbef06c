/*
 * Makes a label of the given pixel size and colour, bold on request, that lets mouse events
 * through to what lies below it.
 */
#include "widgets/SPWCellLabel.h"

#include "platform/ui/Label.h"

Label* spw_makeCellLabel(QWidget* parent, int pixelSize, const QColor& color, bool bold) {
    auto* label = new Label(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    if (bold)
        font.setBold(true);
    label->setFont(font);
    label->setTextColor(color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
