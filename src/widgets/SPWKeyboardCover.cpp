/*
 * The cover stays hidden until the keyboard's did-show notification arrives. Each arrival reports
 * the height to the optional callback and stretches the cover over the page above the keyboard,
 * while the cover's own tap recogniser runs the tapped callback.
 */
#include "widgets/SPWKeyboardCover.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QPointer>
#include <QRectF>

SPWKeyboardCover::SPWKeyboardCover(QWidget* parent, QWidget* page, std::function<void()> tapped,
                                   std::function<void(qreal)> shown)
    : QWidget(parent)
    , m_page(page)
    , m_shown(std::move(shown)) {
    setObjectName(QStringLiteral("clearView"));
    hide();
    m_tap = new TapGestureRecognizer(
        [tapped = std::move(tapped)](TapGestureRecognizer*) {
            if (tapped)
                tapped();
        },
        this);
    m_tap->attach(this);
    // The observer can outlive the cover; the guard turns a late notification into nothing.
    QPointer<SPWKeyboardCover> self(this);
    NotificationCenter::defaultCenter().addObserver(
        this, Keyboard::DidShowNotification, nullptr, [self](const Notification& note) {
            if (self)
                self->keyboardShown(note.userInfo.value(Keyboard::FrameEndKey).toRectF().height());
        });
}

SPWKeyboardCover::~SPWKeyboardCover() {
    // Let go of the cover while it is still whole.
    delete m_tap;
}

void SPWKeyboardCover::keyboardShown(qreal keyboardHeight) {
    if (m_shown)
        m_shown(keyboardHeight);
    // A page that has gone falls back to the parent. A 375×667 page and a 258-point keyboard give
    // (0, 0, 375, 409).
    QWidget* page = m_page ? m_page.data() : parentWidget();
    if (!page)
        return;
    setGeometry(0, 0, page->width(), int(page->height() - keyboardHeight));
    show();
    raise();
}
