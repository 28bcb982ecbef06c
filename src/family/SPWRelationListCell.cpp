#include "family/SPWRelationListCell.h"

#include "models/SPWParentHood.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

#include <QPainter>

namespace {
QWidget* line(QWidget* parent, const char* name) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    ViewGeometry::setBackgroundColor(view, QColor(232, 234, 236));
    return view;
}
} // namespace

SPWRelationListCell::SPWRelationListCell(QWidget* parent)
    : SPWListRowCell(QStringLiteral("SPWRelationListCell"), Divider::None, parent) {
    m_headIcon = SPWHeadButton::stillAvatar(this);
    m_headIcon->setObjectName(QStringLiteral("headIcon"));
    m_namelLabel = new Label(this);
    m_namelLabel->setObjectName(QStringLiteral("namelLabel"));
    m_namelLabel->setFont(SPWFormPage::font(16));
    m_namelLabel->setTextColor(SPWFormPage::textColor());
    m_auditButton = new Button(this);
    m_auditButton->setObjectName(QStringLiteral("auditButton"));
    m_auditButton->setTitleFont(SPWFormPage::font(14));
    m_auditButton->setTitleColor(SPWBlueButton::mainColor());
    m_auditButton->addTouchUpInside([this] { auditButtonAction(); });
    m_auditButton->hide();
    m_topSeperator = line(this, "topSeperator");
    m_middleSeperator = line(this, "middleSeperator");
    m_bottonSeperator = line(this, "bottonSeperator");
    layoutSubviews();
}

void SPWRelationListCell::updateCellWithData(const QJsonObject& member) {
    m_headIcon->loadAvatar(member.value(QStringLiteral("headIcon")).toString());
    m_namelLabel->setText(SPWParentHood::sharedInstance()->nameForRelationId(
        member.value(QStringLiteral("relation"))));
}

void SPWRelationListCell::auditButtonAction() {
    if (m_buttonAction)
        m_buttonAction(this);
}

void SPWRelationListCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    m_headIcon->loadAvatar(QString());
    m_namelLabel->clear();
    m_auditButton->hide();
    m_buttonAction = nullptr;
}

void SPWRelationListCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    ViewGeometry::setFrame(m_headIcon, leadFrame());
    ViewGeometry::setFrame(m_namelLabel,
                           QRectF(TextLeft, (h - 22) / 2, qMax<qreal>(0, w - TextLeft - 90), 22));
    ViewGeometry::setFrame(m_auditButton, QRectF(w - 15 - 60, (h - 28) / 2, 60, 28));
    ViewGeometry::setFrame(m_topSeperator, QRectF(0, 0, w, 0.5));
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
    painter.drawRoundedRect(ViewGeometry::frame(m_auditButton).adjusted(0.5, 0.5, -0.5, -0.5), 2,
                            2);
}
