#include "account/SPWTeacherCenterViewController.h"

SPWTeacherCenterViewController::SPWTeacherCenterViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("个人中心"), parent) {
}
