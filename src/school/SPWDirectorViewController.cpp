#include "school/SPWDirectorViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "widgets/SPWBroadcastButton.h"

SPWDirectorViewController::SPWDirectorViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("园长首页"), parent) {
}

void SPWDirectorViewController::viewDidLoad() {
    // Until the home is built, it at least says who is logged in.
    showLoggedInUser();
    m_broadcastButton = new SPWBroadcastButton;
    m_broadcastButton->configure();
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(m_broadcastButton));
}

void SPWDirectorViewController::viewDidAppear(bool animated) {
    SPWPlaceholderViewController::viewDidAppear(animated);
    // From the first appearance on, as the home's own loading starts there.
    if (m_observing)
        return;
    m_observing = true;
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("SPWReceivedBroadcastNotification"), nullptr,
        [this](const Notification&) {
            ++m_broadcastReloads;
            ++m_dataRefreshes;
        });
}
