#pragma once

#include <functional>

class AlertView;

// The taps of an alert go to a callback with the alert and the button index (the cancel
// button is 0), every button included. The callback lives as long as the alert.
using SPWAlertBlock = std::function<void(AlertView* alertView, int buttonIndex)>;

// Replaces an earlier callback; callable before or after the alert is shown.
void callBlock(AlertView* alertView, SPWAlertBlock block);
