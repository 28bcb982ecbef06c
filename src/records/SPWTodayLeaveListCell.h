#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class ImageView;
class Label;
class SPWHeadButton;
class SPWLeaveInfo;

// One leave request in the director's school-wide list: the child's avatar, name and class, the
// kind and length, the day it was sent, the fever mark and an arrow to its detail. The director
// never acknowledges a request here, so the row has no know button.
class SPWTodayLeaveListCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWTodayLeaveListCell"};
    static constexpr int Height = 65;

    explicit SPWTodayLeaveListCell(QWidget* parent = nullptr);

    void SetData(const std::shared_ptr<SPWLeaveInfo>& leave);

    SPWHeadButton* headIcon() const { return m_pHeadIcon; }
    Label* nameLabel() const { return m_pNameLb; }
    Label* classLabel() const { return m_pClasss; }
    Label* leaveLabel() const { return m_pLeaveLb; }
    Label* timeLabel() const { return m_pTime; }
    ImageView* feverImage() const { return m_pFeverImg; }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    QWidget* m_pBgView = nullptr;
    QWidget* m_pStartLine = nullptr;
    QWidget* m_pLine = nullptr;
    SPWHeadButton* m_pHeadIcon = nullptr;
    Label* m_pNameLb = nullptr;
    Label* m_pClasss = nullptr;
    Label* m_pLeaveLb = nullptr;
    Label* m_pTime = nullptr;
    ImageView* m_pFeverImg = nullptr;
    ImageView* m_pArrow = nullptr;
};
