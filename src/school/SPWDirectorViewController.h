#pragma once

#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWPlaceholderViewController.h"

#include <QPointer>

// The director's home, the root of the director's navigation. Stands in until the home itself
// is built; it already follows the broadcasts the app announces.
class SPWDirectorViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWDirectorViewController(QObject* parent = nullptr);

    SPWBroadcastButton* broadcastButton() const { return m_broadcastButton; }
    // How often the broadcast list and the school data were asked to reload.
    int broadcastReloads() const { return m_broadcastReloads; }
    int dataRefreshes() const { return m_dataRefreshes; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QPointer<SPWBroadcastButton> m_broadcastButton;
    bool m_observing = false;
    int m_broadcastReloads = 0;
    int m_dataRefreshes = 0;
};
