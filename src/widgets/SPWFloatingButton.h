#pragma once

#include <QColor>
#include <QString>

class Button;
class QWidget;

// A round 75-point button that floats at the lower right over a list (post, filter by month):
// its artwork is the round background, its small title sits on it `titleTop` points down.
// Made hidden at `top` on `parent`; the caller shows it.
Button* spw_makeFloatingButton(QWidget* parent, const QString& name, const QString& background,
                               const QString& title, const QColor& titleColor, qreal titleTop,
                               qreal top);
