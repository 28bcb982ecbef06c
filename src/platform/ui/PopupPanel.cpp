/*
 * Keeps a static list of panels in the order they were shown; a panel joins it on show() and
 * leaves it on dismiss() or on destruction. show() lays the cover over the host through
 * OverlayPresence, with the panel as its own watcher. It builds the subclass's widgets on the
 * first show only, then lays them out. eventFilter passes the host's resizes on to the cover and
 * the layout. tapButton() dismisses before it runs the callback, and dismiss() withdraws the
 * overlay, which deletes the panel later.
 */
#include "platform/ui/PopupPanel.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/OverlayPresence.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QPainter>

namespace {
QList<PopupPanel*>& showing() {
    static QList<PopupPanel*> panels;
    return panels;
}
} // namespace

PopupPanel::PopupPanel(QString title, QString message, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_message(std::move(message)) {
    // Starts hidden and appears only through show().
    hide();
}

PopupPanel::~PopupPanel() {
    showing().removeOne(this);
}

void PopupPanel::setButtons(const QStringList& titles, int cancelIndex) {
    m_buttonTitles = titles;
    m_cancelIndex = cancelIndex;
}

QList<PopupPanel*> PopupPanel::visiblePanels() {
    return showing();
}

void PopupPanel::show(QWidget* host) {
    // A second show() while the panel is up is ignored.
    if (m_showing)
        return;
    // With no host given, the panel covers the application's window.
    if (!host)
        host = Application::shared()->window();
    m_host = host;
    OverlayPresence::present(this, host, this);
    if (!m_built) {
        m_built = true;
        buildPanel();
    }
    layoutPanel();
    m_showing = true;
    showing().append(this);
    QWidget::show();
    raise();
}

bool PopupPanel::tapButton(int index) {
    if (!m_showing || index < 0 || index >= m_buttonTitles.size())
        return false;
    // Copied before dismiss(), so the call does not rely on the panel's own member.
    const Callback callback = m_callback;
    // Close first: a callback that shows another panel must find this one gone.
    dismiss();
    if (callback)
        callback(index);
    return true;
}

bool PopupPanel::tapButton(const QString& title) {
    // indexOf gives -1 for an unknown title, which tapButton rejects.
    return tapButton(int(m_buttonTitles.indexOf(title)));
}

void PopupPanel::dismiss() {
    if (!m_showing)
        return;
    m_showing = false;
    showing().removeOne(this);
    OverlayPresence::withdraw(this, m_host, this);
}

Button* PopupPanel::makeButton(int index, QWidget* parent) {
    auto* button = new Button(parent);
    button->setTitle(m_buttonTitles.at(index));
    QFont font;
    font.setPixelSize(17);
    font.setBold(index == m_cancelIndex);
    button->setTitleFont(font);
    button->setTitleColor(SystemColors::Blue);
    button->setObjectName(QStringLiteral("popupButton%1").arg(index));
    // The QPointer turns a tap that arrives after the panel is destroyed into a no-op.
    QPointer<PopupPanel> self(this);
    button->addTouchUpInside([self, index] {
        if (self)
            self->tapButton(index);
    });
    return button;
}

bool PopupPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only the host's resizes matter; other events pass on unchanged.
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        layoutPanel();
    }
    return QWidget::eventFilter(watched, event);
}

void PopupPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SystemColors::Dimming);
}
