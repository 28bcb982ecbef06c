/*
 * Extends the review card with a "回复" button placed in the footer area that the base cell leaves
 * free when it is built without a reply. A tap on the button calls whatever handler the list has
 * set, and nothing happens if none is set. The cell paints the button's rounded outline on top of
 * the base card painting. The handler is dropped on reuse, so a recycled row cannot act for the
 * review it showed before.
 */
#include "records/SPWDirectorNoReplyReviewTableCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"

#include <QPainter>

SPWDirectorNoReplyReviewTableCell::SPWDirectorNoReplyReviewTableCell(QWidget* parent)
    : SPWDirectorReviewTableCell(false, QStringLiteral("SPWDirectorNoReplyCellIdentifier"),
                                 parent) {
    m_replyBtn = new Button(this);
    m_replyBtn->setObjectName(QStringLiteral("replyBtn"));
    m_replyBtn->setTitle(QStringLiteral("回复"));
    m_replyBtn->setTitleColor(SPWBlueButton::mainColor());
    m_replyBtn->setTitleFont(SPWFormPage::font(14));
    m_replyBtn->addTouchUpInside([this] { tapReply(); });
    // Places the button now that it exists; later placements come through the base cell's
    // relayout, which calls layoutFooter after each layout.
    layoutFooter();
}

void SPWDirectorNoReplyReviewTableCell::tapReply() {
    if (m_tapReplyHandler)
        m_tapReplyHandler();
}

void SPWDirectorNoReplyReviewTableCell::prepareForReuse() {
    SPWDirectorReviewTableCell::prepareForReuse();
    m_tapReplyHandler = nullptr;
}

void SPWDirectorNoReplyReviewTableCell::layoutFooter() {
    if (!m_replyBtn)
        return;
    const QRectF area = footerArea();
    // The button takes the right 64 points of the footer at its full 28-point height; a footer
    // ending at x 348 puts it at 284 to 348.
    ViewGeometry::setFrame(m_replyBtn, QRectF(area.right() - 64, area.top(), 64, 28));
}

void SPWDirectorNoReplyReviewTableCell::paintEvent(QPaintEvent* event) {
    SPWDirectorReviewTableCell::paintEvent(event);
    // The reply button's outline in the main colour.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SPWBlueButton::mainColor(), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1-pixel pen inside the button's frame.
    painter.drawRoundedRect(ViewGeometry::frame(m_replyBtn).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}
