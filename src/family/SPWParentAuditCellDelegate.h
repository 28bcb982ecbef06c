#pragma once

// What the parent home's notice row asks of its screen.
class SPWParentAuditCellDelegate {
public:
    virtual ~SPWParentAuditCellDelegate() = default;
    // The first parent of a rejected child asks to join a class again.
    virtual void ChildAgainAssociatedClass() = 0;
};
