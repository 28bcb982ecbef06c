#include "family/SPWInputChildInfoViewController.h"

SPWInputChildInfoViewController::SPWInputChildInfoViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("宝宝信息"), parent) {
}
