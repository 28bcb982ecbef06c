#include "records/SPWLeaveViewController.h"

SPWLeaveViewController::SPWLeaveViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("请假"), parent) {
}
