#pragma once

#include <QString>

class SPWChooseDateView;

// Reports of the date panel. A receiver overrides the ones it answers to; the others do nothing.
class SPWChooseDateViewDelegate {
public:
    virtual ~SPWChooseDateViewDelegate() = default;
    // "关闭" tapped.
    virtual void CloseDate() {}
    // "确定" tapped: the day as "2016.03.05" and its day of the month as "5".
    virtual void RecordDate(const QString& /*date*/, const QString& /*day*/) {}
};
