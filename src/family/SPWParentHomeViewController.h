#pragma once

#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWPlaceholderViewController.h"

#include <QPointer>

// The parent's home, the root of the parent's navigation. Stands in until the home itself is
// built; it already follows the broadcasts and the user refreshes the app announces, and
// keeps the family red dot of the parent's centre.
class SPWParentHomeViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWParentHomeViewController(QObject* parent = nullptr);

    SPWBroadcastButton* broadcastButton() const { return m_broadcastButton; }
    int broadcastReloads() const { return m_broadcastReloads; }
    int dataRefreshes() const { return m_dataRefreshes; }

protected:
    void viewDidLoad() override;

private:
    QPointer<SPWBroadcastButton> m_broadcastButton;
    int m_broadcastReloads = 0;
    int m_dataRefreshes = 0;
};
