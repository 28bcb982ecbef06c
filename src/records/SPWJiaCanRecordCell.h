#pragma once

#include "records/SPWInputLiveRecordBaseCell.h"

// Morning and afternoon snack: ate (1) or did not eat (0).
class SPWJiaCanRecordCell : public SPWInputLiveRecordBaseCell {
    Q_OBJECT
public:
    explicit SPWJiaCanRecordCell(QWidget* parent = nullptr);

    Button* eatButton() const { return m_eatButton; }
    Button* noEatButton() const { return m_noEatButton; }

    // Any value but 0 is ate.
    void updateValue(qint64 value) override;

private:
    Button* m_eatButton = nullptr;
    Button* m_noEatButton = nullptr;
};
