#pragma once

#include "account/SPWPersonalInfoForm.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWGenderTextField.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>

// The teacher's first step of the onboarding chain: avatar, name, gender and contact phone, then
// on to the school's invitation code.
class SPWInputTeacherInfoViewController : public SPWPersonalInfoForm {
    Q_OBJECT
public:
    explicit SPWInputTeacherInfoViewController(QObject* parent = nullptr);

    SPWGenderTextField* genderTextField() const { return m_genderTextField; }
    Label* tishiLabel() const { return m_tishiLabel; }
    SPWBlueButton* nextButton() const { return m_nextButton; }

    void nextStepAction();
    void commitInfo();

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<SPWGenderTextField> m_genderTextField;
    QPointer<Label> m_tishiLabel;
    QPointer<SPWBlueButton> m_nextButton;
};

STORYBOARD_ROW(SPWInputTeacherInfoViewController);
