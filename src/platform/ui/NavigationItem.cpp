/*
 * Holds what the bar shows for one screen; the setters emit changed, which the bar connects to its
 * rebuild. Items are kept as QPointers, so the getters filter out deleted ones through alive().
 */
#include "platform/ui/NavigationItem.h"

NavigationItem::NavigationItem(QObject* parent)
    : QObject(parent) {
}

// Only the title setter skips an unchanged value; the other setters always emit changed.
void NavigationItem::setTitle(const QString& title) {
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(QWidget* view) {
    m_titleView = view;
    Q_EMIT changed();
}

// Returns only the items still alive, in their original order.
QList<BarButtonItem*> NavigationItem::alive(const QList<QPointer<BarButtonItem>>& items) {
    QList<BarButtonItem*> result;
    for (const QPointer<BarButtonItem>& item : items)
        if (item)
            result.append(item);
    return result;
}

QList<BarButtonItem*> NavigationItem::leftBarButtonItems() const {
    return alive(m_left);
}

QList<BarButtonItem*> NavigationItem::rightBarButtonItems() const {
    return alive(m_right);
}

// The first living left item, or nullptr when there is none.
BarButtonItem* NavigationItem::leftBarButtonItem() const {
    const auto items = leftBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

BarButtonItem* NavigationItem::rightBarButtonItem() const {
    const auto items = rightBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item) {
    setLeftBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item) {
    setRightBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

// Replaced items are not deleted here; the ones this item adopted stay its children.
void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem*>& items) {
    adopt(items);
    m_left.clear();
    for (BarButtonItem* item : items)
        m_left.append(item);
    Q_EMIT changed();
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items) {
    adopt(items);
    m_right.clear();
    for (BarButtonItem* item : items)
        m_right.append(item);
    Q_EMIT changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    m_hidesBackButton = hides;
    Q_EMIT changed();
}

// An item that already has a parent keeps it. UniqueConnection stops a re-set item from emitting
// changed twice.
void NavigationItem::adopt(const QList<BarButtonItem*>& items) {
    for (BarButtonItem* item : items) {
        if (!item)
            continue;
        if (!item->parent())
            item->setParent(this);
        // A retitled or re-enabled item redraws the bar; connect once.
        connect(item, &BarButtonItem::changed, this, &NavigationItem::changed,
                Qt::UniqueConnection);
    }
}
