#pragma once

#include "platform/ui/ViewController.h"

class QTextBrowser;

// The user agreement, a document shipped with the app, shown as formatted text.
class SPWUserAgreementViewController : public ViewController {
    Q_OBJECT
public:
    explicit SPWUserAgreementViewController(QObject* parent = nullptr);

    QTextBrowser* userAgreementView() const { return m_pUserAgreementView; }

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QTextBrowser* m_pUserAgreementView = nullptr;
};
