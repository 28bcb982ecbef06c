#include "account/SPWWelcomeViewController.h"

#include "common/SPWUploadMgr.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"

#include <QPointer>

SPWWelcomeViewController::SPWWelcomeViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("欢迎"));
}

QWidget* SPWWelcomeViewController::createView() {
    SPWFormPage page(QStringLiteral("SPWWelcomeViewController"));
    page.addBackground(QStringLiteral("Login_667h"));
    page.addLogo(120, 104);
    page.addCentredLine(QStringLiteral("家园共育"), SPWFormPage::font(26, true), Qt::white, 240,
                        36);
    page.addCentredLine(QStringLiteral("陪伴孩子成长的每一天"), SPWFormPage::font(15),
                        QColor(255, 255, 255, 225), 280, 24);
    return page.view();
}

void SPWWelcomeViewController::viewDidLoad() {
    // The view loads while the app is still starting, and the start-up may yet put the login
    // in its place (no network): decide once it has settled.
    QPointer<SPWWelcomeViewController> weakSelf(this);
    QMetaObject::invokeMethod(
        this,
        [weakSelf] {
            if (weakSelf)
                weakSelf->start();
        },
        Qt::QueuedConnection);
}

void SPWWelcomeViewController::start() {
    if (!isVisibleOnScreen())
        return;
    if (SPWSession::sharedInstance()->loggedInUser())
        login();
    else
        enterAction();
}

void SPWWelcomeViewController::enterAction() {
    UserDefaults::standard().setValue(QStringLiteral("IS_SHOW_WELCOME"), true);
    enterLoginViewController();
}

void SPWWelcomeViewController::enterLoginViewController() {
    // What the delegate's own switch does; screens sit below the application layer.
    if (ViewController* login = Storyboard::instantiate(
            QStringLiteral("Login"), QStringLiteral("SPWNavigationViewController")))
        Application::shared()->setRootViewController(login);
}

void SPWWelcomeViewController::login() {
    spw_showProgress(this);
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(SPWLoginHandler::savedCellNumber(), SPWLoginHandler::savedPassword());
    QPointer<SPWWelcomeViewController> weakSelf(this);
    handler->setCompletionHandler([weakSelf](const QVariant&, const OptionalError& error) {
        if (weakSelf)
            spw_hideProgress(weakSelf);
        if (error) {
            // Whatever went wrong, the user simply signs in by hand.
            enterLoginViewController();
            return;
        }
        SPWUploadMgr::GetInstance()->getQiNiuToken();
        if (QObject* delegate = Application::delegate())
            QMetaObject::invokeMethod(delegate, "enterMainViewController");
    });
    SPWSession::sharedInstance()->addHandler(handler);
}
