#pragma once

#include "widgets/SPWListRowCell.h"

#include <QJsonObject>

class Button;
class Label;
class SPWHeadButton;

// A child of the class with a birthday soon: avatar, name, the birthday as "MM.dd", and the
// birthday mark.
class SPWBirthdayListCell : public SPWListRowCell {
    Q_OBJECT
public:
    static constexpr qreal RowHeight = 64;

    explicit SPWBirthdayListCell(QWidget* parent = nullptr);

    SPWHeadButton* headIcon() const { return m_headIcon; }
    Label* nameLabel() const { return m_nameLabel; }
    Label* timeLabel() const { return m_timeLabel; }
    // Shown while the birthday falls in the next 15 days; a mark, not an action.
    Button* knowButton() const { return m_knowButton; }

    // A child of "class/getChildrenList": "headIcon", "childName", "birthday".
    void updateCellWithData(const QJsonObject& child);

    void prepareForReuse() override;

private:
    void layoutSubviews() override;

    SPWHeadButton* m_headIcon = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_timeLabel = nullptr;
    Button* m_knowButton = nullptr;
};
