#include "account/SPWContactsViewController.h"

SPWContactsViewController::SPWContactsViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("通讯录"), parent) {
}
