#pragma once

// What the growth-record composer tells the screen that opened it.
class SPWAddGrowRecordViewControllerDelegate {
public:
    virtual ~SPWAddGrowRecordViewControllerDelegate() = default;
    // A post was sent; the composer closes itself right after.
    virtual void PostSuccess() = 0;
};
