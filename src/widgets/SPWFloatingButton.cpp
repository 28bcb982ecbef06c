/*
 * Builds the floating buttons and computes how far a list must inset its bottom so that its last
 * row can scroll above them.
 */
#include "widgets/SPWFloatingButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"

#include <algorithm>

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
    // x is the screen width minus 90, which leaves 15 points to the right of the 75-point button;
    // on a 375-point screen that is 285.
    button->setGeometry(int(ScreenMetrics::width()) - 90, int(top), FloatingSide, FloatingSide);
    button->hide();
    return button;
}

qreal spw_floatingButtonsInset(qreal listBottom, std::initializer_list<const QWidget*> buttons) {
    qreal inset = 0;
    for (const QWidget* button : buttons) {
        // Hidden and null buttons are skipped. With listBottom 600 and button tops of 520 and 440,
        // the inset is 160; a button whose top is below listBottom adds nothing.
        if (button && !button->isHidden())
            inset = std::max(inset, listBottom - ViewGeometry::top(button));
    }
    return inset;
}
