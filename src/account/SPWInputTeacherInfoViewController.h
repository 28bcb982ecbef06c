#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TextFieldDelegate.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormTableViewController.h"
#include "widgets/SPWGenderTextField.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>

// The teacher's first step of the onboarding chain: avatar, name, gender and contact phone, then
// on to the school's invitation code.
class SPWInputTeacherInfoViewController : public SPWFormTableViewController,
                                          public TextFieldDelegate {
    Q_OBJECT
public:
    explicit SPWInputTeacherInfoViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

    SPWHeadButton* headButton() const { return m_headButton; }
    SPWTextField* nameTextField() const { return m_nameTextField; }
    SPWGenderTextField* genderTextField() const { return m_genderTextField; }
    SPWTextField* telPhoneTextField() const { return m_telPhoneTextField; }
    QWidget* ChangeIdentifyView() const { return m_changeIdentifyView; }
    Label* tishiLabel() const { return m_tishiLabel; }
    SPWBlueButton* nextButton() const { return m_nextButton; }

    void nextStepAction();
    void commitInfo();
    void ChangeIdeentify();

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

    // TextFieldDelegate
    void didBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    bool m_propChangeIdentify = false;
    QPointer<SPWHeadButton> m_headButton;
    QPointer<SPWTextField> m_nameTextField;
    QPointer<SPWGenderTextField> m_genderTextField;
    QPointer<SPWTextField> m_telPhoneTextField;
    QPointer<QWidget> m_changeIdentifyView;
    QPointer<Label> m_tishiLabel;
    QPointer<SPWBlueButton> m_nextButton;
};
