/*
 * Supplies the shared push screen with the parent's five kinds. Each kind has its title, its
 * server type (4 to 8) and the member that receives its switch, and the switches are handed back
 * for updating once the settings arrive.
 */
#include "family/SPWParentPushViewController.h"

SPWParentPushViewController::SPWParentPushViewController(QObject* parent)
    : SPWPushViewController(parent) {
}

QList<SPWPushViewController::PushKind> SPWParentPushViewController::pushKinds() {
    return {
        {QStringLiteral("园长广播"), 4, &m_directorSwitch},
        {QStringLiteral("请假提醒"), 5, &m_leaveSwitch},
        {QStringLiteral("成长记录"), 6, &m_growSwitch},
        {QStringLiteral("生活记录"), 7, &m_liveRecordSwitch},
        {QStringLiteral("评价回复"), 8, &m_reviewSwitch},
    };
}

void SPWParentPushViewController::updateView() {
    // These are the same five members pushKinds() filled, so each one gets its server setting.
    updateSwitches(
        {m_directorSwitch, m_leaveSwitch, m_growSwitch, m_liveRecordSwitch, m_reviewSwitch});
}
