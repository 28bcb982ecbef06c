#include "records/SPWLeaveDetailViewController.h"

SPWLeaveDetailViewController::SPWLeaveDetailViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("请假详情"), parent) {
}
