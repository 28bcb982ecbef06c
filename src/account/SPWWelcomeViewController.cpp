#include "account/SPWWelcomeViewController.h"

#include "common/SPWUploadMgr.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "widgets/SPWProgressHUD.h"

#include <QLabel>
#include <QPointer>

namespace {
QFont pixelFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
} // namespace

SPWWelcomeViewController::SPWWelcomeViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("欢迎"));
}

QWidget* SPWWelcomeViewController::createView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SPWWelcomeViewController"));
    const QSize screen = ScreenMetrics::size().toSize();
    view->resize(screen);

    auto* background = new QLabel(view);
    background->setGeometry(0, 0, screen.width(), screen.height());
    background->setPixmap(ImageLibrary::pixmap(QStringLiteral("Login_667h"), QSizeF(screen)));

    auto* badge = new QLabel(view);
    badge->setPixmap(ImageLibrary::pixmap(QStringLiteral("login-logo"), QSizeF(104, 104)));
    badge->setGeometry((screen.width() - 104) / 2, 120, 104, 104);

    auto* heading = new Label(QStringLiteral("家园共育"), view);
    heading->setFont(pixelFont(26, true));
    heading->setTextColor(Qt::white);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(0, 240, screen.width(), 36);

    auto* subtitle = new Label(QStringLiteral("陪伴孩子成长的每一天"), view);
    subtitle->setFont(pixelFont(15));
    subtitle->setTextColor(QColor(255, 255, 255, 225));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setGeometry(0, 280, screen.width(), 24);
    return view;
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
