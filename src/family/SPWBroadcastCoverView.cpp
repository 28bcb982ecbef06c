/*
 * A full-window white sheet that shows one broadcast's text. The constructor frames it and builds
 * a read-only text view inset 20 points at the sides and 40 at the top and bottom, plus a tap
 * recognizer that hides the sheet. SetTitle() restyles and fills the text on each call. Hiding,
 * not deleting, lets the same sheet be shown again for the next message.
 */
#include "family/SPWBroadcastCoverView.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewGeometry.h"

SPWBroadcastCoverView::SPWBroadcastCoverView(const QRectF& frame, QWidget* parent)
    : QWidget(parent) {
    ViewGeometry::setFrame(this, frame);
    SetupSubviews();
}

void SPWBroadcastCoverView::SetupSubviews() {
    ViewGeometry::setBackgroundColor(this, Qt::white);
    m_textView = new TextView(this);
    m_textView->setObjectName(QStringLiteral("broadcastText"));
    // The text view is sized from the sheet's own size, so the frame must be set before this runs,
    // as the constructor does.
    ViewGeometry::setFrame(m_textView, QRectF(20, 40, width() - 40, height() - 80));
    m_textView->setReadOnly(true);
    m_textView->setTextInteractionFlags(Qt::NoTextInteraction);
    // A transparent base lets the sheet's white show through the text view, and the viewport stops
    // painting its own background.
    QPalette clear = m_textView->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_textView->setPalette(clear);
    m_textView->viewport()->setAutoFillBackground(false);
    m_textView->setAlignment(Qt::AlignLeft);
    // The recognizer is attached to the sheet itself, so any tap on it calls TapAction().
    m_tap = new TapGestureRecognizer([this](TapGestureRecognizer*) { TapAction(); }, this);
    m_tap->attach(this);
}

void SPWBroadcastCoverView::SetTitle(const QString& title, const QString& text) {
    m_title = title;
    // Font, colour, spacing and alignment are set again each time, so every message looks the same
    // whatever the view held before.
    QFont font;
    font.setPixelSize(16);
    m_textView->setFont(font);
    QPalette palette = m_textView->palette();
    palette.setColor(QPalette::Text, Qt::black);
    m_textView->setPalette(palette);
    m_textView->setLineSpacing(10);
    m_textView->setText(text);
    m_textView->setAlignment(Qt::AlignLeft);
}

void SPWBroadcastCoverView::TapAction() {
    hide();
}
