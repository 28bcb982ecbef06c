#include "school/SPWTeacherHomeViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "widgets/SPWBroadcastButton.h"

SPWTeacherHomeViewController::SPWTeacherHomeViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("班级首页"), parent) {
}

void SPWTeacherHomeViewController::viewDidLoad() {
    // Until the home is built, it at least says who is logged in.
    showLoggedInUser();
    m_broadcastButton = new SPWBroadcastButton;
    m_broadcastButton->configure();
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(m_broadcastButton));

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("SPWReceivedBroadcastNotification"), nullptr,
                       [this](const Notification&) { ++m_broadcastReloads; });
    center.addObserver(this, QStringLiteral("updateTeacherAndParendInfo"), nullptr,
                       [this](const Notification&) { ++m_dataRefreshes; });
}
