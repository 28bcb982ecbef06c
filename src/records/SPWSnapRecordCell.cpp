/*
 * Two fixed options, 1 for slept and 0 for not, each with a plain and a chosen image; a stored
 * value picks one.
 */
#include "records/SPWSnapRecordCell.h"

SPWSnapRecordCell::SPWSnapRecordCell(QWidget* parent)
    : SPWInputLiveRecordBaseCell(QStringLiteral("SPWSnapRecordCell"), parent) {
    m_snapButton = addOption(QStringLiteral("snapButton"), 1, QStringLiteral("wushui-shui-weixuan"),
                             QStringLiteral("wushui-shui-xuanzhong"));
    m_nosnapButton =
        addOption(QStringLiteral("nosnapButton"), 0, QStringLiteral("wushui-meishui-weixuan"),
                  QStringLiteral("wushui-meishui-xuanzhong"));
}

void SPWSnapRecordCell::updateValue(qint64 value) {
    // Any nonzero value, negative ones too, selects 1.
    chooseCode(value != 0 ? 1 : 0);
}
