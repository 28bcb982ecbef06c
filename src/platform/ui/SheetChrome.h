#pragma once

#include <QRect>
#include <QString>
#include <functional>

class Button;
class Label;
class QColor;
class QFont;
class QPainter;
class QWidget;

// What the bottom sheets share: the dimmed cover, the white panel rounded at the top and its
// title bar with a cancel button on the left and a done button on the right.
namespace SheetChrome {

inline constexpr int BarHeight = 50;

struct Bar {
    QWidget* bar = nullptr;
    Button* cancelButton = nullptr;
    Button* doneButton = nullptr;
    Label* titleLabel = nullptr;
};

// The title bar on `sheet`, its buttons wired to the two actions ("取消" and "确定").
Bar makeBar(QWidget* sheet, const QString& title, std::function<void()> cancel,
            std::function<void()> done);
// Places the bar across the top of the panel.
void layoutBar(const Bar& bar, const QRect& panel);
// The dimmed cover over `whole`, then the panel with its bar a shade darker.
void paintPanel(QPainter& painter, const QRect& whole, const QRect& panel);

// The sheets' text: the title and the chosen row, the cancel button and the rows around it.
QColor textColor();
QColor secondaryColor();
QFont font(int pixelSize, bool bold = false);

} // namespace SheetChrome
