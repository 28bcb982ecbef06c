#pragma once

class PickerView;

// What a picker shows: how many wheels and how many rows on each.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView* picker) = 0;
    virtual int numberOfRows(PickerView* picker, int component) = 0;
};
