#include "family/SPWRelationDetailViewController.h"

SPWRelationDetailViewController::SPWRelationDetailViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("成员详情"), parent) {
}
