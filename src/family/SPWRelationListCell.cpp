/*
 * Draws one family-list row on top of the shared avatar row: avatar, relation name, three
 * hairlines and an optional outlined audit button. The list controller fills the row with
 * updateCellWithData, then chooses which lines and whether the button show, and sets the tap
 * action. prepareForReuse clears the button and action between uses, and paintEvent draws the
 * button's outline only while it is visible.
 */
#include "family/SPWRelationListCell.h"

#include "common/SPWPalette.h"
#include "models/SPWParentHood.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"

#include <QPainter>

namespace {
QWidget* line(QWidget* parent, const char* name) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    ViewGeometry::setBackgroundColor(view, SPWHairlineGrey);
    return view;
}
} // namespace

SPWRelationListCell::SPWRelationListCell(QWidget* parent)
    : SPWAvatarRowCell(QStringLiteral("SPWRelationListCell"), Divider::None,
                       QStringLiteral("namelLabel"), parent) {
    m_auditButton = new Button(this);
    m_auditButton->setObjectName(QStringLiteral("auditButton"));
    m_auditButton->setTitleFont(SPWFormPage::font(14));
    m_auditButton->setTitleColor(SPWBlueButton::mainColor());
    m_auditButton->addTouchUpInside([this] { auditButtonAction(); });
    // Hidden until the list decides the row should show it.
    m_auditButton->hide();
    m_topSeperator = line(this, "topSeperator");
    m_middleSeperator = line(this, "middleSeperator");
    m_bottonSeperator = line(this, "bottonSeperator");
    // Places the children once at the row's starting size.
    layoutSubviews();
}

void SPWRelationListCell::updateCellWithData(const QJsonObject& member) {
    loadAvatar(member.value(QStringLiteral("headIcon")).toString());
    // The relation field is an id; SPWParentHood turns it into the title shown.
    namelLabel()->setText(SPWParentHood::sharedInstance()->nameForRelationId(
        member.value(QStringLiteral("relation"))));
}

void SPWRelationListCell::auditButtonAction() {
    // Does nothing when no action has been set.
    if (m_buttonAction)
        m_buttonAction(this);
}

void SPWRelationListCell::prepareForReuse() {
    SPWAvatarRowCell::prepareForReuse();
    // Clears the button and the closure so a reused row shows neither the previous row's button
    // nor runs its action.
    m_auditButton->hide();
    m_buttonAction = nullptr;
}

void SPWRelationListCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    SPWAvatarRowCell::layoutSubviews();
    // The name keeps 90 points free on the right for the button; on narrow rows its width clamps
    // to 0.
    ViewGeometry::setFrame(namelLabel(),
                           QRectF(TextLeft, (h - 22) / 2, qMax<qreal>(0, w - TextLeft - 90), 22));
    // A 60×28 button 15 from the right edge, vertically centred; at a width of 375 it starts at x
    // 300.
    ViewGeometry::setFrame(m_auditButton, QRectF(w - 15 - 60, (h - 28) / 2, 60, 28));
    ViewGeometry::setFrame(m_topSeperator, QRectF(0, 0, w, 0.5));
    // Shares y 0 with the top line but starts at TextLeft; the list shows one or the other.
    ViewGeometry::setFrame(m_middleSeperator, QRectF(TextLeft, 0, w - TextLeft, 0.5));
    ViewGeometry::setFrame(m_bottonSeperator, QRectF(0, h - 0.5, w, 0.5));
}

void SPWRelationListCell::paintEvent(QPaintEvent* event) {
    SPWListRowCell::paintEvent(event);
    if (m_auditButton->isHidden())
        return;
    // The audit button's 1-point outline in the main colour, corners of 2.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SPWBlueButton::mainColor(), 1));
    // Inset by half a point so the 1-point pen falls fully inside the button's frame.
    painter.drawRoundedRect(ViewGeometry::frame(m_auditButton).adjusted(0.5, 0.5, -0.5, -0.5), 2,
                            2);
}
