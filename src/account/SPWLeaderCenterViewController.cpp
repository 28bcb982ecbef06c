#include "account/SPWLeaderCenterViewController.h"

SPWLeaderCenterViewController::SPWLeaderCenterViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("个人中心"), parent) {
}
