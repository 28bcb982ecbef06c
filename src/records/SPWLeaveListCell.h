#pragma once

#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>

class Button;
class ImageView;
class Label;
class SPWHeadButton;
class SPWLeaveInfo;

// One leave request in the class's list: the child, an unread star, the fever mark, the kind,
// length and sending day, and the know button with which a teacher acknowledges the request
// without opening it.
class SPWLeaveListCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr QLatin1StringView Identifier{"SPWLeaveListCell"};
    static constexpr int Height = 70;
    using KnowAction = std::function<void(SPWLeaveListCell* cell)>;

    explicit SPWLeaveListCell(QWidget* parent = nullptr);

    // Fills the row; the know button shows when the viewer may acknowledge the leave.
    void updateCellWithData(const std::shared_ptr<SPWLeaveInfo>& leave, bool offersKnowButton);
    // What a tap on the know button does.
    void setKnowButtonAction(KnowAction action) { m_knowButtonAction = std::move(action); }

    SPWHeadButton* headIcon() const { return m_headIcon; }
    Label* nameLabel() const { return m_nameLabel; }
    QWidget* xingSign() const { return m_xingSign; }
    ImageView* isFeverButton() const { return m_isFeverButton; }
    Label* timeLabel() const { return m_timeLabel; }
    Button* knowButton() const { return m_knowButton; }
    // The width the time line has grown to: it never shrinks, so columns of rows stay aligned.
    qreal timeLabelWidthConstraint() const { return m_timeLabelWidth; }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();
    void knowButtonAction();

    SPWHeadButton* m_headIcon = nullptr;
    Label* m_nameLabel = nullptr;
    QWidget* m_xingSign = nullptr;
    ImageView* m_isFeverButton = nullptr;
    Label* m_timeLabel = nullptr;
    Button* m_knowButton = nullptr;
    QWidget* m_separator = nullptr;
    qreal m_timeLabelWidth = 120;
    KnowAction m_knowButtonAction;
};
