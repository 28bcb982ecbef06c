#include "account/SPWLoginViewController.h"

SPWLoginViewController::SPWLoginViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("登录"), parent) {
}
