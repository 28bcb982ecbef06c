#include "account/SPWParentInputInviteCodeViewController.h"

SPWParentInputInviteCodeViewController::SPWParentInputInviteCodeViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("输入邀请码"), parent) {
}
