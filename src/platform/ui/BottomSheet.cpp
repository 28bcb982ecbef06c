/*
 * Shows a sheet over a host window and closes it at most once per show. show() picks the host,
 * which is the origin's window or else the app window, then presents the sheet through
 * OverlayPresence, lays it out, calls aboutToShow() and adds it to a list of showing sheets shared
 * by the whole process. close() clears the showing flag, removes the sheet from that list and
 * withdraws it before calling closed(), so a handler sees it gone. A resize of the host that
 * reaches eventFilter lays the panel out again.
 */
#include "platform/ui/BottomSheet.h"

#include "platform/ui/Application.h"
#include "platform/ui/OverlayPresence.h"
#include "platform/ui/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The sheets showing, oldest first: show() appends, and close() or the destructor removes.
QList<BottomSheet*>& showing() {
    static QList<BottomSheet*> sheets;
    return sheets;
}
} // namespace

BottomSheet::BottomSheet(QString title, int bodyHeight, QWidget* origin)
    : QWidget(nullptr)
    , m_title(std::move(title))
    , m_bodyHeight(bodyHeight)
    , m_origin(origin) {
    setFocusPolicy(Qt::StrongFocus);
    // The bar's callbacks go through a guarded pointer, so a tap after the sheet is deleted does
    // nothing.
    QPointer<BottomSheet> self(this);
    m_bar = SheetChrome::makeBar(
        this, m_title,
        [self] {
            if (self)
                self->cancel();
        },
        [self] {
            if (self)
                self->done();
        });
    hide();
}

BottomSheet::~BottomSheet() {
    showing().removeOne(this);
}

const QList<BottomSheet*>& BottomSheet::showingSheets() {
    return showing();
}

void BottomSheet::show() {
    // Without this guard a second show() would append the sheet to the list twice.
    if (m_showing)
        return;
    // The host falls back to the app window when there is no origin or it has been deleted.
    QWidget* host = m_origin ? m_origin->window() : nullptr;
    if (!host)
        host = Application::shared()->window();
    m_host = host;
    OverlayPresence::present(this, host, this);
    layoutSheet();
    // Called after layoutSheet(), so the subclass finds its body already laid out.
    aboutToShow();
    m_showing = true;
    showing().append(this);
    QWidget::show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

bool BottomSheet::done() {
    if (!m_showing)
        return false;
    close(true, true);
    return true;
}

void BottomSheet::cancel() {
    close(false, true);
}

void BottomSheet::dismiss() {
    close(false, false);
}

void BottomSheet::close(bool confirmed, bool callBack) {
    if (!m_showing)
        return;
    // Cleared before the callback, so a close() re-entered from closed() returns at once.
    m_showing = false;
    showing().removeOne(this);
    // Deleted later, so the subclass may still read its rows; closed first, so a handler that
    // opens another sheet finds this one gone.
    OverlayPresence::withdraw(this, m_host, this);
    if (callBack)
        closed(confirmed);
}

QRect BottomSheet::panelRect() const {
    const int height = SheetChrome::BarHeight + m_bodyHeight;
    // The panel is bar plus body, pinned to the bottom edge and full width; the area above it is
    // the dimmed cover.
    return QRect(0, this->height() - height, width(), height);
}

QRect BottomSheet::bodyRect() const {
    return panelRect().adjusted(0, SheetChrome::BarHeight, 0, 0);
}

void BottomSheet::layoutSheet() {
    if (m_host)
        setGeometry(m_host->rect());
    SheetChrome::layoutBar(m_bar, panelRect());
    layoutBody(bodyRect());
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
    // Follows the host's size whenever a resize event for it reaches the filter.
    if (watched == m_host && event->type() == QEvent::Resize)
        layoutSheet();
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    SheetChrome::paintPanel(painter, rect(), panelRect());
    paintBody(painter, bodyRect());
}

void BottomSheet::mouseReleaseEvent(QMouseEvent* event) {
    // The body's children and the bar take their own touches; what reaches the sheet outside
    // the panel is the dimmed area.
    if (!panelRect().contains(event->position().toPoint()))
        cancel();
}

void BottomSheet::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done();
        break;
    case Qt::Key_Escape:
        cancel();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
