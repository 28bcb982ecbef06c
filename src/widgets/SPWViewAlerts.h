#pragma once

#include <QString>

class AlertView;
class Error;
class QWidget;

// Alerts and progress shown on a given view, offered to screens beside the receiver-based calls
// of SPWProgressHUD.h, and the alert of a graduated class.

// An alert titled "提示" with the message and one button "确定", which only closes it. Main
// thread.
AlertView* ShowAlert(QWidget* view, const QString& message);
// An alert titled "提示Error" with the error's message and one button "确定". Main thread.
AlertView* ShowErrorAlert(QWidget* view, const Error& error);
// A progress indicator on the view itself; from any thread, queued to the main thread in call
// order with the other progress and toast calls.
void ShowProgressHUD(QWidget* view);
// Removes every indicator and toast on the view itself; from any thread, queued likewise.
void HideProgressHUD(QWidget* view);

// The answer of a graduated class's teacher to every class-bound action: "提示" /
// "您所在的班级已毕业" with the one button "知道了", which only closes it. Main thread.
AlertView* ShowGraduatedClassAlert();
