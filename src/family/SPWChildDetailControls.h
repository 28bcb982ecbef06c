#pragma once

#include "platform/foundation/JsonModel.h"

// Which controls the staff's page of a child offers, decided by the child's status and who
// looks at it, and nothing else:
//
//   status               teacher                        director
//   0 awaiting approval  "审核"                          nothing
//   1 in class           more (remove), post, by month   by month
//   3, 4 or other        nothing                        nothing
//
// Anyone who is neither teacher nor director (an unknown identity included) gets nothing.
struct SPWChildDetailControls {
    enum class Viewer { Teacher, Director, Other };

    bool statusButton = false;     // "审核": approve or reject the child
    bool moreButton = false;       // the bar's more button: remove the child from the class
    bool postButton = false;       // a growth post for the child
    bool timeFilterButton = false; // posts by month

    // "1" a teacher, "0" the director, anything else (none included) another viewer.
    static Viewer viewerOf(const OptionalString& identity);
    static SPWChildDetailControls forChild(int childStatus, Viewer viewer);

    bool operator==(const SPWChildDetailControls&) const = default;
};
