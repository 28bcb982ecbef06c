/*
 * One row of the daily record form that counts cups of water with a minus and a plus button on
 * either side of the number. The value label's text is the only store of the count: buttonAction
 * reads it back, changes it, writes it and reports it through the base cell. updateValue and
 * showNoValue set the shown number from outside, and layoutSubviews places the controls from the
 * right edge.
 */
#include "records/SPWWaterRecordCell.h"

#include "common/SPWPalette.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"

namespace {
constexpr qreal ButtonSide = 32;
}

SPWWaterRecordCell::SPWWaterRecordCell(QWidget* parent)
    : SPWInputLiveRecordBaseCell(QStringLiteral("SPWWaterRecordCell"), parent) {
    const QSizeF side(ButtonSide, ButtonSide);
    // Only the minus button has a disabled image, because only it is ever disabled.
    m_minusButton = new Button(this);
    m_minusButton->setObjectName(QStringLiteral("minusButton"));
    m_minusButton->setImage(ImageLibrary::pixmap(QStringLiteral("shhjl-jian"), side));
    m_minusButton->setImage(ImageLibrary::pixmap(QStringLiteral("shhjl-jian-jinyong"), side),
                            Button::State::Disabled);
    // The button passes itself so buttonAction can tell the two apart.
    m_minusButton->addTouchUpInside([this] { buttonAction(m_minusButton); });
    m_addButton = new Button(this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setImage(ImageLibrary::pixmap(QStringLiteral("shhjl-jia"), side));
    m_addButton->addTouchUpInside([this] { buttonAction(m_addButton); });
    m_valueLabel = new Label(QStringLiteral("0"), this);
    m_valueLabel->setObjectName(QStringLiteral("valueLabel"));
    m_valueLabel->setFont(SPWFormPage::font(20, true));
    m_valueLabel->setTextColor(SPWMainColor);
    m_valueLabel->setAlignment(Qt::AlignCenter);
    m_unitLabel = new Label(QStringLiteral("杯"), this);
    m_unitLabel->setFont(SPWFormPage::font(14));
    m_unitLabel->setTextColor(SPWFormPage::hintColor());
    layoutSubviews();
}

void SPWWaterRecordCell::updateValue(qint64 value) {
    m_valueLabel->setText(QString::number(value));
}

void SPWWaterRecordCell::showNoValue() {
    m_valueLabel->setText(QStringLiteral("0"));
    // Resetting to 0 also re-enables minus, which an earlier tap at 0 may have disabled.
    m_minusButton->setEnabled(true);
}

void SPWWaterRecordCell::buttonAction(Button* sender) {
    // The count is parsed back from the label, so a value set through updateValue is where the
    // next tap starts.
    qint64 value = Values::integerValue(QStringView(m_valueLabel->text()));
    if (sender == m_addButton) {
        ++value;
        m_minusButton->setEnabled(true);
    } else if (sender == m_minusButton) {
        // Going 1 to 0 keeps minus enabled; only a tap at 0 disables it, and the 0 is still
        // written and reported.
        if (value >= 1)
            --value;
        else
            m_minusButton->setEnabled(false);
    } else {
        // A sender that is neither button changes nothing and reports nothing.
        return;
    }
    m_valueLabel->setText(QString::number(value));
    report(value);
}

void SPWWaterRecordCell::layoutSubviews() {
    SPWInputLiveRecordBaseCell::layoutSubviews();
    // Returns until the constructor has created the buttons, since layout can run before they
    // exist.
    if (!m_minusButton)
        return;
    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    // Controls are placed leftward from 20 points inside the right edge. With width 375, right is
    // 355: plus spans 323 to 355, the unit 301 to 317, the number 259 to 299 and minus 225 to 257.
    const qreal right = w - 20;
    // Each control is vertically centred on its own height.
    const qreal top = (h - ButtonSide) / 2;
    ViewGeometry::setFrame(m_addButton, QRectF(right - ButtonSide, top, ButtonSide, ButtonSide));
    ViewGeometry::setFrame(m_valueLabel, QRectF(right - ButtonSide - 64, (h - 28) / 2, 40, 28));
    ViewGeometry::setFrame(m_unitLabel, QRectF(right - ButtonSide - 22, (h - 20) / 2, 16, 20));
    ViewGeometry::setFrame(m_minusButton,
                           QRectF(right - 2 * ButtonSide - 66, top, ButtonSide, ButtonSide));
}
