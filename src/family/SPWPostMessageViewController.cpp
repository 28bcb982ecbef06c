#include "family/SPWPostMessageViewController.h"

SPWPostMessageViewController::SPWPostMessageViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("发布公告"), parent) {
}
