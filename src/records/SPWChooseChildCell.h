#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QJsonObject>

class ImageView;
class Label;
class SPWHeadButton;

// One child in the growth composer's chooser: a tick, the avatar and the name. The tick lights
// while the cell is selected.
class SPWChooseChildCell : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWChooseChildCell"};

    explicit SPWChooseChildCell(QWidget* parent = nullptr);

    // A child of "class/getChildrenList": its "headIcon" and "childName".
    void updateCellData(const QJsonObject& child);

    ImageView* chooseImage() const { return m_chooseImage; }
    SPWHeadButton* headIcon() const { return m_headIcon; }
    Label* nameLabel() const { return m_nameLabel; }
    QWidget* bottonSeperator() const { return m_bottonSeperator; }
    bool isTickLit() const { return m_tickLit; }

    void setSelected(bool selected) override;
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTick(bool lit);

    ImageView* m_chooseImage = nullptr;
    SPWHeadButton* m_headIcon = nullptr;
    Label* m_nameLabel = nullptr;
    QWidget* m_bottonSeperator = nullptr;
    bool m_tickLit = false;
};
