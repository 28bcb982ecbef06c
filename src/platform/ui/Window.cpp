#include "platform/ui/Window.h"

#include "platform/ui/PickerSheet.h"
#include "platform/ui/PopupPanel.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/ViewGeometry.h"

Window::Window(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Window"));
    setWindowTitle(QStringLiteral("Sproutway"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setFixedSize(ScreenMetrics::size().toSize());
}

void Window::setContentView(QWidget* view) {
    if (m_content == view)
        return;
    if (m_content && m_content->parentWidget() == this) {
        m_content->hide();
        m_content->setParent(nullptr);
    }
    m_content = view;
    if (!view)
        return;
    view->setParent(this);
    ViewGeometry::setFrame(view, QRectF(rect()));
    view->show();
    view->lower();
}

void Window::clearOverlays(const QWidget* keep) {
    // Those that keep a list of what is showing close through it, so the list stays true.
    ProgressOverlay::hideNow(this);
    for (PopupPanel* panel : PopupPanel::visiblePanels())
        if (panel != keep)
            panel->dismiss();
    PickerSheet::dismissAll();
    StringPickerSheet::dismissAll();
    // The rest (date panels, picture viewers, floating buttons) belong to screens that are
    // going; hidden, they wait for their owners to delete them.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != m_content && child != keep && !child->isHidden())
            child->hide();
}

void Window::resizeEvent(QResizeEvent*) {
    if (m_content)
        ViewGeometry::setFrame(m_content, QRectF(rect()));
}
