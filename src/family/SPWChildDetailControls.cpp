#include "family/SPWChildDetailControls.h"

// Maps an identity text to a viewer and a child's status to a set of controls, starting with every
// control off. forChild() turns controls on only for status 0 or 1. A director gets nothing but
// the month filter, and only for status 1.
SPWChildDetailControls::Viewer SPWChildDetailControls::viewerOf(const OptionalString& identity) {
    if (identity == QStringLiteral("1"))
        return Viewer::Teacher;
    if (identity == QStringLiteral("0"))
        return Viewer::Director;
    return Viewer::Other;
}

SPWChildDetailControls SPWChildDetailControls::forChild(int childStatus, Viewer viewer) {
    SPWChildDetailControls controls;
    if (viewer == Viewer::Other)
        return controls;
    const bool teacher = viewer == Viewer::Teacher;
    if (childStatus == 0) {
        controls.statusButton = teacher;
    } else if (childStatus == 1) {
        controls.moreButton = teacher;
        controls.postButton = teacher;
        controls.timeFilterButton = true;
    }
    return controls;
}
