/*
 * Draws the welcome page (sky, logo and two centred white lines), then, once loading has settled,
 * decides where the app goes. That decision is made in start: if nobody is restored, it marks the
 * welcome seen and hands over to the login. If a user is restored, it waits for the first network
 * reading, then either logs that user in with the saved credentials or sends them to the login.
 * The paging guide built by showWelcomeImages shares three guarded pointers with the page-dot
 * update and the accessors. Because loadImages returns no names, the guide has zero pages.
 */
#include "account/SPWWelcomeViewController.h"

#include "common/AppDelegateCalls.h"
#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/SPWUploadMgr.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Reachability.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QPointer>
#include <cmath>

namespace {
constexpr QColor StartRed{255, 0, 0};
} // namespace

SPWWelcomeViewController::SPWWelcomeViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("欢迎"));
}

// The same side goes to the artwork prepared ahead and to the logo the page adds, so both use one
// size.
constexpr int LogoSide = 104;

void SPWWelcomeViewController::prepareArtwork() {
    SPWFormPage::prepareSkyAndLogo(LogoSide);
}

QWidget* SPWWelcomeViewController::createView() {
    SPWFormPage page(QStringLiteral("SPWWelcomeViewController"));
    page.addBackground(SPWFormPage::SkyBackground);
    // The white lines stay on the sky, well above the light wave that ends it (about y 290).
    page.addLogo(88, LogoSide);
    page.addCentredLine(QStringLiteral("家园共育"), SPWFormPage::font(26, true), Qt::white, 206,
                        36);
    page.addCentredLine(QStringLiteral("陪伴孩子成长的每一天"), SPWFormPage::font(15),
                        spw_withAlpha(Qt::white, 225), 246, 24);
    return page.view();
}

void SPWWelcomeViewController::viewDidLoad() {
    // The view loads while the app is still starting, and the start-up may yet put the login
    // in its place (no network): decide once it has settled.
    QPointer<SPWWelcomeViewController> weakSelf(this);
    // Queued, start runs only after the current event has returned. If the controller has been
    // deleted by then, the guarded pointer is null and nothing runs.
    QMetaObject::invokeMethod(
        this,
        [weakSelf] {
            if (weakSelf)
                weakSelf->start();
        },
        Qt::QueuedConnection);
}

void SPWWelcomeViewController::start() {
    // A welcome page that is no longer on screen, for example one the start-up has already
    // replaced, decides nothing and does not retry.
    if (!isVisibleOnScreen())
        return;
    if (!SPWSession::sharedInstance()->loggedInUser()) {
        enterAction();
        return;
    }
    // The automatic login waits for the launch's network reading; without a network the
    // delegate puts the login with its toast in our place.
    Reachability* network = Reachability::shared();
    // Until the first reading exists, reachability cannot be judged. A single-shot queued
    // connection re-runs start once the reading is known, and that re-run repeats every check, the
    // visibility check included.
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
    // The mark is written before the login is shown.
    UserDefaults::standard().setValue(QStringLiteral("IS_SHOW_WELCOME"), true);
    if (AppDelegateCalls* app = AppDelegateCalls::shared())
        app->enterLoginViewController();
}

void SPWWelcomeViewController::login() {
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(SPWLoginHandler::savedCellNumber(), SPWLoginHandler::savedPassword());
    // The success path fetches the upload token and then enters the home; the failure path,
    // whatever the error, enters the login.
    spw_send(this, handler,
             {.success =
                  [](const QVariant&) {
                      SPWUploadMgr::GetInstance()->getQiNiuToken();
                      if (AppDelegateCalls* app = AppDelegateCalls::shared())
                          app->enterMainViewController();
                  },
              // Whatever went wrong, the user simply signs in by hand.
              .failure =
                  [](const Error&) {
                      if (AppDelegateCalls* app = AppDelegateCalls::shared())
                          app->enterLoginViewController();
                  },
              .heardWithoutScreen = true});
    // This runs right after the request is sent, not in its success handler, so the home's
    // preparation overlaps the login request.
    if (AppDelegateCalls* app = AppDelegateCalls::shared())
        app->prepareMainViewController();
}

ScrollView* SPWWelcomeViewController::guideScrollView() const {
    return m_scrollView;
}

PageControl* SPWWelcomeViewController::pageControl() const {
    return m_pageControl;
}

Button* SPWWelcomeViewController::startButton() const {
    return m_startButton;
}

QStringList SPWWelcomeViewController::loadImages() const {
    return {};
}

void SPWWelcomeViewController::showWelcomeImages() {
    QWidget* page = view();
    const QSize size = page->size();
    const QStringList images = loadImages();

    m_scrollView = new ScrollView(page);
    m_scrollView->setObjectName(QStringLiteral("guideScrollView"));
    m_scrollView->setGeometry(QRect(QPoint(0, 0), size));
    m_scrollView->setPagingEnabled(true);
    // The content is one view width per image: a 375-wide view with 3 images gives 1125. With no
    // images, as now, it gives 0.
    m_scrollView->setContentSize(QSizeF(size.width() * images.size(), size.height()));
    for (int index = 0; index < images.size(); ++index) {
        auto* picture = new ImageView(m_scrollView->contentView());
        const QPixmap pixmap = ImageLibrary::pixmap(images.at(index), QSizeF(size));
        picture->setImage(Image(pixmap.toImage(), pixmap.devicePixelRatio()));
        // Picture i starts at x = width × i, so with 375 the third picture sits at 750.
        picture->setGeometry(size.width() * index, 0, size.width(), size.height());
    }
    connect(m_scrollView, &ScrollView::didEndDecelerating, this,
            [this] { scrollViewDidEndDecelerating(m_scrollView); });

    m_pageControl = new PageControl(page);
    m_pageControl->setObjectName(QStringLiteral("pageControl"));
    // The dots form a 20-high strip whose top is 40 above the bottom: on a 667-high view, y is
    // 627.
    m_pageControl->setGeometry(0, size.height() - 40, size.width(), 20);
    m_pageControl->setNumberOfPages(int(images.size()));
    m_pageControl->setCurrentPageIndicatorTintColor(Qt::white);
    m_pageControl->setPageIndicatorTintColor(spw_withAlpha(Qt::white, 128));

    m_startButton = new Button(page);
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_startButton->setTitle(QStringLiteral("开始"));
    m_startButton->setTitleColor(Qt::white);
    m_startButton->setTitleFont(SPWFormPage::font(17, true));
    ViewGeometry::setBackgroundColor(m_startButton, StartRed);
    ViewGeometry::setCornerRadius(m_startButton, 5);
    // The 120-wide button is centred, so a 375-wide view puts it at x 127. Its top sits 100 above
    // the bottom, above the dots.
    m_startButton->setGeometry((size.width() - 120) / 2, size.height() - 100, 120, 44);
    m_startButton->addTouchUpInside([this] { enterAction(); });

    // The widgets are raised in this order, so the button ends up above the dots, which sit above
    // the scroll view.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_scrollView.data()), static_cast<QWidget*>(m_pageControl.data()),
          static_cast<QWidget*>(m_startButton.data())}) {
        widget->show();
        widget->raise();
    }
}

void SPWWelcomeViewController::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    // A zero width would divide by zero below, and a missing page control leaves nothing to
    // update.
    if (!scrollView || !m_pageControl || scrollView->width() <= 0)
        return;
    // The page is the offset divided by the width, rounded down: an offset of 750 at width 375
    // gives 2, and 560 gives 1.
    m_pageControl->setCurrentPage(
        int(std::floor(scrollView->contentOffset().x() / scrollView->width())));
}
