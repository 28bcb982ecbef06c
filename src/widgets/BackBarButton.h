#pragma once

class ViewController;

// The onboarding screens' way home: while a screen belongs to the onboarding chain (the login
// navigation is the root, or its opener came from choosing or switching the identity) its left
// bar item leads to the home of the user's identity instead of back.

// Two left items: a fixed space of -10 that pulls the button to the edge, and "back-common".
void showBackToMainViewButton(ViewController* controller);
// Replaces the whole navigation with the home.
void backBarButtonItemAction(ViewController* controller);
