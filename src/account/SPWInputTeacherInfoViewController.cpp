#include "account/SPWInputTeacherInfoViewController.h"

SPWInputTeacherInfoViewController::SPWInputTeacherInfoViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("个人信息"), parent) {
}
