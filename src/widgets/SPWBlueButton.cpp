#include "widgets/SPWBlueButton.h"

#include "platform/ui/ViewGeometry.h"

SPWBlueButton::SPWBlueButton(QWidget* parent)
    : Button(parent) {
    initViews();
}

void SPWBlueButton::initViews() {
    // The colour is painted as a rounded shape, so the corners show without clipping children.
    ViewGeometry::setBackgroundColor(this, mainColor());
    ViewGeometry::setCornerRadius(this, 3);
    setTitleColor(Qt::white, State::Normal);
    QFont font = titleFont();
    font.setPixelSize(16);
    setTitleFont(font);
}
