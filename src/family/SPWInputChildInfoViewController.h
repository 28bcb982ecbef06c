#pragma once

#include "family/SPWInputChildInfoViewModel.h"
#include "platform/foundation/JsonModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextFieldDelegate.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormTableViewController.h"
#include "widgets/SPWGenderTextField.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWTextField.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <optional>

class BarButtonItem;
class DatePickerSheet;

// The parent's form for one child. Without a child id it creates a new child for the class the
// parent has just joined; with one it shows the child ("孩子详情"), lets a parent with the right
// to edit change it, and makes it the current child or moves it to another class. What it
// shows and does next is SPWInputChildInfoViewModel's; this screen draws it.
class SPWInputChildInfoViewController : public SPWFormTableViewController,
                                        public TextFieldDelegate {
    Q_OBJECT
    // Read by name where the kind of screen is not known (push routing).
    Q_PROPERTY(QJsonObject childInfo READ childInfo)
public:
    explicit SPWInputChildInfoViewController(QObject* parent = nullptr);
    ~SPWInputChildInfoViewController() override;

    OptionalString childId() const { return m_childId; }
    void setChildId(const OptionalString& childId) { m_childId = childId; }
    OptionalString propStatus() const { return m_propStatus; }
    void setPropStatus(const OptionalString& propStatus) { m_propStatus = propStatus; }
    bool isCurrent() const { return m_isCurrent; }
    void setIsCurrent(bool isCurrent) { m_isCurrent = isCurrent; }
    OptionalString propParentId() const { return m_propParentId; }
    void setPropParentId(const OptionalString& propParentId) { m_propParentId = propParentId; }
    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

    // The loaded child; empty before it arrives and in creation mode.
    QJsonObject childInfo() const { return m_model ? m_model->childInfo() : QJsonObject(); }
    const SPWInputChildInfoViewModel& viewModel() const { return *m_model; }
    bool isEditing() const { return m_model && m_model->isEditing(); }
    std::optional<QDateTime> birthday() const { return m_birthday; }
    OptionalString selectedRelation() const { return m_selectedRelation; }

    SPWHeadButton* headButton() const { return m_headButton; }
    SPWTextField* nameTextField() const { return m_nameTextField; }
    SPWTextField* nickNameTextField() const { return m_nickNameTextField; }
    SPWGenderTextField* genderTextField() const { return m_genderTextField; }
    SPWTextField* birthdayTextField() const { return m_birthdayTextField; }
    SPWTextField* foodProhibitTextField() const { return m_foodProhibitTextField; }
    SPWTextField* relationTextField() const { return m_relationTextField; }
    Label* firstHintMessageLabel() const { return m_firstHintMessageLabel; }
    Label* secondHintMessageLabel() const { return m_secondHintMessageLabel; }
    BarButtonItem* rightBarButton() const;
    SPWBlueButton* actionButton() const { return m_actionButton; }

    void editAction();
    void nextStepAction();
    bool isCanDoOperate() const { return m_model && m_model->canEdit(); }
    void HiddenXing(bool hidden);

    int numberOfRows(TableView* tableView, int section) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

    // TextFieldDelegate
    bool shouldBeginEditing(TextField* field) override;
    void didBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

    // The birthday picker while it is open.
    DatePickerSheet* birthdaySheet() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    using Next = SPWInputChildInfoViewModel::Next;
    void perform(const Next& next);
    void updateView();
    void getChild();
    // Every field but the relation, from the loaded child; once, as it arrives.
    void fillForm();
    // The loaded relation's title, once the relation kinds are known.
    void fillRelation();
    void save(const Next& next);
    void switchChild(const QString& childId);
    SPWInputChildInfoViewModel::Values formValues() const;
    bool isChildListBelow() const;
    void showBirthdayPicker();
    void showRelationPicker();

    OptionalString m_childId;
    OptionalString m_propStatus;
    bool m_isCurrent = false;
    OptionalString m_propParentId;
    bool m_propChangeIdentify = false;
    std::optional<SPWInputChildInfoViewModel> m_model;
    std::optional<QDateTime> m_birthday;
    OptionalString m_selectedRelation;
    QPointer<SPWHeadButton> m_headButton;
    QPointer<SPWTextField> m_nameTextField;
    QPointer<SPWTextField> m_nickNameTextField;
    QPointer<SPWGenderTextField> m_genderTextField;
    QPointer<SPWTextField> m_birthdayTextField;
    QPointer<SPWTextField> m_foodProhibitTextField;
    QPointer<SPWTextField> m_relationTextField;
    QPointer<Label> m_firstHintMessageLabel;
    QPointer<Label> m_secondHintMessageLabel;
    QPointer<SPWBlueButton> m_actionButton;
    QPointer<DatePickerSheet> m_birthdaySheet;
    QList<QPointer<Label>> m_marks;
};

STORYBOARD_ROW(SPWInputChildInfoViewController);
