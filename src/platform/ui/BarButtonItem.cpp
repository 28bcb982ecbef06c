#include "platform/ui/BarButtonItem.h"

BarButtonItem::BarButtonItem(Kind kind, QObject* parent)
    : QObject(parent)
    , m_kind(kind) {
}

BarButtonItem::~BarButtonItem() {
    // A custom view still parked nowhere belongs to us; one shown in a bar is the bar's child
    // and goes with it.
    if (m_customView && !m_customView->parentWidget())
        delete m_customView;
}

BarButtonItem* BarButtonItem::withTitle(const QString& title, Action action, QObject* parent) {
    auto* item = new BarButtonItem(Kind::Title, parent);
    item->m_title = title;
    item->m_action = std::move(action);
    return item;
}

BarButtonItem* BarButtonItem::withImage(const QPixmap& image, Action action, QObject* parent) {
    auto* item = new BarButtonItem(Kind::Image, parent);
    item->m_image = image;
    item->m_action = std::move(action);
    return item;
}

BarButtonItem* BarButtonItem::withCustomView(QWidget* view, QObject* parent) {
    auto* item = new BarButtonItem(Kind::CustomView, parent);
    item->m_customView = view;
    return item;
}

BarButtonItem* BarButtonItem::fixedSpace(qreal width, QObject* parent) {
    auto* item = new BarButtonItem(Kind::FixedSpace, parent);
    item->m_width = width;
    return item;
}

void BarButtonItem::setTitle(const QString& title) {
    m_title = title;
    Q_EMIT changed();
}

void BarButtonItem::setImage(const QPixmap& image) {
    m_image = image;
    Q_EMIT changed();
}

void BarButtonItem::setWidth(qreal width) {
    m_width = width;
    Q_EMIT changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    m_enabled = enabled;
    Q_EMIT changed();
}

void BarButtonItem::setTintColor(const QColor& color) {
    m_tint = color;
    Q_EMIT changed();
}

void BarButtonItem::trigger() {
    if (m_enabled && m_action) {
        // The action may delete this item (a screen replacing its bar items).
        const Action action = m_action;
        action();
    }
}
