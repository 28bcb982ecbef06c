#pragma once

#include "account/SPWSetupFormViewController.h"
#include "platform/ui/Label.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWGenderTextField.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>

// The teacher's first step of the onboarding chain: avatar, name, gender and contact phone, then
// on to the school's invitation code.
class SPWInputTeacherInfoViewController : public SPWSetupFormViewController {
    Q_OBJECT
public:
    explicit SPWInputTeacherInfoViewController(QObject* parent = nullptr);

    SPWHeadButton* headButton() const { return m_headButton; }
    SPWTextField* nameTextField() const { return m_nameTextField; }
    SPWGenderTextField* genderTextField() const { return m_genderTextField; }
    SPWTextField* telPhoneTextField() const { return m_telPhoneTextField; }
    Label* tishiLabel() const { return m_tishiLabel; }
    SPWBlueButton* nextButton() const { return m_nextButton; }

    void nextStepAction();
    void commitInfo();
    void ChangeIdeentify();

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QPointer<SPWHeadButton> m_headButton;
    QPointer<SPWTextField> m_nameTextField;
    QPointer<SPWGenderTextField> m_genderTextField;
    QPointer<SPWTextField> m_telPhoneTextField;
    QPointer<Label> m_tishiLabel;
    QPointer<SPWBlueButton> m_nextButton;
};
