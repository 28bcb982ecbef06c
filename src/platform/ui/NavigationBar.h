#pragma once

#include "platform/ui/NavigationBarAppearance.h"
#include "platform/ui/NavigationItem.h"

#include <QPointer>
#include <QWidget>

class BarButtonItem;
class Button;
class Label;
class NavigationItem;

// The bar at the top of a navigation controller: a status-bar strip and a 44-point bar with
// the top screen's title (or title view), its left and right items, and, below the root, a back
// button that shows only the back indicator. The look comes from NavigationBarAppearance.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int statusBarHeight = 20;
    static constexpr int barHeight = 44;
    static constexpr int totalHeight = statusBarHeight + barHeight;
    static constexpr int edgeMargin = 16;
    static constexpr int itemSpacing = 8;

    explicit NavigationBar(QWidget* parent = nullptr);

    const NavigationBarAppearance& appearance() const { return m_appearance; }
    void setAppearance(const NavigationBarAppearance& appearance);
    bool isTranslucent() const { return m_appearance.translucent; }
    void setTranslucent(bool translucent);
    void setBackgroundImage(const QPixmap& image);
    void setShadowImage(const QPixmap& image);
    void setBackIndicator(const QPixmap& image, const QPixmap& mask);
    void setTintColor(const QColor& color);
    void setTitleColor(const QColor& color);

    // What the bar shows: the top screen's item and whether a back button leads down.
    void setTopItem(NavigationItem* item, bool canGoBack);
    NavigationItem* topItem() const { return m_item; }

    // For tests and the screen itself: what is on the bar now.
    QString displayedTitle() const;
    bool isBackButtonVisible() const;
    Button* backButton() const { return m_backButton; }
    // The widget drawn for an item, nullptr for fixed spaces and items not on the bar.
    QWidget* widgetForItem(const BarButtonItem* item) const;
    // The back indicator as drawn: tinted, cut by the mask.
    QPixmap renderedBackIndicator() const;

Q_SIGNALS:
    void backTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void relayout();
    QWidget* makeItemWidget(BarButtonItem* item);

    NavigationBarAppearance m_appearance;
    QPointer<NavigationItem> m_item;
    bool m_canGoBack = false;
    Label* m_titleLabel;
    Button* m_backButton;
    QPointer<QWidget> m_titleView;
    QList<std::pair<QPointer<BarButtonItem>, QPointer<QWidget>>> m_left;
    QList<std::pair<QPointer<BarButtonItem>, QPointer<QWidget>>> m_right;
};
