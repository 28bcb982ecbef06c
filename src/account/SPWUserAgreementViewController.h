#pragma once

#include "platform/ui/ViewController.h"

class QTextBrowser;
class WebView;

// The user agreement, a document shipped with the app, shown as formatted text in a web view.
class SPWUserAgreementViewController : public ViewController {
    Q_OBJECT
public:
    explicit SPWUserAgreementViewController(QObject* parent = nullptr);

    QTextBrowser* userAgreementView() const { return m_pUserAgreementView; }
    WebView* webView() const { return m_webView; }

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    WebView* m_webView = nullptr;
    QTextBrowser* m_pUserAgreementView = nullptr;
};
