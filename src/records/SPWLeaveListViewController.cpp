#include "records/SPWLeaveListViewController.h"

SPWLeaveListViewController::SPWLeaveListViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("请假列表"), parent) {
}
