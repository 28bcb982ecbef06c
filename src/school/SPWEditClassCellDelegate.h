#pragma once

class SPWEditClassCell;

// Hears a class row's name field as its editing is about to end, before the cell cuts a name
// that is too long.
class SPWEditClassCellDelegate {
public:
    virtual ~SPWEditClassCellDelegate() = default;
    virtual void ClassNameChangeFromCell(SPWEditClassCell* cell) = 0;
};
