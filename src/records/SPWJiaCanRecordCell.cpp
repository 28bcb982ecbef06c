/*
 * Gives the snack row two options in this order: eat with code 1, then not eat with code 0.
 */
#include "records/SPWJiaCanRecordCell.h"

SPWJiaCanRecordCell::SPWJiaCanRecordCell(QWidget* parent)
    : SPWInputLiveRecordBaseCell(QStringLiteral("SPWJiaCanRecordCell"), parent) {
    m_eatButton = addOption(QStringLiteral("eatButton"), 1, QStringLiteral("jiacan-chile-weixuan"),
                            QStringLiteral("jiacan-chile-xuanzhong"));
    m_noEatButton =
        addOption(QStringLiteral("noEatButton"), 0, QStringLiteral("jiacan-meichi-weixuan"),
                  QStringLiteral("jiacan-meichi-xuanzhong"));
}

void SPWJiaCanRecordCell::updateValue(qint64 value) {
    // Example: a stored value of 2 is shown as code 1.
    chooseCode(value != 0 ? 1 : 0);
}
