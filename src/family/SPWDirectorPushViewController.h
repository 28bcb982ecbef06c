/*
 * Declares the director's push settings screen on top of SPWPushViewController, keeping its two
 * switches in QPointer fields, which read as null once a switch is destroyed.
 */
#pragma once

#include "family/SPWPushViewController.h"

// The director's push settings: reviews and everyday messages.
class SPWDirectorPushViewController : public SPWPushViewController {
    Q_OBJECT
public:
    explicit SPWDirectorPushViewController(QObject* parent = nullptr);

    Switch* reviewSwitch() const { return m_reviewSwitch; }
    Switch* everydaySwitch() const { return m_everydaySwitch; }

    void updateView() override;

protected:
    QList<PushKind> pushKinds() override;

private:
    QPointer<Switch> m_reviewSwitch;
    QPointer<Switch> m_everydaySwitch;
};
