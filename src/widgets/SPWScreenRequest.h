#pragma once

#include "platform/foundation/Error.h"

#include <QVariant>
#include <functional>
#include <memory>

class SPWBaseHandler;
class ViewController;

// How a screen sends a request and hears its answer, the usual way: the progress indicator
// while it runs (unless the screen asks for none), then, on the answer, first the model work
// (which runs even when the screen has gone meanwhile, since the server has already changed),
// then, only while the screen is still there, the progress goes and either the failure is
// handled (by default a toast of the error's message) or the success runs. All of it runs on
// the main thread, also for a request its setup refused (which answers on a worker).
struct SPWScreenRequest {
    std::function<void(const QVariant& result)> modelWork = {};
    // Runs first on every answer that reaches the screen, before success, failure or leaving:
    // the screen ends its waiting (a busy flag, a disabled button).
    std::function<void()> answered = {};
    std::function<void(const QVariant& result)> success = {};
    std::function<void(const Error& error)> failure = {};
    bool showsProgress = true;
    // For the actions that change class data. When the server says the user was removed from
    // the class (SPWStateCode::RemovedFromClass), the user is refreshed from the server, also
    // when the screen has gone meanwhile (the user the app keeps is out of date either way);
    // a screen still on a navigation then returns it to its root and the message shows on the
    // window, which outlives the screens that leave, in place of `failure`.
    bool leavesWhenRemovedFromClass = false;
};

// Configures the handler's completion and hands it to the session.
void spw_send(ViewController* screen, const std::shared_ptr<SPWBaseHandler>& handler,
              SPWScreenRequest request);

// The success of a form that closes once its request is through: the progress goes at once (the
// screen leaves now, and a queued hide would find it gone), then the screen pops.
void spw_closeSentForm(ViewController* screen);
