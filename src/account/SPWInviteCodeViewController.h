#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageComposeViewController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

#include <QJsonObject>
#include <QPointer>
#include <optional>

// The invitation code the logged-in user hands out, by identity: a director's code for
// teachers, a teacher's code for the class's parents, a parent's code for the relatives of one
// child (childInfo). It is shown with the school's name and passed on through the messaging
// service or a text message. At the end of an onboarding chain (showCloseButton) its close
// button leads into the home.
//
// Sharing is offered once the code has arrived: before that there is nothing to pass on. After
// a failed request a tap on the code asks again.
class SPWInviteCodeViewController : public ViewController,
                                    public MessageComposeViewController::Delegate {
    Q_OBJECT
    // Read by name where the kind of screen is not known (push routing).
    Q_PROPERTY(QJsonObject childInfo READ childInfo WRITE setChildInfo)
public:
    explicit SPWInviteCodeViewController(QObject* parent = nullptr);

    QJsonObject childInfo() const { return m_childInfo; }
    void setChildInfo(const QJsonObject& childInfo) { m_childInfo = childInfo; }

    bool showCloseButton() const { return m_showCloseButton; }
    void setShowCloseButton(bool showCloseButton) { m_showCloseButton = showCloseButton; }

    Label* gardenNameLabel() const { return m_gardenNameLabel; }
    Label* inviteCodeLabel() const { return m_inviteCodeLabel; }
    Label* hintMessageLabel() const { return m_hintMessageLabel; }
    Label* inviteCodeTitleLabel() const { return m_inviteCodeTitleLabel; }
    Button* weChatButton() const { return m_weChatButton; }
    Button* smsButton() const { return m_smsButton; }
    // The share buttons' offset from their place: -40 while sharing is not switched on.
    qreal snsButtonTopConstraint() const { return m_snsButtonTopConstraint; }
    // The code as the server sent it; nothing until it arrived.
    std::optional<QString> inviteCode() const { return m_inviteCode; }

    void closeAction();
    void inviteByWeChat();
    void inviteBySMS();

    // The texts of the user's identity, read when they are sent.
    QString shareTitle() const;
    QString WechatShareMessage() const;
    QString SMSShareMessage() const;
    // Offered, not used by the screen.
    QString shareMessage() const;

    // MessageComposeViewController::Delegate
    void messageComposeDidFinish(MessageComposeViewController* composer,
                                 MessageComposeViewController::Result result) override;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    int identity() const;
    void initViews();
    void getInviteCode();
    // The reply's school and code; sharing opens with the code. A reply without one fails.
    void showCode(const QVariant& result);
    // The retry hint while no code was shown, and the error's toast.
    void showLoadFailure(const Error& error);
    // A tap on the code: asks again while no code has arrived and none is on its way.
    void retryInviteCode();
    void layoutShareButtons();
    void setSharingOffered(bool offered);

    QJsonObject m_childInfo;
    bool m_showCloseButton = false;
    std::optional<QString> m_inviteCode;
    bool m_requesting = false;
    qreal m_snsButtonTopConstraint = 0;
    QPointer<Label> m_gardenNameLabel;
    QPointer<Label> m_inviteCodeLabel;
    QPointer<Label> m_hintMessageLabel;
    QPointer<Label> m_inviteCodeTitleLabel;
    QPointer<QWidget> m_shareBlock;
    QPointer<Button> m_weChatButton;
    QPointer<Button> m_smsButton;
};

STORYBOARD_ROW(SPWInviteCodeViewController);
