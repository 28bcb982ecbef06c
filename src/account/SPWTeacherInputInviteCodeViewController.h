#pragma once

#include "account/SPWInviteCodeForm.h"
#include "account/SPWTeacherInputInviteCodeViewModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>

class Error;

// Where a teacher joins a school: the school's code, then a class and a job, then the request
// to be received, which the director still has to approve. A teacher who has a school sees the
// school, class and job here ("班级信息"), may change class or job, or leave for another school.
// What it shows and does next is SPWTeacherInputInviteCodeViewModel's; this screen draws it.
class SPWTeacherInputInviteCodeViewController : public SPWInviteCodeForm {
    Q_OBJECT
public:
    explicit SPWTeacherInputInviteCodeViewController(QObject* parent = nullptr);

    const SPWTeacherInputInviteCodeViewModel& viewModel() const { return m_model; }

    SPWTextField* classTextField() const { return m_classTextField; }
    SPWTextField* jobTitleTextField() const { return m_jobTitleTextField; }
    // The member's way to the class's code for its parents ("TeacherInviteCodeSegue").
    Button* inviteParentsButton() const { return m_inviteParentsButton; }

    void authInviteCodeAction() override;
    void nextStepAction() override;
    void skipAction();
    void actionButtonCHanged();
    // The class and job pickers, over the rows of the school's lists.
    void selectClass();
    void selectJob();
    QStringList classNameList() const { return m_model.classNameList(); }
    QStringList jobNameList() const { return m_model.jobNameList(); }

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    void viewDidLoad() override;
    int sectionsShown() const override { return m_model.numberOfSections(); }
    int rowsShown(int section) const override { return m_model.numberOfRows(section); }
    // The class and the job are picked, never typed.
    void pickerFieldTapped(TextField* field) override;

private:
    using Next = SPWTeacherInputInviteCodeViewModel::Next;
    // Carries out what the model answered.
    void perform(const Next& next);
    // Draws the model's state.
    void updateView();
    void verifyCode(const QString& code);
    void loadClasses(const QString& schoolId);
    void loadJobs(const QString& schoolId);
    void listFailed(const Error& error);
    void join(const Next& next);
    void addInviteParentsButton();
    void ask(const QString& message, std::function<Next()> confirmed);
    void showPicker(const QString& title, const QStringList& rows, std::function<Next(int)> picked);

    SPWTeacherInputInviteCodeViewModel m_model;
    QPointer<SPWTextField> m_classTextField;
    QPointer<SPWTextField> m_jobTitleTextField;
    QPointer<Button> m_inviteParentsButton;
};

STORYBOARD_ROW(SPWTeacherInputInviteCodeViewController);
