#pragma once

#include "family/SPWAvatarRowCell.h"

#include <QJsonObject>

class Button;
class Label;

// A child of the class with a birthday soon: avatar, name, the birthday as "MM.dd", and the
// birthday mark.
class SPWBirthdayListCell : public SPWAvatarRowCell {
    Q_OBJECT
public:
    explicit SPWBirthdayListCell(QWidget* parent = nullptr);

    Label* nameLabel() const { return nameLine(); }
    Label* timeLabel() const { return m_timeLabel; }
    // Shown while the birthday falls in the next 15 days; a mark, not an action.
    Button* knowButton() const { return m_knowButton; }

    // A child of "class/getChildrenList": "headIcon", "childName", "birthday".
    void updateCellWithData(const QJsonObject& child);

    void prepareForReuse() override;

private:
    void layoutSubviews() override;

    Label* m_timeLabel = nullptr;
    Button* m_knowButton = nullptr;
};
