#include "family/SPWMessageViewController.h"

SPWMessageViewController::SPWMessageViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("消息"), parent) {
}
