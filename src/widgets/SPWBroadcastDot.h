#pragma once

#include <functional>

class SPWBroadcastButton;
class ViewController;

// The homes' red-dot rule: asks for the first page of 20 broadcasts and, when one of them is
// unread, lights the dot of the button that `button` gives when the reply is in. A home that
// has not built its button yet gives none: `unreadWithoutButton`, when given, then hears of the
// unread message so the home can light the dot once the button exists; without it nothing is
// lit. A failure is a toast of the error on `screen`. The screen is held weakly; only a tap on
// the button hides the dot.
void spw_askForUnreadBroadcasts(ViewController* screen, std::function<SPWBroadcastButton*()> button,
                                std::function<void()> unreadWithoutButton = {});

// The broadcast button of the teacher's and the parent's homes, put on the left of the home's
// bar; a tap runs `open` while the home is there.
SPWBroadcastButton* spw_putBroadcastButton(ViewController* home, std::function<void()> open);
