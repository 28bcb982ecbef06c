#pragma once

#include "account/SPWParentInputInviteCodeViewModel.h"
#include "platform/foundation/JsonModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextFieldDelegate.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormTableViewController.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>
#include <optional>

class BarButtonItem;

// Where a parent joins a class (a teacher's class code) or a child's family (a first parent's
// family code): the code is checked, what it stands for is shown, and the parent confirms.
// What it shows and does next is SPWParentInputInviteCodeViewModel's; this screen draws it.
class SPWParentInputInviteCodeViewController : public SPWFormTableViewController,
                                               public TextFieldDelegate {
    Q_OBJECT
public:
    explicit SPWParentInputInviteCodeViewController(QObject* parent = nullptr);

    // A child of the user to move into the class of a class code; nothing for a new child.
    OptionalString propChildId() const { return m_propChildId; }
    void setPropChildId(const OptionalString& propChildId) { m_propChildId = propChildId; }
    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }
    const SPWParentInputInviteCodeViewModel& viewModel() const { return *m_model; }

    SPWTextField* inviteCodeTextField() const { return m_inviteCodeTextField; }
    Button* authButton() const { return m_authButton; }
    Label* gardenNameLabel() const { return m_gardenNameLabel; }
    SPWTextField* gardenNameTextField() const { return m_gardenNameTextField; }
    SPWTextField* classTextField() const { return m_classTextField; }
    SPWTextField* teachNameTextField() const { return m_teachNameTextField; }
    SPWHeadButton* headIcon() const { return m_headIcon; }
    SPWTextField* childNameTextField() const { return m_childNameTextField; }
    SPWTextField* nickNameTextField() const { return m_nickNameTextField; }
    SPWTextField* relationTextField() const { return m_relationTextField; }
    SPWBlueButton* nextButton() const { return m_nextButton; }
    BarButtonItem* rightBarButton() const;
    Label* tipsLabel() const { return m_tipsLabel; }
    Label* ChangeFlagView() const { return m_changeFlagView; }
    QWidget* ChangeIdentifyView() const { return m_changeIdentifyView; }

    void authInviteCodeAction();
    void nextStepAction();
    void skipAction();
    void ChangeIdentify();

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;

    // TextFieldDelegate
    bool shouldBeginEditing(TextField* field) override;
    void didBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

protected:
    void viewDidLoad() override;

private:
    using Next = SPWParentInputInviteCodeViewModel::Next;
    void perform(const Next& next);
    void updateView();
    void verifyCode(const Next& next);
    void loadRelations(const QString& childId);
    void showRelationPicker(const Next& next);
    void joinClass(const Next& next);
    void joinFamily(const Next& next);
    void buildCodeSection();
    void buildClassSection();
    void buildFamilySection();
    void buildFooter();
    bool isChildListBelow() const;

    OptionalString m_propChildId;
    bool m_propChangeIdentify = false;
    bool m_inChain = false;
    std::optional<SPWParentInputInviteCodeViewModel> m_model;
    QString m_buttonTitle;
    QPointer<SPWTextField> m_inviteCodeTextField;
    QPointer<Button> m_authButton;
    QPointer<Label> m_gardenNameLabel;
    QPointer<SPWTextField> m_gardenNameTextField;
    QPointer<SPWTextField> m_classTextField;
    QPointer<SPWTextField> m_teachNameTextField;
    QPointer<SPWHeadButton> m_headIcon;
    QPointer<SPWTextField> m_childNameTextField;
    QPointer<SPWTextField> m_nickNameTextField;
    QPointer<SPWTextField> m_relationTextField;
    QPointer<SPWBlueButton> m_nextButton;
    QPointer<Label> m_tipsLabel;
    QPointer<Label> m_changeFlagView;
    QPointer<QWidget> m_changeIdentifyView;
};
