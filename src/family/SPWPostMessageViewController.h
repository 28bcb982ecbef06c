#pragma once

#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class Button;
class Label;
class SPWBlueButton;
class TextView;

// Writing a broadcast. A director chooses its audience, everyone ("1", the default) or the
// teachers only ("2"); a teacher's broadcast goes to the class's families (an empty type). The
// text is sent exactly as typed; only an empty text is refused ("请输入内容"). A success returns
// to the list, which shows the new broadcast when it reappears. A teacher the class removed
// meanwhile has the user refreshed and returns to the home before being told.
class SPWPostMessageViewController : public ViewController {
    Q_OBJECT
public:
    explicit SPWPostMessageViewController(QObject* parent = nullptr);
    ~SPWPostMessageViewController() override;

    TextView* contentTextView() const;
    Button* AllVisibleButton() const;
    Button* TeacherVisibleButton() const;
    Label* AllVisibleLabel() const;
    Label* TeacherVisibleLabel() const;
    Label* promptLabel() const;
    SPWBlueButton* sendButton() const;
    // The type the broadcast is sent with.
    QString audience() const { return m_strIsSelectAll; }

    // An audience button was tapped: it becomes the chosen one.
    void ChooseAllVisible(Button* sender);
    // The send button: checks the text, then posts.
    void postAction();

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void postBroadcast();
    void didBeginEditing();
    void didEndEditing();

    QString m_strIsSelectAll;
    QPointer<TextView> m_contentTextView;
    QPointer<Button> m_allVisibleButton;
    QPointer<Button> m_teacherVisibleButton;
    QPointer<Label> m_allVisibleLabel;
    QPointer<Label> m_teacherVisibleLabel;
    QPointer<Label> m_promptLabel;
    QPointer<QWidget> m_audienceCard;
    QPointer<SPWBlueButton> m_sendButton;
};

STORYBOARD_ROW(SPWPostMessageViewController);
