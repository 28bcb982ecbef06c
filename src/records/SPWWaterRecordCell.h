#pragma once

#include "records/SPWInputLiveRecordBaseCell.h"

// Water: cups drunk, 0 or more, counted with a minus and a plus button.
class SPWWaterRecordCell : public SPWInputLiveRecordBaseCell {
    Q_OBJECT
public:
    explicit SPWWaterRecordCell(QWidget* parent = nullptr);

    Button* minusButton() const { return m_minusButton; }
    Button* addButton() const { return m_addButton; }
    Label* valueLabel() const { return m_valueLabel; }

    void updateValue(qint64 value) override;
    // 0 cups, minus ready again.
    void showNoValue() override;
    // Plus adds a cup and frees the minus button; minus takes one away, and at 0 disables itself
    // and keeps 0. Either way the value shown is reported, 0 included.
    void buttonAction(Button* sender) override;

protected:
    void layoutSubviews() override;

private:
    Button* m_minusButton = nullptr;
    Button* m_addButton = nullptr;
    Label* m_valueLabel = nullptr;
    Label* m_unitLabel = nullptr;
};
