#pragma once

#include "records/SPWInputLiveRecordBaseCell.h"

// Toilet: none, normal or diarrhoea, sent and loaded with the codes of the toilet table of
// SPWLiveRecord, which every display of the records reads as well.
class SPWShitRecordCell : public SPWInputLiveRecordBaseCell {
    Q_OBJECT
public:
    explicit SPWShitRecordCell(QWidget* parent = nullptr);

    Button* noShitButton() const { return m_noShitButton; }
    Button* normalButton() const { return m_normalButton; }
    Button* diarrhoeaButton() const { return m_diarrhoeaButton; }

    // A code the table does not know reads as none.
    void updateValue(qint64 value) override;

private:
    Button* m_noShitButton = nullptr;
    Button* m_normalButton = nullptr;
    Button* m_diarrhoeaButton = nullptr;
};
