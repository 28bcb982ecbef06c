#pragma once

#include "account/SPWPersonalInfoForm.h"
#include "platform/ui/Storyboard.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>

// A parent's details: avatar, name, home address and contact phone. In the onboarding chain
// (storyboard identifier "TestVC") it is the parent's first step and leads on to the
// invitation-code entry; opened from the parent's centre it edits the same details and returns
// when they are saved.
class SPWInputParentInfoViewController : public SPWPersonalInfoForm {
    Q_OBJECT
public:
    explicit SPWInputParentInfoViewController(QObject* parent = nullptr);

    // YES: the editor of the parent's centre; NO: the onboarding step.
    bool isParentsInfoView() const { return m_isParentsInfoView; }
    void setIsParentsInfoView(bool isParentsInfoView) { m_isParentsInfoView = isParentsInfoView; }

    SPWTextField* addressTextField() const { return m_addressTextField; }
    SPWBlueButton* handleBtn() const { return m_handleBtn; }

    void nextStepAction();
    void commitInfo();
    void configView();

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

    // TextFieldDelegate: the name's return key goes on to the address.
    bool shouldReturn(TextField* field) override;

protected:
    void viewDidLoad() override;

private:
    bool m_isParentsInfoView = false;
    QPointer<SPWTextField> m_addressTextField;
    QPointer<SPWBlueButton> m_handleBtn;
};

STORYBOARD_ROW(SPWInputParentInfoViewController);
