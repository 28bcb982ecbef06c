#include "platform/ui/PickerSheet.h"

#include "platform/ui/Application.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
QList<PickerSheet*>& showing() {
    static QList<PickerSheet*> sheets;
    return sheets;
}

constexpr int WheelPadding = 8;
} // namespace

PickerSheet::PickerSheet(const QString& title, QWidget* origin)
    : QWidget(nullptr)
    , m_title(title)
    , m_origin(origin) {
    setObjectName(QStringLiteral("pickerSheet"));
    setFocusPolicy(Qt::StrongFocus);
    m_picker = new PickerView(this);
    m_picker->setObjectName(QStringLiteral("sheetPicker"));
    m_picker->setShowsSelectionIndicator(true);
    QPointer<PickerSheet> self(this);
    m_bar = SheetChrome::makeBar(
        this, title,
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

PickerSheet::~PickerSheet() {
    showing().removeOne(this);
}

void PickerSheet::show() {
    if (m_showing)
        return;
    QWidget* host = m_origin ? m_origin->window() : nullptr;
    if (!host)
        host = Application::shared()->window();
    m_host = host;
    setParent(host);
    host->installEventFilter(this);
    layoutSheet();
    m_picker->reloadAllComponents();
    m_showing = true;
    showing().append(this);
    QWidget::show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

bool PickerSheet::done() {
    if (!m_showing)
        return false;
    close(true);
    return true;
}

void PickerSheet::cancel() {
    close(false);
}

void PickerSheet::close(bool confirmed) {
    if (!m_showing)
        return;
    m_showing = false;
    showing().removeOne(this);
    if (m_host)
        m_host->removeEventFilter(this);
    hide();
    // Deleted later, so the handler may still read the picker's rows; closed first, so a handler
    // that opens another sheet finds this one gone.
    deleteLater();
    const Handler handler = confirmed ? m_doneHandler : m_cancelHandler;
    if (handler)
        handler();
}

QList<PickerSheet*> PickerSheet::visibleSheets() {
    return showing();
}

bool PickerSheet::confirmNewest() {
    return !showing().isEmpty() && showing().last()->done();
}

bool PickerSheet::cancelNewest() {
    if (showing().isEmpty())
        return false;
    showing().last()->cancel();
    return true;
}

void PickerSheet::dismissAll() {
    for (PickerSheet* sheet : showing()) {
        sheet->m_doneHandler = nullptr;
        sheet->m_cancelHandler = nullptr;
        sheet->cancel();
    }
}

QRect PickerSheet::panelRect() const {
    const int height = SheetChrome::BarHeight + 2 * WheelPadding + WheelHeight;
    return QRect(0, this->height() - height, width(), height);
}

void PickerSheet::layoutSheet() {
    if (m_host)
        setGeometry(m_host->rect());
    const QRect panel = panelRect();
    SheetChrome::layoutBar(m_bar, panel);
    m_picker->setGeometry(panel.x(), panel.y() + SheetChrome::BarHeight + WheelPadding,
                          panel.width(), WheelHeight);
}

bool PickerSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && event->type() == QEvent::Resize)
        layoutSheet();
    return QWidget::eventFilter(watched, event);
}

void PickerSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SheetChrome::paintPanel(painter, rect(), panelRect());
}

void PickerSheet::mouseReleaseEvent(QMouseEvent* event) {
    // The wheel and the bar take their own touches; what reaches the sheet is the dimmed area.
    if (!panelRect().contains(event->position().toPoint()))
        cancel();
}

void PickerSheet::keyPressEvent(QKeyEvent* event) {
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
