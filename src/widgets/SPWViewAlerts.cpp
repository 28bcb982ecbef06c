/*
 * Shows one-button alerts through AlertView, and forwards the view-based progress calls to
 * spw_showProgress and spw_hideProgress.
 */
#include "widgets/SPWViewAlerts.h"

#include "platform/foundation/Error.h"
#include "platform/ui/AlertView.h"
#include "widgets/SPWProgressHUD.h"

#include <QWidget>

namespace {
AlertView* showOkAlert(QWidget* view, const QString& title, const QString& message) {
    auto* alert = new AlertView(title, message, QStringLiteral("确定"));
    // The alert is shown over the view's top-level window, or with no host when view is null.
    alert->show(view ? view->window() : nullptr);
    return alert;
}
} // namespace

AlertView* ShowAlert(QWidget* view, const QString& message) {
    return showOkAlert(view, QStringLiteral("提示"), message);
}

AlertView* ShowErrorAlert(QWidget* view, const Error& error) {
    return showOkAlert(view, QStringLiteral("提示Error"), error.localizedDescription());
}

AlertView* ShowGraduatedClassAlert() {
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("您所在的班级已毕业"),
                                QStringLiteral("知道了"));
    // With no view given, the alert is shown on AlertView's default host.
    alert->show();
    return alert;
}

// A view is its own host: the receiver-based calls do exactly this for a view.
void ShowProgressHUD(QWidget* view) {
    spw_showProgress(view);
}

void HideProgressHUD(QWidget* view) {
    spw_hideProgress(view);
}
