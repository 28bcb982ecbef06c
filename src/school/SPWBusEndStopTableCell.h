#pragma once

#include "school/SPWBusScheduleTableCell.h"

// The last stop of a route: the route's line ends at it.
class SPWBusEndStopTableCell : public SPWBusScheduleTableCell {
    Q_OBJECT
public:
    explicit SPWBusEndStopTableCell(QWidget* parent = nullptr);

    Label* endNameLabel() const { return stopName(); }

protected:
    bool isLastStop() const override { return true; }
};
