/*
 * Shows the bundled userAgreement.html in a web view laid over a white page: createView builds the
 * page and keeps both the web view and the text browser it holds, viewDidLoad loads the file, and
 * each layout pass stretches the web view over the page again.
 */
#include "account/SPWUserAgreementViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/WebView.h"

#include <QEvent>
#include <QTextBrowser>

SPWUserAgreementViewController::SPWUserAgreementViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("用户协议"));
}

QWidget* SPWUserAgreementViewController::createView() {
    auto* page = new QWidget;
    setUpPage(page, Qt::white);
    m_webView = new WebView(page);
    m_webView->setObjectName(QStringLiteral("userAgreementWebView"));
    // This only matches the page's size at creation; viewDidLayoutSubviews keeps the web view
    // matched as the page resizes.
    m_webView->setGeometry(page->rect());
    // A document to read: no link leads anywhere from here.
    m_pUserAgreementView = m_webView->document();
    m_pUserAgreementView->setObjectName(QStringLiteral("userAgreementView"));
    m_pUserAgreementView->document()->setDocumentMargin(16);
    return page;
}

void SPWUserAgreementViewController::viewDidLoad() {
    // Without the document the page stays empty.
    const QUrl document =
        Bundle::urlForResource(QStringLiteral("userAgreement"), QStringLiteral("html"));
    if (!document.isEmpty())
        m_webView->loadFile(document);
}

void SPWUserAgreementViewController::viewDidLayoutSubviews() {
    // A layout pass before createView has made the web view finds the pointer still null and does
    // nothing.
    if (m_webView)
        m_webView->setGeometry(view()->rect());
}
