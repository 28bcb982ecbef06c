#include "school/SPWBusScheduleViewController.h"

SPWBusScheduleViewController::SPWBusScheduleViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("校车信息"), parent) {
}
