#pragma once

#include "account/SPWTeacherInputInviteCodeViewModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextFieldDelegate.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormTableViewController.h"
#include "widgets/SPWTextField.h"

#include <QPointer>

class BarButtonItem;

// Where a teacher joins a school: the school's code, then a class and a job, then the request
// to be received, which the director still has to approve. A teacher who has a school sees the
// school, class and job here ("班级信息"), may change class or job, or leave for another school.
// What it shows and does next is SPWTeacherInputInviteCodeViewModel's; this screen draws it.
class SPWTeacherInputInviteCodeViewController : public SPWFormTableViewController,
                                                public TextFieldDelegate {
    Q_OBJECT
public:
    explicit SPWTeacherInputInviteCodeViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }
    const SPWTeacherInputInviteCodeViewModel& viewModel() const { return m_model; }

    SPWTextField* inviteCodeTextField() const { return m_inviteCodeTextField; }
    Button* authButton() const { return m_authButton; }
    Label* gardenNameLabel() const { return m_gardenNameLabel; }
    SPWTextField* classTextField() const { return m_classTextField; }
    SPWTextField* jobTitleTextField() const { return m_jobTitleTextField; }
    SPWBlueButton* nextButton() const { return m_nextButton; }
    BarButtonItem* rightBarButton() const;
    Label* ChangeFlagView() const { return m_changeFlagView; }
    QWidget* ChangeIdentifyView() const { return m_changeIdentifyView; }

    void authInviteCodeAction();
    void nextStepAction();
    void skipAction();
    void ChangeIdentify();
    void actionButtonCHanged();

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
    using Next = SPWTeacherInputInviteCodeViewModel::Next;
    // Carries out what the model answered.
    void perform(const Next& next);
    // Draws the model's state.
    void updateView();
    void verifyCode(const QString& code);
    void loadClasses(const QString& schoolId);
    void loadJobs(const QString& schoolId);
    void join(const Next& next);
    void ask(const QString& message, std::function<Next()> confirmed);
    void showPicker(const QString& title, const QStringList& rows, std::function<Next(int)> picked);

    bool m_propChangeIdentify = false;
    bool m_inChain = false;
    SPWTeacherInputInviteCodeViewModel m_model;
    QPointer<SPWTextField> m_inviteCodeTextField;
    QPointer<Button> m_authButton;
    QPointer<Label> m_gardenNameLabel;
    QPointer<SPWTextField> m_classTextField;
    QPointer<SPWTextField> m_jobTitleTextField;
    QPointer<SPWBlueButton> m_nextButton;
    QPointer<Label> m_changeFlagView;
    QPointer<QWidget> m_changeIdentifyView;
};
