#include "family/SPWParentHomeViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "widgets/SPWBroadcastButton.h"

SPWParentHomeViewController::SPWParentHomeViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("宝宝首页"), parent) {
}

void SPWParentHomeViewController::viewDidLoad() {
    // Until the home is built, it at least says who is logged in.
    showLoggedInUser();
    m_broadcastButton = new SPWBroadcastButton;
    m_broadcastButton->configure();
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(m_broadcastButton));

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(
        this, QStringLiteral("SPWReceivedBroadcastNotification"), nullptr,
        [this](const Notification& notification) {
            ++m_broadcastReloads;
            // A family request (push type 13) lights the family entry of the
            // parent's centre.
            const QVariant type = notification.userInfo.value(QStringLiteral("PushType"));
            if (type.isValid() && Values::integerValue(QStringView(type.toString())) == 13)
                UserDefaults::standard().setString(QStringLiteral("ParentRedDot"),
                                                   QStringLiteral("1"));
        });
    center.addObserver(this, QStringLiteral("updateTeacherAndParendInfo"), nullptr,
                       [this](const Notification&) { ++m_dataRefreshes; });
}
