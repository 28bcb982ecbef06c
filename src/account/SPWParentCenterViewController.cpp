#include "account/SPWParentCenterViewController.h"

SPWParentCenterViewController::SPWParentCenterViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("个人中心"), parent) {
}
