#include "widgets/SPWBroadcastDot.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWGetPushMessageHandler.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWProgressHUD.h"

#include <QJsonArray>
#include <QMetaObject>
#include <QPointer>

void spw_askForUnreadBroadcasts(QObject* screen, std::function<SPWBroadcastButton*()> button,
                                std::function<void()> unreadWithoutButton) {
    auto handler = std::make_shared<SPWGetPushMessageHandler>();
    handler->setupGetMessageWithPage(0, 20);
    QPointer<QObject> weakScreen(screen);
    handler->setCompletionHandler([weakScreen, button, unreadWithoutButton](
                                      const QVariant& result, const OptionalError& error) {
        if (!weakScreen)
            return;
        spw_hideProgress(weakScreen);
        if (error) {
            spw_showToastMessage(error->localizedDescription(), weakScreen);
            return;
        }
        const QJsonArray messages = resultAs<QJsonArray>(result, error).value_or(QJsonArray());
        if (!SPWBroadcastButton::hasUnread(messages))
            return;
        QPointer<SPWBroadcastButton> target = button ? button() : nullptr;
        if (!target) {
            if (unreadWithoutButton)
                unreadWithoutButton();
            return;
        }
        QMetaObject::invokeMethod(
            target,
            [target] {
                if (target)
                    target->showNewBroadcast();
            },
            Qt::QueuedConnection);
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

SPWBroadcastButton* spw_putBroadcastButton(ViewController* home, std::function<void()> open) {
    auto* button = new SPWBroadcastButton;
    button->setObjectName(QStringLiteral("broadcastButton"));
    button->setIsDirector(false);
    QPointer<ViewController> weakHome(home);
    button->setButtonTouched([weakHome, open](SPWBroadcastButton*) {
        if (weakHome)
            open();
    });
    home->navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(button));
    return button;
}
