#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class ImageView;
class Label;
class SPWLeaveInfo;

// The child's latest leave request on the staff's page ("12.15病假2天"), or "小朋友最近没有请假";
// a tap opens the child's leave history.
class SPWChildLeaveCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWChildLeaveCell"};
    static constexpr int Height = 40;

    explicit SPWChildLeaveCell(QWidget* parent = nullptr);

    void updateCellWidhData(const std::shared_ptr<SPWLeaveInfo>& leave);
    static QString leaveText(const SPWLeaveInfo* leave);

    Label* leaveDetailLabel() const { return m_leaveDetailLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* m_caption = nullptr;
    Label* m_leaveDetailLabel = nullptr;
    ImageView* m_arrow = nullptr;
    QWidget* m_line = nullptr;
};
