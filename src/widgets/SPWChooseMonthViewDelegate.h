#pragma once

class SPWChooseMonthView;

// Reports of the month panel. A receiver overrides the ones it answers to; the others do nothing.
class SPWChooseMonthViewDelegate {
public:
    virtual ~SPWChooseMonthViewDelegate() = default;
    // "关闭" tapped.
    virtual void CloseDate() {}
    // "确定" tapped: the month (1 to 12) and the seconds since 1970 of its first day's local
    // midnight.
    virtual void RecordMonth(int /*month*/, int /*time*/) {}
};
