#include "school/SPWClassScheduleViewController.h"

SPWClassScheduleViewController::SPWClassScheduleViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("课程表"), parent) {
}
