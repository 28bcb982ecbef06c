/*
 * Names the stop label of the last-stop cell; its end-of-line drawing comes from isLastStop.
 */
#include "school/SPWBusEndStopTableCell.h"

#include "platform/ui/Label.h"

SPWBusEndStopTableCell::SPWBusEndStopTableCell(QWidget* parent)
    : SPWBusScheduleTableCell(QStringLiteral("SPWBusEndStopTableCell"), parent) {
    endNameLabel()->setObjectName(QStringLiteral("endNameLabel"));
}
