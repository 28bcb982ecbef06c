#pragma once

#include <QString>
#include <functional>

class QWidget;
class ScrollView;

// A finger's pull to refresh on a list, and where the list rests after it. The list's content
// (and its first row, when it has one) must come back to where it rested before the pull, once
// the reply is in and the list is still, and stay there two seconds of the app's clock later:
// whatever the screen does meanwhile (a toast, a reload, an inset of its own) may not move it.
namespace PullCheck {

// The first row a list shows now, or nullptr when it shows none.
using FirstRow = std::function<QWidget*()>;
// The widget of the list the finger goes down on, at the middle of what shows of it once the
// list has settled; without one, the highest point of the list's left edge that is the list's
// own (no control or inner strip of it).
using Grip = std::function<QWidget*()>;

// Waits until every request and picture has been answered and handled, no progress shows, no
// refresh runs and the view neither moves nor animates.
bool settled(ScrollView* view);

// Pulls `view` down from its resting top by `distance` points (past the refresh control's
// threshold) and lets go, checks that the pull started a refresh, waits until it has settled
// and compares the rest with the one before, then again two seconds later. Answers false with
// the reason in `failure` (for QVERIFY2).
bool pullKeepsTheTop(ScrollView* view, const FirstRow& firstRow, QString* failure,
                     int distance = 180, const Grip& grip = {});

} // namespace PullCheck
