#pragma once

#include "account/SPWSetupFormViewController.h"

#include <memory>

class SPWEditUserInfoHandler;
class SPWHeadButton;
class SPWTextField;

// The base of the chain's personal-information steps (parent's and teacher's): the avatar, the
// name and the contact phone every user gives, and the request that saves them; each step adds
// its own rows, texts and checks.
class SPWPersonalInfoForm : public SPWSetupFormViewController {
    Q_OBJECT
public:
    SPWHeadButton* headButton() const;
    SPWTextField* nameTextField() const;
    SPWTextField* telPhoneTextField() const;

    void ChangeIdeentify();

protected:
    explicit SPWPersonalInfoForm(QObject* parent = nullptr);

    // The avatar button picks a photo from the screen once it shows.
    void viewDidAppear(bool animated) override;

    // The avatar row, the default head until a photo is picked, and the name row.
    void addAvatarAndNameRows(int section, const QString& namePlaceholder);
    // The contact phone row, typed on a phone pad.
    void addPhoneRow(int section);
    // The logged-in user's mobile as the contact phone.
    void showUserMobile();
    // A save of the avatar, name and phone; the step adds its own details, then sets it up.
    std::shared_ptr<SPWEditUserInfoHandler> detailsRequest() const;

    QPointer<SPWHeadButton> m_headButton;
    QPointer<SPWTextField> m_nameTextField;
    QPointer<SPWTextField> m_telPhoneTextField;
};
