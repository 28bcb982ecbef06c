/*
 * Declares the parent's push screen over SPWPushViewController. Its five guarded switch members
 * are filled by the base's viewDidLoad through the pointers pushKinds() returns, and the accessors
 * only read them.
 */
#pragma once

#include "family/SPWPushViewController.h"
#include "platform/ui/Storyboard.h"

// The parent's push settings: the director's broadcasts, leave, growth records, life records
// and reviews.
class SPWParentPushViewController : public SPWPushViewController {
    Q_OBJECT
public:
    explicit SPWParentPushViewController(QObject* parent = nullptr);

    // Each accessor returns nullptr before viewDidLoad has built the rows, and again after its
    // switch is destroyed.
    Switch* directorSwitch() const { return m_directorSwitch; }
    Switch* leaveSwitch() const { return m_leaveSwitch; }
    Switch* growSwitch() const { return m_growSwitch; }
    Switch* liveRecordSwitch() const { return m_liveRecordSwitch; }
    Switch* reviewSwitch() const { return m_reviewSwitch; }

    void updateView() override;

protected:
    QList<PushKind> pushKinds() override;

private:
    QPointer<Switch> m_directorSwitch;
    QPointer<Switch> m_leaveSwitch;
    QPointer<Switch> m_growSwitch;
    QPointer<Switch> m_liveRecordSwitch;
    QPointer<Switch> m_reviewSwitch;
};

STORYBOARD_ROW(SPWParentPushViewController);
