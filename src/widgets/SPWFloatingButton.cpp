#include "widgets/SPWFloatingButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ScreenMetrics.h"

namespace {
constexpr int FloatingSide = 75;
}

Button* spw_makeFloatingButton(QWidget* parent, const QString& name, const QString& background,
                               const QString& title, const QColor& titleColor, qreal titleTop,
                               qreal top) {
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setBackgroundImage(
        ImageLibrary::pixmap(background, QSizeF(FloatingSide, FloatingSide)));
    button->setTitle(title);
    button->setTitleColor(titleColor);
    QFont font = button->titleFont();
    font.setPixelSize(12);
    button->setTitleFont(font);
    button->setTitleEdgeInsets(QMarginsF(0, titleTop, 0, 0));
    button->setGeometry(int(ScreenMetrics::width()) - 90, int(top), FloatingSide, FloatingSide);
    button->hide();
    return button;
}
