#pragma once

#include "platform/foundation/JsonModel.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class SPWClassInfo;

// What the teacher's invitation-code entry shows and what it does next, without a widget: a
// teacher without a school types the school's code, the school's classes and jobs arrive, the
// teacher picks one of each and asks to join; a teacher with a school sees the current class
// and job, may change them (edit) or leave for another school (re-association). The screen
// draws this state and performs the step each event answers.
//
// A code counts as verified only once the server named its school: the school, the code and the
// flag change together then, the code can no longer be edited, and the class and job picked for
// another school are forgotten, and the form below the code waits until both lists of the school
// have arrived, each check anew. A failed check changes nothing. A class or job list that cannot
// be had leaves the form hidden; the code's button checks it once more and with it asks for the
// lists anew. The join sends the school of that reply (or the user's own school when changing
// class or job).
class SPWTeacherInputInviteCodeViewModel {
public:
    enum class Step {
        None,
        Toast,            // show `text`
        VerifyCode,       // "school/GetSchoolName" with `code`
        LoadClasses,      // "school/GetClasses" with `schoolId`
        LoadJobs,         // "school/GetJobs" with `schoolId`
        ShowClassPicker,  // rows in `rows`
        ShowJobPicker,    // rows in `rows`
        ReassociateAlert, // asks before leaving the school
        ChangeAlert,      // asks before changing class or job
        Join,             // "school/ReceiveInvitation" with `schoolId`, `classId`, `subjectId`
        Reload,           // the state changed: draw it again
        EnterHome,
        Pop,
        ShowInviteCode, // the class's code for its parents
    };
    struct Next {
        Step step = Step::None;
        QString text;
        QString code;
        QString schoolId;
        QString classId;
        QString subjectId;
        QStringList rows;
    };
    enum class RightButton { Skip, Edit, Save, None };
    struct ButtonLook {
        QString title;
        QColor background;
        QColor titleColor;
    };
    struct Job {
        QString id;
        QString title;
    };

    static QString classesMissing();

    // The user's school ("0" or nothing: none) and its name; the user's class and job, which
    // the member's fields show once the lists arrived; whether the director has approved the
    // user.
    Next load(const OptionalString& schoolId, const OptionalString& schoolName,
              const OptionalString& classId, const OptionalString& jobId, bool approved = false);

    Next checkCode(const QString& typed) const;
    // The reply to the check of `code`: its data on success, else the error's code.
    Next codeChecked(const QString& code, const QJsonObject& data);
    Next codeFailed(int errorCode) const;
    Next classesLoaded(const QList<std::shared_ptr<SPWClassInfo>>& classes);
    Next jobsLoaded(const QJsonArray& jobs);
    // A class or job list could not be had: `message` shows, the form stays hidden; the verified
    // code stays locked, and its button checks it again.
    Next listFailed(const QString& message);

    Next classFieldTapped() const;
    Next classPicked(int index);
    Next jobFieldTapped() const;
    Next jobPicked(int index);

    Next nextPressed() const;
    Next reassociateConfirmed();
    Next skipPressed();
    Next changeConfirmed();
    // After the join: in the onboarding chain into the home, back to the opener otherwise.
    Next joined(bool inChain) const;
    // The member's way to the class's code for its parents: only for an approved teacher whose
    // school and class are known, never while the class or job is being changed.
    bool offersParentCode() const;
    Next parentCodePressed() const;

    // What the screen shows.
    int numberOfSections() const { return m_authInviteCode ? 3 : 1; }
    int numberOfRows(int section) const;
    ButtonLook buttonLook() const;
    RightButton rightButton() const;
    QString title() const;
    // The school line, empty before a school is known.
    QString gardenName() const;
    bool isCodeEditable() const { return !m_codeLocked; }
    bool arePickersEnabled() const { return !m_hasSchool || m_isEditing; }
    QString classText() const { return m_classText; }
    QString jobText() const { return m_jobText; }

    bool hasSchool() const { return m_hasSchool; }
    bool isEditing() const { return m_isEditing; }
    bool authInviteCode() const { return m_authInviteCode; }
    QString schoolId() const { return m_schoolId; }
    QString schoolName() const { return m_schoolName; }
    QString verifiedCode() const { return m_verifiedCode; }
    OptionalString selectClassId() const { return m_selectClassId; }
    OptionalString selectSubjectId() const { return m_selectSubjectId; }
    QStringList classNameList() const;
    QStringList jobNameList() const;

    // "2026级 小一班": the grade gets "级" unless it has it.
    static QString classRow(const SPWClassInfo& info);

private:
    static Next make(Step step);
    static Next toast(const QString& text);
    Next join(const QString& classId, const QString& subjectId) const;

    bool m_hasSchool = false;
    bool m_openedAsMember = false;
    bool m_isEditing = false;
    bool m_authInviteCode = false;
    bool m_codeLocked = false;
    bool m_skipRemoved = false;
    bool m_approved = false;
    QString m_schoolId;
    QString m_schoolName;
    QString m_verifiedCode;
    OptionalString m_userClassId;
    OptionalString m_userJobId;
    QList<std::shared_ptr<SPWClassInfo>> m_classList;
    QList<Job> m_jobList;
    OptionalString m_selectClassId;
    OptionalString m_selectSubjectId;
    QString m_classText;
    QString m_jobText;
};
