#pragma once

#include "platform/ui/TextFieldDelegate.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormTableViewController.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>

// A second, simpler editor of a parent's avatar, name, address and phone. No screen of the app
// opens it; it saves through the fuller form of the details request and returns.
class SPWParentInfoViewController : public SPWFormTableViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit SPWParentInfoViewController(QObject* parent = nullptr);

    SPWHeadButton* headIcon() const { return m_headIcon; }
    SPWTextField* nameTextField() const { return m_nameTextField; }
    SPWTextField* addressTextField() const { return m_addressTextField; }
    SPWTextField* phoneTextField() const { return m_phoneTextField; }
    SPWBlueButton* saveButton() const { return m_saveButton; }

    void configView();
    void saveAction();
    void commitInfo();

    // TextFieldDelegate
    void didBeginEditing(TextField* field) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<SPWHeadButton> m_headIcon;
    QPointer<SPWTextField> m_nameTextField;
    QPointer<SPWTextField> m_addressTextField;
    QPointer<SPWTextField> m_phoneTextField;
    QPointer<SPWBlueButton> m_saveButton;
};
