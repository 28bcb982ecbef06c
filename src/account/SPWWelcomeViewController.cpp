#include "account/SPWWelcomeViewController.h"

#include "common/AppDelegateCalls.h"
#include "common/SPWUploadMgr.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Reachability.h"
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
    // The white lines stay on the sky, well above the light wave that ends it (about y 290).
    page.addLogo(88, 104);
    page.addCentredLine(QStringLiteral("家园共育"), SPWFormPage::font(26, true), Qt::white, 206,
                        36);
    page.addCentredLine(QStringLiteral("陪伴孩子成长的每一天"), SPWFormPage::font(15),
                        QColor(255, 255, 255, 225), 246, 24);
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
    if (!SPWSession::sharedInstance()->loggedInUser()) {
        enterAction();
        return;
    }
    // The automatic login waits for the launch's network reading; without a network the
    // delegate puts the login with its toast in our place.
    Reachability* network = Reachability::shared();
    if (!network->isKnown()) {
        QPointer<SPWWelcomeViewController> weakSelf(this);
        connect(
            network, &Reachability::known, this,
            [weakSelf] {
                if (weakSelf)
                    weakSelf->start();
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    if (network->isInternetReachable())
        login();
    else if (AppDelegateCalls* app = AppDelegateCalls::shared())
        app->enterLoginViewController(); // as a failed login would
}

void SPWWelcomeViewController::enterAction() {
    UserDefaults::standard().setValue(QStringLiteral("IS_SHOW_WELCOME"), true);
    if (AppDelegateCalls* app = AppDelegateCalls::shared())
        app->enterLoginViewController();
}

void SPWWelcomeViewController::login() {
    spw_showProgress(this);
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(SPWLoginHandler::savedCellNumber(), SPWLoginHandler::savedPassword());
    QPointer<SPWWelcomeViewController> weakSelf(this);
    handler->setCompletionHandler([weakSelf](const QVariant&, const OptionalError& error) {
        if (weakSelf)
            spw_hideProgress(weakSelf);
        AppDelegateCalls* app = AppDelegateCalls::shared();
        if (error) {
            // Whatever went wrong, the user simply signs in by hand.
            if (app)
                app->enterLoginViewController();
            return;
        }
        SPWUploadMgr::GetInstance()->getQiNiuToken();
        if (app)
            app->enterMainViewController();
    });
    SPWSession::sharedInstance()->addHandler(handler);
}
