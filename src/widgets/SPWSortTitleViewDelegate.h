#pragma once

#include <QtGlobal>

// Reports of the sort bar. A receiver overrides the ones it answers to; the others do nothing.
class SPWSortTitleViewDelegate {
public:
    virtual ~SPWSortTitleViewDelegate() = default;
    // A sort code 1 to 4: first column descending, first ascending, second descending, second
    // ascending.
    virtual void SortBy(qint64 /*sortBy*/) {}
    // The picker tab was tapped.
    virtual void ShowChoosePickerView() {}
};
