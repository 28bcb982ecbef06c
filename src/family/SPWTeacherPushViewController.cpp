/*
 * Lists the teacher's two push kinds, each tied to its own switch, and refreshes both switches
 * together whenever the view updates.
 */
#include "family/SPWTeacherPushViewController.h"

SPWTeacherPushViewController::SPWTeacherPushViewController(QObject* parent)
    : SPWPushViewController(parent) {
}

QList<SPWPushViewController::PushKind> SPWTeacherPushViewController::pushKinds() {
    return {
        {QStringLiteral("请假申请"), 3, &m_leaveSwitch},
        {QStringLiteral("园长广播"), 4, &m_directorSwitch},
    };
}

void SPWTeacherPushViewController::updateView() {
    updateSwitches({m_leaveSwitch, m_directorSwitch});
}
