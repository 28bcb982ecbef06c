#pragma once

#include "account/SPWInviteCodeForm.h"
#include "account/SPWParentInputInviteCodeViewModel.h"
#include "platform/foundation/JsonModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWTextField.h"

#include <QJsonArray>
#include <QPointer>
#include <optional>

// Where a parent joins a class (a teacher's class code) or a child's family (a first parent's
// family code): the code is checked, what it stands for is shown, and the parent confirms.
// What it shows and does next is SPWParentInputInviteCodeViewModel's; this screen draws it.
class SPWParentInputInviteCodeViewController : public SPWInviteCodeForm {
    Q_OBJECT
public:
    explicit SPWParentInputInviteCodeViewController(QObject* parent = nullptr);

    // A child of the user to move into the class of a class code; nothing for a new child.
    OptionalString propChildId() const { return m_propChildId; }
    void setPropChildId(const OptionalString& propChildId) { m_propChildId = propChildId; }
    const SPWParentInputInviteCodeViewModel& viewModel() const { return *m_model; }

    SPWTextField* gardenNameTextField() const { return m_gardenNameTextField; }
    SPWTextField* classTextField() const { return m_classTextField; }
    SPWTextField* teachNameTextField() const { return m_teachNameTextField; }
    SPWHeadButton* headIcon() const { return m_headIcon; }
    SPWTextField* childNameTextField() const { return m_childNameTextField; }
    SPWTextField* nickNameTextField() const { return m_nickNameTextField; }
    SPWTextField* relationTextField() const { return m_relationTextField; }
    Label* tipsLabel() const { return m_tipsLabel; }

    void authInviteCodeAction() override;
    void nextStepAction() override;
    void skipAction();

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    void viewDidLoad() override;
    int sectionsShown() const override { return m_model ? m_model->numberOfSections() : 0; }
    int rowsShown(int section) const override {
        return m_model ? m_model->numberOfRows(section) : 0;
    }
    // The relation is picked, never typed.
    void pickerFieldTapped(TextField* field) override;

private:
    using Next = SPWParentInputInviteCodeViewModel::Next;
    void perform(const Next& next);
    void updateView();
    void verifyCode(const Next& next);
    // The relation of a family code: the child's relatives are asked for at each touch, and
    // the picker leaves out a father or a mother the child already has.
    void selectRelation();
    void checkChildrenRelation(const QString& childId);
    void searchHaveParent();
    void showRelationPicker(const Next& next);
    void joinClass(const Next& next);
    void joinFamily(const Next& next);
    void buildClassSection();
    void buildFamilySection();
    void buildFooter();
    bool isChildListBelow() const;

    OptionalString m_propChildId;
    std::optional<SPWParentInputInviteCodeViewModel> m_model;
    QString m_buttonTitle;
    QPointer<SPWTextField> m_gardenNameTextField;
    QPointer<SPWTextField> m_classTextField;
    QPointer<SPWTextField> m_teachNameTextField;
    QPointer<SPWHeadButton> m_headIcon;
    QPointer<SPWTextField> m_childNameTextField;
    QPointer<SPWTextField> m_nickNameTextField;
    QPointer<SPWTextField> m_relationTextField;
    QPointer<Label> m_tipsLabel;
    // The child's relatives, as the last answer gave them.
    QJsonArray m_relationData;
};

STORYBOARD_ROW(SPWParentInputInviteCodeViewController);
