/*
 * Pairs each push kind's title and number with the address of the field that holds its switch, and
 * hands both switches to updateSwitches in that same order.
 */
#include "family/SPWDirectorPushViewController.h"

SPWDirectorPushViewController::SPWDirectorPushViewController(QObject* parent)
    : SPWPushViewController(parent) {
}

QList<SPWPushViewController::PushKind> SPWDirectorPushViewController::pushKinds() {
    return {
        {QStringLiteral("家长评价"), 1, &m_reviewSwitch},
        {QStringLiteral("每日动态"), 2, &m_everydaySwitch},
    };
}

void SPWDirectorPushViewController::updateView() {
    updateSwitches({m_reviewSwitch, m_everydaySwitch});
}
