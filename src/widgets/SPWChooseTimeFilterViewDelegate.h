#pragma once

class SPWChooseTimeFilterView;

// Reports of the time-filter panel. A receiver overrides the ones it answers to; the others do
// nothing.
class SPWChooseTimeFilterViewDelegate {
public:
    virtual ~SPWChooseTimeFilterViewDelegate() = default;
    // "关闭" tapped.
    virtual void CloseDate() {}
    // "确定" tapped: seconds since 1970 of local midnight on the chosen month's first day.
    virtual void RecordDate(double /*seconds*/) {}
    // "显示全部" tapped.
    virtual void ShowAllRecord() {}
};
