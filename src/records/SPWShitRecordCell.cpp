/*
 * Builds the toilet options from SPWLiveRecord's option table, giving each its chosen image from
 * the table and a plain image picked here by code, and keeps each button for its accessor. A
 * stored value is read through the same table, so the codes sent and shown agree.
 */
#include "records/SPWShitRecordCell.h"

#include "models/SPWLiveRecord.h"

SPWShitRecordCell::SPWShitRecordCell(QWidget* parent)
    : SPWInputLiveRecordBaseCell(QStringLiteral("SPWShitRecordCell"), parent) {
    // The plain look of each option, by its code.
    const auto plainImage = [](int code) {
        switch (code) {
        case SPWLiveRecord::ToiletNormal:
            return QStringLiteral("dabian-zhengchang-weixuan");
        case SPWLiveRecord::ToiletDiarrhoea:
            return QStringLiteral("dabian-laduzi-weixuan");
        // Any other code, none included, takes this plain look.
        default:
            return QStringLiteral("dabian-meila-weixuan");
        }
    };
    // An option whose code matches no case below gets no button.
    for (const SPWLiveRecord::ToiletOption& option : SPWLiveRecord::toiletOptions()) {
        switch (option.code) {
        case SPWLiveRecord::ToiletNone:
            m_noShitButton = addOption(QStringLiteral("noShitButton"), option.code,
                                       plainImage(option.code), option.imageName);
            break;
        case SPWLiveRecord::ToiletNormal:
            m_normalButton = addOption(QStringLiteral("normalButton"), option.code,
                                       plainImage(option.code), option.imageName);
            break;
        case SPWLiveRecord::ToiletDiarrhoea:
            m_diarrhoeaButton = addOption(QStringLiteral("diarrhoeaButton"), option.code,
                                          plainImage(option.code), option.imageName);
            break;
        }
    }
}

void SPWShitRecordCell::updateValue(qint64 value) {
    // The number is looked up as text, and the code of the option the table returns is chosen.
    chooseCode(SPWLiveRecord::toiletOption(QString::number(value)).code);
}
