/*
 * Declares the teacher's push settings screen. It extends the shared push controller with two
 * switches, for leave requests and for director broadcasts, and exposes them read-only. Each
 * switch is held in a QPointer, which reads as null once that switch is destroyed.
 */
#pragma once

#include "family/SPWPushViewController.h"
#include "platform/ui/Storyboard.h"

// The teacher's push settings: leave requests and the director's broadcasts.
class SPWTeacherPushViewController : public SPWPushViewController {
    Q_OBJECT
public:
    explicit SPWTeacherPushViewController(QObject* parent = nullptr);

    Switch* leaveSwitch() const { return m_leaveSwitch; }
    Switch* directorSwitch() const { return m_directorSwitch; }

    void updateView() override;

protected:
    QList<PushKind> pushKinds() override;

private:
    QPointer<Switch> m_leaveSwitch;
    QPointer<Switch> m_directorSwitch;
};

STORYBOARD_ROW(SPWTeacherPushViewController);
