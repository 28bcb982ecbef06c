#include "family/SPWRelationListViewController.h"

SPWRelationListViewController::SPWRelationListViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("家庭成员"), parent) {
}
