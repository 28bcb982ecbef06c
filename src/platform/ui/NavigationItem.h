#pragma once

#include "platform/ui/BarButtonItem.h"

#include <QList>
#include <QObject>
#include <QPointer>

// What a screen shows in the navigation bar while it is on top: a title or a title view, and
// the left and right items. Items set here without a parent become children of this item.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // Shown instead of the title when set; the bar takes it into its widget tree.
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);

    QList<BarButtonItem*> leftBarButtonItems() const;
    QList<BarButtonItem*> rightBarButtonItems() const;
    BarButtonItem* leftBarButtonItem() const;
    BarButtonItem* rightBarButtonItem() const;
    // nullptr / an empty list removes the items.
    void setLeftBarButtonItem(BarButtonItem* item);
    void setRightBarButtonItem(BarButtonItem* item);
    void setLeftBarButtonItems(const QList<BarButtonItem*>& items);
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);

    // With left items, or with this set, the bar shows no back button.
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

Q_SIGNALS:
    void changed();

private:
    void adopt(const QList<BarButtonItem*>& items);
    static QList<BarButtonItem*> alive(const QList<QPointer<BarButtonItem>>& items);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<QPointer<BarButtonItem>> m_left;
    QList<QPointer<BarButtonItem>> m_right;
    bool m_hidesBackButton = false;
};
