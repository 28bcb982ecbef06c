#include "account/SPWInviteCodeViewController.h"

SPWInviteCodeViewController::SPWInviteCodeViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("邀请码"), parent) {
}
