#include "family/SPWBirthedayViewController.h"

SPWBirthedayViewController::SPWBirthedayViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("生日"), parent) {
}
