/*
 * A button with two centred labels stacked in a fixed layout, both letting mouse events through.
 * On top is a bold 21-pixel number at y 10–40, and below it a 12-pixel caption at y 40–60, each as
 * wide as the button. The accessors read and write the labels directly. Layout runs both on
 * setFrame and on every resize.
 */
#include "widgets/SPWButton.h"

#include "common/SPWPalette.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"

namespace {

Label* makeLabel(QWidget* parent, int pixelSize, bool bold) {
    auto* label = new Label(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    // Inside a button a label would paint in the button's text role and miss its own colour.
    label->setForegroundRole(QPalette::WindowText);
    label->setTextColor(SPWGreyText);
    label->setAlignment(Qt::AlignCenter);
    // The labels only show; the tap belongs to the button under them.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

SPWButton::SPWButton(QWidget* parent)
    : Button(parent) {
    // Both labels exist before any resize event, so layoutLabels can use the two pointers
    // unchecked.
    m_pNum = makeLabel(this, 21, true);
    m_pTitle = makeLabel(this, 12, false);
}

QColor SPWButton::propNumColor() const {
    return m_pNum->textColor();
}

void SPWButton::setPropNumColor(const QColor& color) {
    m_pNum->setTextColor(color);
}

QString SPWButton::propTitle() const {
    return m_pTitle->text();
}

void SPWButton::setPropTitle(const QString& title) {
    m_pTitle->setText(title);
}

QString SPWButton::propNum() const {
    return m_pNum->text();
}

void SPWButton::setPropNum(const QString& num) {
    m_pNum->setText(num);
}

void SPWButton::setFrame(const QRectF& frame) {
    ViewGeometry::setFrame(this, frame);
    layoutLabels();
}

void SPWButton::resizeEvent(QResizeEvent* event) {
    Button::resizeEvent(event);
    layoutLabels();
}

// Only the width follows the button; heights and offsets are fixed, so in a button shorter than 60
// points the caption reaches past its bottom.
void SPWButton::layoutLabels() {
    const qreal w = ViewGeometry::width(this);
    ViewGeometry::setFrame(m_pNum, QRectF(0, 10, w, 30));
    ViewGeometry::setFrame(m_pTitle, QRectF(0, 40, w, 20));
}
