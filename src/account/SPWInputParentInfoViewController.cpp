#include "account/SPWInputParentInfoViewController.h"

SPWInputParentInfoViewController::SPWInputParentInfoViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("个人信息"), parent) {
}
