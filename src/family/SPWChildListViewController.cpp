#include "family/SPWChildListViewController.h"

SPWChildListViewController::SPWChildListViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("我的宝宝"), parent) {
}
