#include "widgets/SPWScreenRequest.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWBaseHandler.h"
#include "models/handlers/SPWStateCode.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWProgressHUD.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

void spw_send(ViewController* screen, const std::shared_ptr<SPWBaseHandler>& handler,
              SPWScreenRequest request) {
    if (request.showsProgress)
        spw_showProgress(screen);
    QPointer<ViewController> weakScreen(screen);
    auto answer = [weakScreen, request = std::move(request)](const QVariant& result,
                                                             const OptionalError& error) {
        const bool removedFromClass = request.leavesWhenRemovedFromClass && error &&
                                      error->code() == SPWStateCode::RemovedFromClass;
        if (removedFromClass)
            SPWSession::sharedInstance()->updateUserInfoFromServer();
        if (!error && request.modelWork)
            request.modelWork(result);
        if (!weakScreen)
            return;
        // The progress's host is looked up now: a screen that leaves on success (a new
        // root) is gone before the queued hide runs, and the window must not keep it.
        if (request.showsProgress)
            spw_hideProgress(spw_showView(weakScreen));
        if (request.answered)
            request.answered();
        NavigationController* navigation =
            removedFromClass ? weakScreen->navigationController() : nullptr;
        if (navigation) {
            navigation->popToRootViewController(true);
            spw_showToastMessage(error->localizedDescription());
            return;
        }
        if (error) {
            if (request.failure)
                request.failure(*error);
            else
                spw_showToastMessage(error->localizedDescription(), weakScreen);
            return;
        }
        if (request.success)
            request.success(result);
    };
    handler->setCompletionHandler([answer](const QVariant& result, const OptionalError& error) {
        // A request refused by its setup answers on a worker: the screen hears it on the main
        // thread all the same.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            answer(result, error);
        else
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [answer, result, error] { answer(result, error); },
                Qt::QueuedConnection);
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

void spw_closeSentForm(ViewController* screen) {
    hideProgress(screen);
    if (NavigationController* navigation = screen->navigationController())
        navigation->popViewController(true);
}
