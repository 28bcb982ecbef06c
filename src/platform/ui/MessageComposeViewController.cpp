/*
 * A message composer that never sends anything. canSendText answers a process-wide flag set
 * through setCanSendText, and composers() lists each instance still alive. The page shows a tinted
 * bar with a centred title and a cancel button above a read-only body. setBody may come before or
 * after the view is built, and finish tells the delegate the result at most once.
 */
#include "platform/ui/MessageComposeViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TextView.h"

#include <QPointer>

namespace {
bool& deviceSendsText() {
    // Starts false, so canSendText() answers false until setCanSendText(true).
    static bool sends = false;
    return sends;
}

QList<MessageComposeViewController*>& alive() {
    static QList<MessageComposeViewController*> list;
    return list;
}

constexpr int BarHeight = 64;

QFont pixelFont(int size, bool bold = false) {
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}
} // namespace

MessageComposeViewController::MessageComposeViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("新信息"));
    // Appended in construction order and removed in the destructor, so composers() holds only
    // living instances, oldest first.
    alive().append(this);
}

MessageComposeViewController::~MessageComposeViewController() {
    alive().removeOne(this);
}

bool MessageComposeViewController::canSendText() {
    return deviceSendsText();
}

void MessageComposeViewController::setCanSendText(bool canSend) {
    deviceSendsText() = canSend;
}

QList<MessageComposeViewController*> MessageComposeViewController::composers() {
    return alive();
}

void MessageComposeViewController::setBody(const QString& body) {
    m_body = body;
    // Before loading, createView picks up m_body. Afterwards the text view is found by the object
    // name set in createView, so both names must match.
    if (isViewLoaded()) {
        if (auto* text = view()->findChild<TextView*>(QStringLiteral("composerBody")))
            text->setText(body);
    }
}

void MessageComposeViewController::finish(Result result) {
    // Repeated calls, e.g. a second cancel tap, are ignored. The controller is marked finished
    // even with no delegate.
    if (m_finished)
        return;
    m_finished = true;
    if (Delegate* delegate = m_delegate.get())
        delegate->messageComposeDidFinish(this, result);
}

QWidget* MessageComposeViewController::createView() {
    auto* page = new QWidget;
    setUpPage(page, Qt::white);
    const int width = page->width();

    auto* bar = new QWidget(page);
    bar->setGeometry(0, 0, width, BarHeight);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    // An invalid m_barTint falls back to the system bar grey.
    palette.setColor(QPalette::Window, m_barTint.isValid() ? m_barTint : SystemColors::BarGrey);
    bar->setPalette(palette);
    auto* heading = new Label(title(), bar);
    heading->setFont(pixelFont(17, true));
    heading->setAlignment(Qt::AlignCenter);
    // The 80-point inset on each side clears the cancel button; e.g. width 375 puts the heading at
    // 80..295 and the button at 303..367.
    heading->setGeometry(80, 20, width - 160, 44);

    // The button's closure holds a guarded pointer, so a tap after the controller is deleted does
    // nothing.
    QPointer<MessageComposeViewController> self(this);
    auto* cancel = new Button(bar);
    cancel->setObjectName(QStringLiteral("composerCancel"));
    cancel->setTitle(QStringLiteral("取消"));
    cancel->setTitleColor(SystemColors::Blue);
    cancel->setTitleFont(pixelFont(16));
    cancel->setGeometry(width - 72, 20, 64, 44);
    cancel->addTouchUpInside([self] {
        if (self)
            self->finish(Result::Cancelled);
    });

    auto* body = new TextView(page);
    body->setObjectName(QStringLiteral("composerBody"));
    body->setText(m_body);
    body->setReadOnly(true);
    body->setFont(pixelFont(15));
    // The body fills the page below the bar with 12-point margins: height is the page height minus
    // 64 minus 24.
    body->setGeometry(12, BarHeight + 12, width - 24, page->height() - BarHeight - 24);
    return page;
}
