#include "records/SPWLeaveRecordViewController.h"

SPWLeaveRecordViewController::SPWLeaveRecordViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("请假记录"), parent) {
}
