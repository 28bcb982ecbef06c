#pragma once

#include "records/SPWInputLiveRecordBaseCell.h"

// Breakfast, lunch and dinner: very little (1), one portion (2), two portions (3), a lot (4).
class SPWCanRecordCell : public SPWInputLiveRecordBaseCell {
    Q_OBJECT
public:
    explicit SPWCanRecordCell(QWidget* parent = nullptr);

    Button* littleButton() const { return m_littleButton; }
    Button* oneButton() const { return m_oneButton; }
    Button* twoButton() const { return m_twoButton; }
    Button* muchButton() const { return m_muchButton; }

    // 1, 2 and 3 are their own options; every other value is a lot.
    void updateValue(qint64 value) override;

private:
    Button* m_littleButton = nullptr;
    Button* m_oneButton = nullptr;
    Button* m_twoButton = nullptr;
    Button* m_muchButton = nullptr;
};
