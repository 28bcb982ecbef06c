// Counts the paint events of the widgets in each window, so that a painted step is seen to paint
// and the two sides' repaints can be set side by side. Install it on the application.
#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QWidget>

class PaintCount : public QObject {
public:
    QHash<QWidget*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++paints[static_cast<QWidget*>(watched)->window()];
        return false;
    }
};
