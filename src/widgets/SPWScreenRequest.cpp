/*
 * Carries out SPWScreenRequest. send shows the progress when asked and gives the handler to the
 * session with a completion that calls answer. answer first settles the failure, the
 * removed-from-class refresh and the model work, whatever became of the listener. Then, when a
 * screen or the window listens, it runs the current check, the progress end, answered and a
 * possible pop to the root, and finally failure or success. The listener holds the screen through
 * a QPointer, so a destroyed screen reads as absent.
 */
#include "widgets/SPWScreenRequest.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWBaseHandler.h"
#include "models/handlers/SPWNetwork.h"
#include "models/handlers/SPWStateCode.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWProgressHUD.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace {
// Who hears an answer: a screen, held weakly, or the window in place of one.
struct Listener {
    QPointer<ViewController> screen;
    bool window = false;

    // A window listener is always there; a screen listener only while its QPointer still points to
    // a live screen.
    bool there() const { return window || screen; }
    // The receiver of the progress and the toasts: nullptr is the window.
    const QObject* receiver() const { return window ? nullptr : screen.data(); }
};

void answer(const Listener& listener, const SPWScreenRequest& request, const QVariant& result,
            const OptionalError& error) {
    OptionalError failed = error;
    // A transport error wins; only an otherwise clean result is checked against expects, and a
    // refused result becomes an error of code -1 carrying missingDataText.
    if (!failed && request.expects && !request.expects(result))
        failed = Error(SERVER_ERROR_DOMAIN, -1, request.missingDataText);
    const bool removedFromClass = request.leavesWhenRemovedFromClass && failed &&
                                  failed->code() == SPWStateCode::RemovedFromClass;
    if (removedFromClass)
        SPWSession::sharedInstance()->updateUserInfoFromServer();
    if (!failed && request.modelWork)
        request.modelWork(result);
    const bool there = listener.there();
    // With the screen gone and heardWithoutScreen false, nothing after the model work runs.
    if (!there && !request.heardWithoutScreen)
        return;
    if (there) {
        if (request.current && !request.current())
            return;
        using End = SPWScreenRequest::ProgressEnd;
        // Example: with OnFailure, a success leaves the progress to the next step and a failure
        // removes it; with IfShown it follows showsProgress.
        const bool endsProgress = request.progressEnd == End::Always ||
                                  (request.progressEnd == End::OnFailure && failed) ||
                                  (request.progressEnd == End::IfShown && request.showsProgress);
        // The progress's host is looked up now: a screen that leaves on success (a new root)
        // is gone before the queued hide runs, and the window must not keep it.
        if (endsProgress)
            spw_hideProgress(listener.window ? nullptr : spw_showView(listener.screen));
        if (request.answered)
            request.answered();
        NavigationController* navigation =
            removedFromClass && listener.screen ? listener.screen->navigationController() : nullptr;
        // Leaving the class pops to the root and toasts on the window (no receiver), skipping
        // failure; without a navigation controller the failure path below takes the error instead.
        if (navigation) {
            navigation->popToRootViewController(true);
            spw_showToastMessage(failed->localizedDescription());
            return;
        }
    }
    if (failed) {
        if (request.failure)
            request.failure(*failed);
        else if (there)
            spw_showToastMessage(failed->localizedDescription(), listener.receiver());
        return;
    }
    if (request.success)
        request.success(result);
}

void send(Listener listener, const std::shared_ptr<SPWBaseHandler>& handler,
          SPWScreenRequest request) {
    if (request.showsProgress)
        spw_showProgress(listener.receiver());
    SPWSession::sharedInstance()->send(
        handler, [listener, request = std::move(request)](const QVariant& result,
                                                          const OptionalError& error) {
            answer(listener, request, result, error);
        });
}
} // namespace

void spw_send(ViewController* screen, const std::shared_ptr<SPWBaseHandler>& handler,
              SPWScreenRequest request) {
    send(Listener{screen, false}, handler, std::move(request));
}

void spw_sendWithoutScreen(const std::shared_ptr<SPWBaseHandler>& handler,
                           SPWScreenRequest request) {
    send(Listener{nullptr, true}, handler, std::move(request));
}

SPWSend spw_sender(ViewController* screen) {
    // The weak pointer is read at each call, so a destroyed screen arrives at spw_send as null.
    // Unless the request is heardWithoutScreen, only its model work then runs.
    QPointer<ViewController> weakScreen(screen);
    return [weakScreen](const std::shared_ptr<SPWBaseHandler>& handler, SPWScreenRequest request) {
        spw_send(weakScreen, handler, std::move(request));
    };
}

void spw_closeSentForm(ViewController* screen) {
    hideProgress(screen);
    if (NavigationController* navigation = screen->navigationController())
        navigation->popViewController(true);
}
