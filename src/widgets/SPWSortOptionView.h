#pragma once

#include "widgets/SPWArtworkList.h"

#include <QColor>
#include <QString>
#include <QWidget>

class Label;
class QLabel;

// One option of a sort bar: a caption and a direction arrow. The owning bar decides which option
// is active and which way it sorts; this view only shows it.
class SPWSortOptionView : public QWidget {
    Q_OBJECT
public:
    static constexpr quint64 Ascending = 1;

    explicit SPWSortOptionView(const QString& option, QWidget* parent = nullptr);

    Label* optionLabel() const { return m_optionLabel; }
    QLabel* optionDirection() const { return m_optionDirection; }

    // 1 ascending; any other value descending.
    quint64 direction() const { return m_direction; }
    void setDirection(quint64 direction);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // The arrow image the current state shows.
    QString directionImageName() const;
    void changeDirectionImage();

    // The caption's face and the arrows of a bar as it first shows (the first option selected,
    // every option descending), for a page to load ahead.
    static SPWArtworkList artwork();

    static QColor selectedColor();
    static QColor unselectedColor();

private:
    Label* m_optionLabel = nullptr;
    QLabel* m_optionDirection = nullptr;
    quint64 m_direction = 0;
    bool m_selected = false;
};
