#include "account/SPWSelectIdentityViewController.h"

SPWSelectIdentityViewController::SPWSelectIdentityViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("选择身份"), parent) {
}
