#include "account/SPWTeacherInputInviteCodeViewController.h"

SPWTeacherInputInviteCodeViewController::SPWTeacherInputInviteCodeViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("输入邀请码"), parent) {
}
