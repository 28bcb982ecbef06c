#pragma once

#include "account/SPWSchoolFormViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>

// School creation: name, telephone and region of the school, the director's name and phone,
// and whether that phone is public. In the director's onboarding (the login navigation is the
// root, or the opener switched identity: propChangeIdentify) a created school leads on to class
// management, and the screen offers skipping to the home and switching the identity; opened
// from the director's centre it returns there.
class SPWCreateGardenViewController : public SPWSchoolFormViewController {
    Q_OBJECT
public:
    explicit SPWCreateGardenViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

    SPWTextField* gardenNameTextField() const { return m_gardenNameTextField; }
    SPWTextField* gardenPhoneTextField() const { return m_gardenPhoneTextField; }
    SPWTextField* leaderNameTextField() const { return m_leaderNameTextField; }
    SPWTextField* leaderPhoneTextField() const { return m_leaderPhoneTextField; }
    Button* publicPhoneButton() const { return m_publicPhoneButton; }
    SPWBlueButton* finishButton() const { return m_finishButton; }
    Label* changeFlagView() const { return m_changeFlagView; }
    QWidget* changeIdentifyView() const { return m_changeIdentifyView; }
    Button* changeIdentifyButton() const { return m_changeIdentifyButton; }
    Label* hintLabel() const { return m_hintLabel; }
    bool publicPhone() const { return m_publicPhone; }

    void finishAction();
    void publicPhoneButtonAction();
    void skipAction();
    void ChangeIdeentify();

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

    // TextFieldDelegate
    bool shouldBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

    // The table: three fixed cards, the first two under their titles.
    qreal heightForHeader(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    QString shownRegion(const QString& picked) const override;
    QWidget* makeHeader(TableView* tableView, int section) override;

private:
    // In the onboarding chain, or after an identity switch.
    bool isSetUpStep() const;
    void createGarden();
    void buildCells();

    bool m_propChangeIdentify = false;
    bool m_publicPhone = true;
    QPointer<SPWTextField> m_gardenNameTextField;
    QPointer<SPWTextField> m_gardenPhoneTextField;
    QPointer<SPWTextField> m_leaderNameTextField;
    QPointer<SPWTextField> m_leaderPhoneTextField;
    QPointer<Button> m_publicPhoneButton;
    QPointer<SPWBlueButton> m_finishButton;
    QPointer<Label> m_changeFlagView;
    QPointer<QWidget> m_changeIdentifyView;
    QPointer<Button> m_changeIdentifyButton;
    QPointer<Label> m_hintLabel;
};

STORYBOARD_ROW(SPWCreateGardenViewController);
