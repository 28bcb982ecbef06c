#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class AlertView;

// About the app: its version, the service phone (a tap offers to call it) and the website (a
// tap opens it), and the way to the user agreement.
class SPWAboutViewController : public ViewController {
    Q_OBJECT
public:
    explicit SPWAboutViewController(QObject* parent = nullptr);

    Button* phoneButton() const { return m_phoneButton; }
    Button* linkButton() const { return m_linkButton; }
    Label* versionLabel() const { return m_versionLabel; }
    Button* agreementButton() const { return m_agreementButton; }

    void CreateVersionNum();
    // Asks whether to call the number; answers the alert shown.
    AlertView* CallPhone();
    void AccessLink();
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex);

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    QPointer<Button> m_phoneButton;
    QPointer<Button> m_linkButton;
    QPointer<Label> m_versionLabel;
    QPointer<Button> m_agreementButton;
};
