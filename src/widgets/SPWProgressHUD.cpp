#include "widgets/SPWProgressHUD.h"

#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// Every queued call goes through this one queue, so calls keep their order whatever mix of
// progress, toast and hide a screen makes.
void onMainThreadLater(const QObject* receiver, std::function<void(const QObject*)> work) {
    const bool toWindow = receiver == nullptr;
    QPointer<const QObject> guarded(receiver);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guarded, toWindow, work = std::move(work)] {
            // A receiver that went away meanwhile has nothing left to show on.
            if (toWindow || guarded)
                work(guarded.data());
        },
        Qt::QueuedConnection);
}
} // namespace

QWidget* spw_showView(const QObject* receiver) {
    if (!receiver || qobject_cast<const TableViewController*>(receiver))
        return Application::shared()->window();
    if (auto* controller = qobject_cast<const ViewController*>(receiver))
        return const_cast<ViewController*>(controller)->view();
    if (receiver->isWidgetType())
        return const_cast<QWidget*>(static_cast<const QWidget*>(receiver));
    return Application::shared()->window();
}

void spw_showProgress(const QObject* receiver) {
    onMainThreadLater(receiver, [](const QObject* r) { showProgress(r); });
}

void spw_hideProgress(const QObject* receiver) {
    onMainThreadLater(receiver, [](const QObject* r) { hideProgress(r); });
}

void spw_showToastMessage(const QString& message, const QObject* receiver) {
    onMainThreadLater(receiver, [message](const QObject* r) { showToastMessage(message, r); });
}

void showProgress(const QObject* receiver) {
    ProgressOverlay* overlay = ProgressOverlay::showProgressNow(spw_showView(receiver));
    // A table screen's indicator lies on the window, which outlives the screen; a screen closed
    // before its reply never hears it, so its indicator goes with it instead of covering the next.
    if (qobject_cast<const TableViewController*>(receiver))
        overlay->removeWhenGone(receiver);
}

void hideProgress(const QObject* receiver) {
    ProgressOverlay::hideNow(spw_showView(receiver));
}

void showToastMessage(const QString& message, const QObject* receiver) {
    spw_showToastMessageInView(message, spw_showView(receiver));
}

void spw_showToastMessageInView(const QString& message, QWidget* view) {
    ProgressOverlay::showToastNow(message, view ? view : Application::shared()->window());
}
