#include "family/SPWParentListViewController.h"

SPWParentListViewController::SPWParentListViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("家长列表"), parent) {
}
