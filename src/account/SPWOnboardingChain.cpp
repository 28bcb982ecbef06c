/*
 * Helpers the onboarding setup screens share. isInChain tells whether a screen is in the chain,
 * enterHome and the back button lead out of it, and makeChangeIdentifyView builds a hidden panel
 * whose link calls changeIdentify to push the identity choice in switch mode.
 */
#include "account/SPWOnboardingChain.h"

#include "account/SPWSelectIdentityViewController.h"
#include "common/AppDelegateCalls.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "widgets/BackBarButton.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"

#include <QPointer>

namespace SPWOnboardingChain {

// Switch mode alone is enough. Otherwise the answer needs an app delegate that reports the login
// navigation as root; with no delegate it is false.
bool isInChain(bool propChangeIdentify) {
    if (propChangeIdentify)
        return true;
    AppDelegateCalls* app = AppDelegateCalls::shared();
    return app && app->isRootViewControllerIsLogin();
}

void enterHome() {
    if (AppDelegateCalls* app = AppDelegateCalls::shared())
        app->enterMainViewController();
}

// The leading :: calls the global function of the same name; without it, this namespace's own
// function would call itself.
void showBackToMainViewButton(ViewController* screen) {
    ::showBackToMainViewButton(screen);
}

void changeIdentify(ViewController* screen) {
    SPWLogConsole(QStringLiteral("切换身份"));
    auto* choice = Storyboard::make<SPWSelectIdentityViewController>();
    if (!choice)
        return;
    choice->setPropChangeIdentify(true);
    screen->pushScreen(choice);
}

QWidget* makeChangeIdentifyView(ViewController* screen, int width) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("ChangeIdentifyView"));
    panel->resize(width, 44);
    const int linkWidth = 64;
    auto* question = new Label(QStringLiteral("身份选错了？"), panel);
    question->setFont(SPWFormPage::font(14));
    question->setTextColor(SPWFormPage::hintColor());
    question->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The question fills the left half plus 12, right-aligned, and the link starts 14 past the
    // centre. On a width of 320 that puts the question at 0–172 and the link at 174.
    question->setGeometry(0, 0, width / 2 + 12, 44);
    auto* link = new Button(panel);
    link->setObjectName(QStringLiteral("changeIdentifyButton"));
    link->setTitle(QStringLiteral("切换身份"));
    link->setTitleColor(SPWBlueButton::mainColor());
    link->setTitleFont(SPWFormPage::font(14, true));
    link->setGeometry(width / 2 + 14, 7, linkWidth, 30);
    // The guard makes a tap after the screen has been destroyed do nothing, since the panel can
    // outlive the screen.
    QPointer<ViewController> guarded(screen);
    link->addTouchUpInside([guarded] {
        if (guarded)
            changeIdentify(guarded);
    });
    panel->hide();
    return panel;
}

} // namespace SPWOnboardingChain
