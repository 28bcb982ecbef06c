#include "family/SPWPushViewController.h"

SPWPushViewController::SPWPushViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("推送设置"), parent) {
}
