/*
 * Offers four food-amount options. Each option is registered with a code from 1 to 4 and two
 * images, one for unselected and one for selected, and updateValue maps any stored value onto one
 * of those codes.
 */
#include "records/SPWCanRecordCell.h"

SPWCanRecordCell::SPWCanRecordCell(QWidget* parent)
    : SPWInputLiveRecordBaseCell(QStringLiteral("SPWCanRecordCell"), parent) {
    // The second argument is the code the option stands for, and the header lists each code's
    // meaning.
    m_littleButton =
        addOption(QStringLiteral("littleButton"), 1, QStringLiteral("can-henshao-weixuan"),
                  QStringLiteral("can-henshao-xuanzhong"));
    m_oneButton = addOption(QStringLiteral("oneButton"), 2, QStringLiteral("can-yifen-weixuan"),
                            QStringLiteral("can-yifen-xuanzhong"));
    m_twoButton = addOption(QStringLiteral("twoButton"), 3, QStringLiteral("can-liangfen-weixuan"),
                            QStringLiteral("can-liangfen-xuanzhong"));
    m_muchButton = addOption(QStringLiteral("muchButton"), 4, QStringLiteral("can-henduo-weixuan"),
                             QStringLiteral("can-henduo-xuanzhong"));
}

void SPWCanRecordCell::updateValue(qint64 value) {
    // For example, a stored 2 chooses the one-portion option, while 0 or 9 both fall to code 4, "a
    // lot".
    chooseCode(value >= 1 && value <= 3 ? value : 4);
}
