#include "account/SPWRegisterViewController.h"

SPWRegisterViewController::SPWRegisterViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("注册"), parent) {
}
