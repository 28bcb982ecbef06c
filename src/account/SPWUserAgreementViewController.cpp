#include "account/SPWUserAgreementViewController.h"

#include "platform/foundation/Bundle.h"

#include <QEvent>
#include <QTextBrowser>

SPWUserAgreementViewController::SPWUserAgreementViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("用户协议"));
}

QWidget* SPWUserAgreementViewController::createView() {
    auto* page = new QWidget;
    setUpPage(page, Qt::white);
    m_pUserAgreementView = new QTextBrowser(page);
    m_pUserAgreementView->setObjectName(QStringLiteral("userAgreementView"));
    m_pUserAgreementView->setGeometry(page->rect());
    m_pUserAgreementView->setFrameShape(QFrame::NoFrame);
    // A document to read: no link leads anywhere from here.
    m_pUserAgreementView->setOpenLinks(false);
    m_pUserAgreementView->setOpenExternalLinks(false);
    m_pUserAgreementView->document()->setDocumentMargin(16);
    return page;
}

void SPWUserAgreementViewController::viewDidLoad() {
    // Without the document the page stays empty.
    const QUrl document =
        Bundle::urlForResource(QStringLiteral("userAgreement"), QStringLiteral("html"));
    if (!document.isEmpty())
        m_pUserAgreementView->setSource(document);
}

void SPWUserAgreementViewController::viewDidLayoutSubviews() {
    if (m_pUserAgreementView)
        m_pUserAgreementView->setGeometry(view()->rect());
}
