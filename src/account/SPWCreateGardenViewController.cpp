#include "account/SPWCreateGardenViewController.h"

SPWCreateGardenViewController::SPWCreateGardenViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("创建幼儿园"), parent) {
}
