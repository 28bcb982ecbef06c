#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/WeakDelegate.h"

#include <QColor>
#include <QList>
#include <QStringList>

// The system's text-message composer. A desktop sends no text messages: canSendText() answers
// false unless a deployment or a test says otherwise, and screens then tell the user so. A
// presented composer keeps the body it was given; the user's send or cancel (finish()) is
// reported to its delegate, which dismisses it.
class MessageComposeViewController : public ViewController {
    Q_OBJECT
public:
    enum class Result { Cancelled, Sent, Failed };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void messageComposeDidFinish(MessageComposeViewController* composer,
                                             Result result) = 0;
    };

    explicit MessageComposeViewController(QObject* parent = nullptr);
    ~MessageComposeViewController() override;

    // Whether this device can send text messages.
    static bool canSendText();
    static void setCanSendText(bool canSend);

    QString body() const { return m_body; }
    void setBody(const QString& body);
    QStringList recipients() const { return m_recipients; }
    void setRecipients(const QStringList& recipients) { m_recipients = recipients; }
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color) { m_barTint = color; }

    Delegate* messageComposeDelegate() const { return m_delegate.get(); }
    void setMessageComposeDelegate(Delegate* delegate) { m_delegate.set(delegate); }

    // What the user's send or cancel does: tells the delegate, once.
    void finish(Result result);
    bool isFinished() const { return m_finished; }

    // The composers that exist now, oldest first (tests find the one a screen presented).
    static QList<MessageComposeViewController*> composers();

protected:
    QWidget* createView() override;

private:
    QString m_body;
    QStringList m_recipients;
    QColor m_barTint;
    WeakDelegate<Delegate> m_delegate;
    bool m_finished = false;
};
