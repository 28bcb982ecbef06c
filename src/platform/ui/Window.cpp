#include "platform/ui/Window.h"

#include "platform/ui/FocusChain.h"
#include "platform/ui/ScreenMetrics.h"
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
    FocusChain::watchTabs();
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

void Window::resizeEvent(QResizeEvent*) {
    if (m_content)
        ViewGeometry::setFrame(m_content, QRectF(rect()));
}
