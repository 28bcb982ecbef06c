#pragma once

#include "models/handlers/SPWResult.h"
#include "platform/foundation/Error.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class SPWBaseHandler;
class ViewController;

// How a screen sends a request and hears its answer, the usual way: the progress indicator
// while it runs (unless the screen asks for none), then, on the answer, first the model work
// (which runs even when the screen has gone meanwhile, since the server has already changed),
// then, only while the screen is still there, the progress goes and either the failure is
// handled (by default a toast of the error's message) or the success runs. All of it runs on
// the main thread, also for a request its setup refused (which answers on a worker).
//
// The fields are listed in the order they act on an answer.
struct SPWScreenRequest {
    // What the success reads of its result (spw_reads<T>()). A result that does not read so (a
    // reply whose "data" is missing or null) is a failure with the text `missingDataText`: the
    // model work does not run, and the progress, `failure` or the toast take it as any failure.
    // Without it, every success reaches `success`, which reads what it can.
    std::function<bool(const QVariant& result)> expects = {};
    QString missingDataText = QStringLiteral("加载失败，请重新尝试");
    std::function<void(const QVariant& result)> modelWork = {};
    // Whether the answer still concerns the screen, asked first once the screen is known to be
    // there: a page of a list that started over or changed its filter, the reply of a load an
    // earlier start made. An answer it refuses touches nothing more, the progress included:
    // the request that replaced it ends that.
    std::function<bool()> current = {};
    // Runs first on every answer that reaches the screen, before success, failure or leaving:
    // the screen ends its waiting (a busy flag, a disabled button).
    std::function<void()> answered = {};
    std::function<void(const QVariant& result)> success = {};
    std::function<void(const Error& error)> failure = {};
    bool showsProgress = true;
    // When an answer that reaches the screen takes the progress away: by default when the send
    // showed it. Some loads span more than one request, with one indicator from the first send
    // to the last answer: a request whose success sends the next step leaves the progress to
    // that step (OnFailure), and a later step or a later page ends the progress an earlier
    // request showed (Always, with or without `showsProgress`).
    enum class ProgressEnd { IfShown, Always, OnFailure };
    ProgressEnd progressEnd = ProgressEnd::IfShown;
    // For the actions that change class data. When the server says the user was removed from
    // the class (SPWStateCode::RemovedFromClass), the user is refreshed from the server, also
    // when the screen has gone meanwhile (the user the app keeps is out of date either way);
    // a screen still on a navigation then returns it to its root and the message shows on the
    // window, which outlives the screens that leave, in place of `failure`.
    bool leavesWhenRemovedFromClass = false;
    // For an answer that decides what the app does next whoever asked (the welcome's automatic
    // login opens the home or the login form): `success` and `failure` run also when the screen
    // has gone meanwhile, after the screen's part (the progress, `answered`) when it is there.
    // They then must not reach the screen; without the screen, a failure with no `failure` of
    // its own shows nothing.
    bool heardWithoutScreen = false;
};

// Configures the handler's completion and hands it to the session.
void spw_send(ViewController* screen, const std::shared_ptr<SPWBaseHandler>& handler,
              SPWScreenRequest request);

// The same for a request no screen waits for (the app delegate's): the window stands in for the
// screen, so the progress (when asked for) and the default toast go on the window, and every
// answer is heard.
void spw_sendWithoutScreen(const std::shared_ptr<SPWBaseHandler>& handler,
                           SPWScreenRequest request);

// How a view model sends without knowing its screen: spw_sender(screen), or
// spw_sendWithoutScreen where no screen waits (a test of the model).
using SPWSend =
    std::function<void(const std::shared_ptr<SPWBaseHandler>& handler, SPWScreenRequest request)>;
// spw_send on `screen`, held weakly: a step of a chain that the model work sends after the
// screen closed goes out as a request whose screen has gone (its model work alone runs).
SPWSend spw_sender(ViewController* screen);

// The `expects` of a success that reads its result as T (as resultAs<T> does); a model, held by
// a pointer, must also be there.
template <class T>
std::function<bool(const QVariant& result)> spw_reads() {
    return [](const QVariant& result) {
        const std::optional<T> value = resultAs<T>(result, std::nullopt);
        if constexpr (std::is_constructible_v<bool, const T&>)
            return value && static_cast<bool>(*value);
        else
            return value.has_value();
    };
}

// The success of a form that closes once its request is through: the progress goes at once (the
// screen leaves now, and a queued hide would find it gone), then the screen pops.
void spw_closeSentForm(ViewController* screen);
