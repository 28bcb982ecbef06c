#include "family/SPWChildDetailViewController.h"

SPWChildDetailViewController::SPWChildDetailViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("宝宝详情"), parent) {
}
