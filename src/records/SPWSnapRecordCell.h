#pragma once

#include "records/SPWInputLiveRecordBaseCell.h"

// Nap: slept (1) or did not sleep (0).
class SPWSnapRecordCell : public SPWInputLiveRecordBaseCell {
    Q_OBJECT
public:
    explicit SPWSnapRecordCell(QWidget* parent = nullptr);

    Button* snapButton() const { return m_snapButton; }
    Button* nosnapButton() const { return m_nosnapButton; }

    // Any value but 0 is slept.
    void updateValue(qint64 value) override;

private:
    Button* m_snapButton = nullptr;
    Button* m_nosnapButton = nullptr;
};
