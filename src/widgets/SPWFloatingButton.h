#pragma once

#include <QColor>
#include <QString>
#include <initializer_list>

class Button;
class QWidget;

// A round 75-point button that floats at the lower right over a list (post, filter by month):
// its artwork is the round background, its small title sits on it `titleTop` points down.
// Made hidden at `top` on `parent`; the caller shows it.
Button* spw_makeFloatingButton(QWidget* parent, const QString& name, const QString& background,
                               const QString& title, const QColor& titleColor, qreal titleTop,
                               qreal top);

// The bottom inset that lets a list's last row scroll clear above the floating buttons shown
// over its lower edge: from the highest shown button's top down to `listBottom`, both in the
// buttons' parent's coordinates; 0 when none shows.
qreal spw_floatingButtonsInset(qreal listBottom, std::initializer_list<const QWidget*> buttons);
