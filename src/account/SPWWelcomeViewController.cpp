#include "account/SPWWelcomeViewController.h"

#include "models/SPWSession.h"
#include "platform/ui/Application.h"

SPWWelcomeViewController::SPWWelcomeViewController(QObject* parent)
    : SPWPlaceholderViewController(QStringLiteral("欢迎"), parent) {
}

void SPWWelcomeViewController::viewDidAppear(bool animated) {
    SPWPlaceholderViewController::viewDidAppear(animated);
    if (m_handedOver || !SPWSession::sharedInstance()->loggedInUser())
        return;
    m_handedOver = true;
    // The automatic login with the saved phone number and password goes here; its success
    // ends in the same root switch. Asked by name: screens sit below the application layer.
    // Queued, as the switch replaces this very screen.
    if (QObject* delegate = Application::delegate())
        QMetaObject::invokeMethod(delegate, "enterMainViewController", Qt::QueuedConnection);
}
