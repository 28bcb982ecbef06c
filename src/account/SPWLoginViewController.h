#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/ArtworkView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWBlueButton.h"

#include <QLabel>
#include <QPointer>

// Sign-in with a mobile number and a password; the door to registration. The root of the
// login navigation, whose bar it hides while it is the visible screen.
class SPWLoginViewController : public ViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    // The page's artwork, rendered ahead on a worker while the launch goes on.
    static void prepareArtwork();
    explicit SPWLoginViewController(QObject* parent = nullptr);

    TextField* phoneTextField() const { return m_phoneTextField; }
    TextField* passwordTextField() const { return m_passwordTextField; }
    SPWBlueButton* loginButton() const { return m_loginButton; }
    Button* registerButton() const { return m_registerButton; }
    // The forgotten-password link: the password reset, by the segue "SPWResetPWDSegue".
    Button* forgetPasswordButton() const { return m_forgetPasswordButton; }
    ArtworkView* loginBgImage() const { return m_loginBgImage; }
    // The picture the background shows, by its image name.
    QString loginBgImageName() const { return m_loginBgImageName; }

    // A message shown as a toast once the view has loaded (the forced re-login sets it).
    OptionalString errorMsg() const { return m_errorMsg; }
    void setErrorMsg(const OptionalString& errorMsg) { m_errorMsg = errorMsg; }

    // The background picture for a resolution class; empty keeps the default one.
    static QString backgroundImageName(unsigned resolution);

    void loginAction();
    void registerAction();
    void forgetPasswordAction();

    // TextFieldDelegate
    void didBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void initViews();
    void login();

    QPointer<TextField> m_phoneTextField;
    QPointer<TextField> m_passwordTextField;
    QPointer<SPWBlueButton> m_loginButton;
    QPointer<Button> m_registerButton;
    QPointer<Button> m_forgetPasswordButton;
    QPointer<ArtworkView> m_loginBgImage;
    QString m_loginBgImageName;
    OptionalString m_errorMsg;
};

STORYBOARD_ROW(SPWLoginViewController);
