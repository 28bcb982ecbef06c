#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class ImageView;
class Label;
class SPWLeaveInfo;

// One leave request in a child's history: its kind with the fever mark, its length, whether a
// teacher has read it, and the day it was sent.
class SPWLeaveRecordCell : public TableViewCell {
    Q_OBJECT
public:
    // Spelt as the list has always named it.
    static constexpr QLatin1StringView Identifier{"SPWLeaveReocrdCell"};
    static constexpr int Height = 64;

    explicit SPWLeaveRecordCell(QWidget* parent = nullptr);

    void updateCellWithData(const std::shared_ptr<SPWLeaveInfo>& leave);

    Label* leaveTypeLabel() const { return m_leaveTypeLabel; }
    Label* leaveTimeLabel() const { return m_leaveTimeLabel; }
    Label* statusLabel() const { return m_statusLabel; }
    Label* timeLabel() const { return m_timeLabel; }
    ImageView* isFeverImage() const { return m_isFeverImage; }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    Label* m_leaveTypeLabel = nullptr;
    Label* m_leaveTimeLabel = nullptr;
    Label* m_statusLabel = nullptr;
    Label* m_timeLabel = nullptr;
    ImageView* m_isFeverImage = nullptr;
    QWidget* m_separator = nullptr;
};
