/*
 * Two helpers for the homes' broadcast dot. One asks the server for a page of 20 broadcasts and
 * lights a button's dot when one is unread. The other builds the broadcast button and puts it on
 * the left of a home's bar. The button is looked up only after an unread message is found, so a
 * home may build it after asking.
 */
#include "widgets/SPWBroadcastDot.h"

#include "models/handlers/SPWGetPushMessageHandler.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QJsonArray>
#include <QMetaObject>
#include <QPointer>

void spw_askForUnreadBroadcasts(ViewController* screen, std::function<SPWBroadcastButton*()> button,
                                std::function<void()> unreadWithoutButton) {
    auto handler = std::make_shared<SPWGetPushMessageHandler>();
    handler->setupGetMessageWithPage(0, 20);
    // The reply takes the home's progress away, whoever showed it.
    spw_send(screen, handler,
             {.success =
                  [button, unreadWithoutButton](const QVariant& result) {
                      const QJsonArray messages =
                          resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray());
                      if (!SPWBroadcastButton::hasUnread(messages))
                          return;
                      // The getter runs only once an unread message is known; QPointer turns null
                      // if the button is destroyed before the queued call runs.
                      QPointer<SPWBroadcastButton> target = button ? button() : nullptr;
                      if (!target) {
                          if (unreadWithoutButton)
                              unreadWithoutButton();
                          return;
                      }
                      // Lighting is queued onto the button's thread and rechecked there, because
                      // the button may be gone by the time the event is processed.
                      QMetaObject::invokeMethod(
                          target,
                          [target] {
                              if (target)
                                  target->showNewBroadcast();
                          },
                          Qt::QueuedConnection);
                  },
              .showsProgress = false,
              .progressEnd = SPWScreenRequest::ProgressEnd::Always});
}

SPWBroadcastButton* spw_putBroadcastButton(ViewController* home, std::function<void()> open) {
    auto* button = new SPWBroadcastButton;
    button->setObjectName(QStringLiteral("broadcastButton"));
    button->setIsDirector(false);
    QPointer<ViewController> weakHome(home);
    // The home is held weakly, so a tap after the home is destroyed does nothing.
    button->setButtonTouched([weakHome, open](SPWBroadcastButton*) {
        if (weakHome)
            open();
    });
    home->navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(button));
    return button;
}
