#pragma once

#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWBlueButton.h"

#include <QPointer>

// A short text of feedback for the makers of the app, at most 100 characters.
class SPWFeedbackViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr int MaxLength = 100;

    explicit SPWFeedbackViewController(QObject* parent = nullptr);

    TextView* textView() const { return m_textView; }
    SPWBlueButton* commitButton() const { return m_commitButton; }

    void commitAction();
    // The text's size as SPWTextSize::charSize counts it.
    static int GetStringCharSize(const QString& text);
    // The typing veto, asked with the change in the text: a deletion always passes; a change
    // that makes the text longer than MaxLength is refused with "超过最大字数限制".
    bool shouldChangeText(int position, int length, const QString& replacement);

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    void commitFeedback();

    QPointer<TextView> m_textView;
    QPointer<SPWBlueButton> m_commitButton;
};
