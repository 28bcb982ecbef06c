/*
 * Builds the shared row of a per-child entry: a still avatar, the name, and option buttons each
 * paired with a value code in m_options. Subclasses add their options in display order and map
 * stored values to codes. A tap disables the tapped button, enables the rest, then reports the
 * tapped button's code through the callback. The avatar and name sit on the left, and the options
 * are spread evenly from OptionsLeft to the right margin.
 */
#include "records/SPWInputLiveRecordBaseCell.h"

#include "common/SPWPalette.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

#include <QPainter>

namespace {
constexpr qreal AvatarSide = 40;
// The name starts 10 after the 40-wide avatar at x 15, so at 65, and ends 6 short of OptionsLeft:
// 150 − 65 − 6 = 79 wide.
constexpr qreal NameLeft = 15 + AvatarSide + 10;
constexpr qreal OptionsLeft = 150;
constexpr qreal OptionsRightMargin = 8;
} // namespace

SPWInputLiveRecordBaseCell::SPWInputLiveRecordBaseCell(const QString& reuseIdentifier,
                                                       QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    ViewGeometry::setBackgroundColor(this, Qt::white);
    // Only a picture here: the row's avatar never offers a photo choice.
    m_headIcon = SPWHeadButton::stillAvatar(this);
    m_headIcon->setObjectName(QStringLiteral("headIcon"));
    m_nameLabel = new Label(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(SPWFormPage::font(15));
    m_nameLabel->setTextColor(SPWFormPage::textColor());
    layoutSubviews();
}

void SPWInputLiveRecordBaseCell::updateChildInfo(const QJsonObject& child) {
    m_headIcon->loadAvatar(child.value(QStringLiteral("headIcon")).toString());
    m_nameLabel->setText(child.value(QStringLiteral("childName")).toString());
}

void SPWInputLiveRecordBaseCell::updateValue(qint64 value) {
    Q_UNUSED(value);
}

void SPWInputLiveRecordBaseCell::showNoValue() {
    // Enabling every option leaves chosenOption nothing to find, so no choice shows.
    for (const auto& [option, code] : std::as_const(m_options))
        option->setEnabled(true);
}

void SPWInputLiveRecordBaseCell::buttonAction(Button* sender) {
    // A sender that is not one of this cell's options is ignored. A match is marked chosen before
    // its code is reported, so the callback already sees the new choice.
    for (const auto& [option, code] : std::as_const(m_options)) {
        if (option == sender) {
            choose(option);
            report(code);
            return;
        }
    }
}

QList<Button*> SPWInputLiveRecordBaseCell::options() const {
    QList<Button*> buttons;
    for (const auto& [option, code] : m_options)
        buttons.append(option);
    return buttons;
}

Button* SPWInputLiveRecordBaseCell::chosenOption() const {
    // The first disabled option is the choice; choose keeps at most one option disabled.
    for (const auto& [option, code] : m_options) {
        if (!option->isEnabled())
            return option;
    }
    return nullptr;
}

// Reuse clears the avatar, the name and the choice but keeps the valueChanged callback.
void SPWInputLiveRecordBaseCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    m_headIcon->loadAvatar(QString());
    m_nameLabel->clear();
    showNoValue();
}

QList<qreal> SPWInputLiveRecordBaseCell::optionCentres(int count, qreal width) {
    QList<qreal> centres;
    if (count <= 0)
        return centres;
    // Example: a 375-wide row with 2 options gives columns of (375 − 150 − 8) / 2 = 108.5, so the
    // centres are 204.25 and 312.75.
    const qreal column = (width - OptionsLeft - OptionsRightMargin) / count;
    for (int i = 0; i < count; ++i)
        centres.append(OptionsLeft + column * (i + 0.5));
    return centres;
}

Button* SPWInputLiveRecordBaseCell::addOption(const QString& objectName, qint64 code,
                                              const QString& image, const QString& chosenImage) {
    auto* option = new Button(this);
    option->setObjectName(objectName);
    const QSizeF side(OptionSide, OptionSide);
    option->setImage(ImageLibrary::pixmap(image, side));
    option->setImage(ImageLibrary::pixmap(chosenImage, side), Button::State::Disabled);
    option->addTouchUpInside([this, option] { buttonAction(option); });
    m_options.append({option, code});
    // Laying out again gives every option, old and new, its column for the new count.
    layoutSubviews();
    return option;
}

void SPWInputLiveRecordBaseCell::chooseCode(qint64 code) {
    for (const auto& [option, optionCode] : std::as_const(m_options)) {
        // A code that no option carries leaves the current choice as it is.
        if (optionCode == code)
            return choose(option);
    }
}

void SPWInputLiveRecordBaseCell::choose(Button* chosen) {
    for (const auto& [option, code] : std::as_const(m_options))
        option->setEnabled(option != chosen);
}

void SPWInputLiveRecordBaseCell::report(qint64 value) {
    if (m_valueChanged)
        m_valueChanged(this, value);
}

void SPWInputLiveRecordBaseCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWInputLiveRecordBaseCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    // The hairline between two children, indented like the text.
    QPainter painter(this);
    painter.fillRect(QRectF(15, height() - 0.5, width() - 15, 0.5), SPWHairlineGrey);
}

void SPWInputLiveRecordBaseCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    // Everything is centred vertically: in a 64-high row the avatar sits at y 12 and each
    // 36-square option at y 14.
    ViewGeometry::setFrame(m_headIcon, QRectF(15, (h - AvatarSide) / 2, AvatarSide, AvatarSide));
    ViewGeometry::setFrame(m_nameLabel,
                           QRectF(NameLeft, (h - 22) / 2, OptionsLeft - NameLeft - 6, 22));
    const QList<qreal> centres = optionCentres(int(m_options.size()), w);
    for (int i = 0; i < m_options.size(); ++i) {
        ViewGeometry::setFrame(
            m_options.at(i).first,
            QRectF(centres.at(i) - OptionSide / 2, (h - OptionSide) / 2, OptionSide, OptionSide));
    }
}
