/*
 * Builds the two parts every person row shares: the avatar from SPWHeadButton::stillAvatar() and a
 * 16-point name line. Only the avatar is placed here, at the base row's leadFrame(). Reuse empties
 * both parts, so a recycled row shows nothing of its earlier person.
 */
#include "family/SPWAvatarRowCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

SPWAvatarRowCell::SPWAvatarRowCell(const QString& reuseIdentifier, Divider divider,
                                   const QString& nameObjectName, QWidget* parent)
    : SPWListRowCell(reuseIdentifier, divider, parent) {
    m_headIcon = SPWHeadButton::stillAvatar(this);
    m_headIcon->setObjectName(QStringLiteral("headIcon"));
    m_nameLine = new Label(this);
    m_nameLine->setObjectName(nameObjectName);
    m_nameLine->setFont(SPWFormPage::font(16));
    m_nameLine->setTextColor(SPWFormPage::textColor());
}

void SPWAvatarRowCell::loadAvatar(const QString& address) {
    m_headIcon->loadAvatar(address);
}

void SPWAvatarRowCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // An empty address shows the placeholder, so a row waiting for new data never shows the last
    // person's picture.
    m_headIcon->loadAvatar(QString());
    m_nameLine->clear();
}

void SPWAvatarRowCell::layoutSubviews() {
    // The name line is left unplaced here; each subclass frames it after calling this.
    ViewGeometry::setFrame(m_headIcon, leadFrame());
}
