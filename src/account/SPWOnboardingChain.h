#pragma once

class QWidget;
class ViewController;

// What the setup screens of the onboarding chain share. A setup screen belongs to the chain
// while the login navigation is still the window's root (the user came from registration) or
// when its opener came from choosing or switching the identity; it then leads home by its left
// bar item and offers to choose another identity.
namespace SPWOnboardingChain {

bool isInChain(bool propChangeIdentify);
// The home of the user's identity becomes the window's root: the chain is over.
void enterHome();
// The left bar item that enters the home of the user's identity.
void showBackToMainViewButton(ViewController* screen);
// Logs "切换身份" and pushes the identity choice in switch mode.
void changeIdentify(ViewController* screen);
// A hidden panel with the link to the identity choice, named "ChangeIdentifyView", of the given
// width; the screen shows it in the chain.
QWidget* makeChangeIdentifyView(ViewController* screen, int width);

} // namespace SPWOnboardingChain
