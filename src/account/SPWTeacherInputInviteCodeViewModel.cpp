/*
 * The state machine behind the teacher's invitation-code form. Each event method updates private
 * flags and lists and returns a Next naming one step for the screen to perform. A teacher without
 * a school goes from code check to class list, job list, picks and join. A member loaded with a
 * school goes straight to the lists; from there they may switch to editing or go back to the code
 * path by re-association. m_authInviteCode is set only when a job list arrives, and it gates the
 * sections and rows. m_skipRemoved, once set, is never cleared.
 */
#include "account/SPWTeacherInputInviteCodeViewModel.h"

#include "account/SPWInviteCodeCheck.h"
#include "account/SPWPersonalInfo.h"
#include "common/SPWPalette.h"
#include "common/SPWUtilities.h"
#include "models/SPWClassInfo.h"

namespace {
// The grey title colour used for the re-association button look.
constexpr QColor RelinkTitle{121, 121, 121};
} // namespace

QString SPWTeacherInputInviteCodeViewModel::classesMissing() {
    return QStringLiteral("园长还没有创建班级，待园长创建班级之后才能添加");
}

SPWTeacherInputInviteCodeViewModel::Next SPWTeacherInputInviteCodeViewModel::make(Step step) {
    Next next;
    next.step = step;
    return next;
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::toast(const QString& text) {
    Next next = make(Step::Toast);
    next.text = text;
    return next;
}

// A grade "2026" becomes "2026级", and "2026级" is kept as it is. A missing grade becomes an empty
// string that still gets 级 appended, so a class 小一班 with no grade reads "级 小一班".
QString SPWTeacherInputInviteCodeViewModel::classRow(const SPWClassInfo& info) {
    QString grade = info.grade().value_or(QString());
    if (!grade.endsWith(QStringLiteral("级")))
        grade = QStringLiteral("%1级").arg(grade);
    return QStringLiteral("%1 %2").arg(grade, info.name().value_or(QString()));
}

// The user's class, job and approval are stored even without a school, but they only matter for a
// member. m_openedAsMember is set only here and never cleared, so the member title stays after
// re-association.
SPWTeacherInputInviteCodeViewModel::Next SPWTeacherInputInviteCodeViewModel::load(
    const OptionalString& schoolId, const OptionalString& schoolName, const OptionalString& classId,
    const OptionalString& jobId, bool approved) {
    m_userClassId = classId;
    m_userJobId = jobId;
    m_approved = approved;
    // Without a usable school id the teacher has no school to show: a code is needed.
    if (!SPWPersonalInfo::isSchool(schoolId))
        return make(Step::None);
    m_hasSchool = true;
    m_openedAsMember = true;
    m_schoolId = *schoolId;
    m_schoolName = schoolName.value_or(QString());
    Next next = make(Step::LoadClasses);
    next.schoolId = m_schoolId;
    return next;
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::checkCode(const QString& typed) const {
    if (typed.isEmpty())
        return toast(QStringLiteral("邀请码不能为空"));
    if (!SPWInviteCodeCheck::hasCodeLength(typed))
        return toast(QStringLiteral("请输入正确的邀请码(8-10位)"));
    Next next = make(Step::VerifyCode);
    next.code = typed;
    return next;
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::codeChecked(const QString& code, const QJsonObject& data) {
    const OptionalString schoolId = SPWUtilities::idString(data.value(QStringLiteral("schoolId")));
    // A reply that names no school verifies nothing.
    if (!schoolId)
        return codeFailed(-1);
    // The lock makes isCodeEditable false. Only reassociateConfirmed clears it.
    m_verifiedCode = code;
    m_codeLocked = true;
    m_schoolId = *schoolId;
    m_schoolName = data.value(QStringLiteral("schoolName")).toString();
    // Classes and jobs belong to the school: whatever was picked before belongs to another.
    // The form waits for the lists anew, so that a list that then fails never shows as a school
    // without classes or jobs.
    m_authInviteCode = false;
    m_classList.clear();
    m_jobList.clear();
    m_selectClassId.reset();
    m_selectSubjectId.reset();
    m_classText.clear();
    m_jobText.clear();
    Next next = make(Step::LoadClasses);
    next.schoolId = m_schoolId;
    return next;
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::codeFailed(int errorCode) const {
    return toast(SPWInviteCodeCheck::failureMessage(errorCode));
}

// Replaces the whole list, skipping null entries, and always goes on to LoadJobs for the same
// school, even with no classes. An empty list is reported only when the class field is tapped or
// next is pressed.
SPWTeacherInputInviteCodeViewModel::Next SPWTeacherInputInviteCodeViewModel::classesLoaded(
    const QList<std::shared_ptr<SPWClassInfo>>& classes) {
    m_classList.clear();
    for (const auto& info : classes) {
        if (info)
            m_classList.append(info);
    }
    Next next = make(Step::LoadJobs);
    next.schoolId = m_schoolId;
    return next;
}

// Only job objects whose id converts are kept. Setting m_authInviteCode here moves
// numberOfSections from 1 to 3.
SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::jobsLoaded(const QJsonArray& jobs) {
    m_jobList.clear();
    for (const QJsonValue& entry : jobs) {
        const QJsonObject job = entry.toObject();
        const OptionalString id = SPWUtilities::idString(job.value(QStringLiteral("id")));
        if (id)
            m_jobList.append({*id, job.value(QStringLiteral("job")).toString()});
    }
    m_authInviteCode = true;
    if (m_hasSchool) {
        // The member's current class and job, as far as the lists know them.
        for (const auto& info : std::as_const(m_classList)) {
            // m_userClassId is compared as an optional. A user without a class id never matches,
            // and the class text then stays as it was.
            if (m_userClassId && info->classID() == m_userClassId) {
                m_classText = classRow(*info);
                break;
            }
        }
        for (const Job& job : std::as_const(m_jobList)) {
            if (m_userJobId && job.id == *m_userJobId) {
                m_jobText = job.title;
                break;
            }
        }
    }
    return make(Step::Reload);
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::listFailed(const QString& message) {
    // The code stays locked; its button checks it again, which asks for the lists anew.
    return toast(message);
}

// The rows follow the list's order, so a picker row index is the same index into m_classList that
// classPicked reads.
QStringList SPWTeacherInputInviteCodeViewModel::classNameList() const {
    QStringList rows;
    for (const auto& info : m_classList)
        rows.append(classRow(*info));
    return rows;
}

QStringList SPWTeacherInputInviteCodeViewModel::jobNameList() const {
    QStringList rows;
    for (const Job& job : m_jobList)
        rows.append(job.title);
    return rows;
}

// A member who is not editing gets None. This matches updateView making the fields ignore the
// mouse in that state.
SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::classFieldTapped() const {
    if (!arePickersEnabled())
        return make(Step::None);
    if (m_classList.isEmpty())
        return toast(classesMissing());
    Next next = make(Step::ShowClassPicker);
    next.rows = classNameList();
    return next;
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::classPicked(int index) {
    if (index < 0 || index >= m_classList.size())
        return make(Step::None);
    m_classText = classRow(*m_classList.at(index));
    m_selectClassId = m_classList.at(index)->classID();
    return make(Step::Reload);
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::jobFieldTapped() const {
    if (!arePickersEnabled())
        return make(Step::None);
    // An empty list offers nothing to pick.
    if (m_jobList.isEmpty())
        return toast(QStringLiteral("幼儿园暂时没有可选的职位"));
    Next next = make(Step::ShowJobPicker);
    next.rows = jobNameList();
    return next;
}

SPWTeacherInputInviteCodeViewModel::Next SPWTeacherInputInviteCodeViewModel::jobPicked(int index) {
    if (index < 0 || index >= m_jobList.size())
        return make(Step::None);
    m_jobText = m_jobList.at(index).title;
    m_selectSubjectId = m_jobList.at(index).id;
    return make(Step::Reload);
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::join(const QString& classId, const QString& subjectId) const {
    Next next = make(Step::Join);
    next.schoolId = m_schoolId;
    next.classId = classId;
    next.subjectId = subjectId;
    return next;
}

// For a member this button only asks to re-associate, whatever is picked. Otherwise the checks run
// in order: the form is shown, classes exist, a class is picked, a job is picked. With neither
// picked, the class prompt shows first.
SPWTeacherInputInviteCodeViewModel::Next SPWTeacherInputInviteCodeViewModel::nextPressed() const {
    if (m_hasSchool)
        return make(Step::ReassociateAlert);
    if (!m_authInviteCode)
        return make(Step::None);
    if (m_classList.isEmpty())
        return toast(classesMissing());
    if (!m_selectClassId)
        return toast(QStringLiteral("请选择一个班级"));
    if (!m_selectSubjectId)
        return toast(QStringLiteral("请选择职位"));
    return join(*m_selectClassId, *m_selectSubjectId);
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::reassociateConfirmed() {
    // Back to the code entry alone: the next school comes from a new code.
    m_hasSchool = false;
    m_isEditing = false;
    m_authInviteCode = false;
    m_codeLocked = false;
    m_skipRemoved = true;
    m_schoolId.clear();
    m_schoolName.clear();
    m_verifiedCode.clear();
    m_classList.clear();
    m_jobList.clear();
    m_selectClassId.reset();
    m_selectSubjectId.reset();
    m_classText.clear();
    m_jobText.clear();
    return make(Step::Reload);
}

// The right item's meaning by state: nothing after re-association, into the home for a teacher
// without a school, the change alert for a member, and a save while editing. A save with nothing
// newly picked only leaves editing. Otherwise each unpicked id falls back to the user's current
// one: picking only a new job sends the user's class id with the new job id, for the member's own
// school.
SPWTeacherInputInviteCodeViewModel::Next SPWTeacherInputInviteCodeViewModel::skipPressed() {
    if (m_skipRemoved)
        return make(Step::None);
    if (!m_hasSchool)
        return make(Step::EnterHome);
    if (!m_isEditing)
        return make(Step::ChangeAlert);
    if (!m_selectClassId && !m_selectSubjectId) {
        m_isEditing = false;
        return make(Step::Reload);
    }
    return join(m_selectClassId.value_or(m_userClassId.value_or(QString())),
                m_selectSubjectId.value_or(m_userJobId.value_or(QString())));
}

SPWTeacherInputInviteCodeViewModel::Next SPWTeacherInputInviteCodeViewModel::changeConfirmed() {
    m_isEditing = true;
    return make(Step::Reload);
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::joined(bool inChain) const {
    return make(inChain ? Step::EnterHome : Step::Pop);
}

// The class id must also pass usableId, so a class id that is present but unusable still hides the
// button.
bool SPWTeacherInputInviteCodeViewModel::offersParentCode() const {
    return m_hasSchool && m_authInviteCode && !m_isEditing && m_approved &&
           SPWUtilities::usableId(m_userClassId).has_value();
}

SPWTeacherInputInviteCodeViewModel::Next
SPWTeacherInputInviteCodeViewModel::parentCodePressed() const {
    return make(offersParentCode() ? Step::ShowInviteCode : Step::None);
}

// Section 0, the code row, is hidden for a member. Section 1 (school line, class, job) shows once
// the job list has arrived. Section 2 shows then too, but not while editing.
int SPWTeacherInputInviteCodeViewModel::numberOfRows(int section) const {
    switch (section) {
    case 0:
        return m_hasSchool ? 0 : 1;
    case 1:
        return m_authInviteCode ? 3 : 0;
    case 2:
        return m_authInviteCode && !m_isEditing ? 1 : 0;
    default:
        return 0;
    }
}

SPWTeacherInputInviteCodeViewModel::ButtonLook
SPWTeacherInputInviteCodeViewModel::buttonLook() const {
    if (m_hasSchool)
        return {QStringLiteral("重新关联幼儿园"), SPWEdgeGrey, RelinkTitle};
    return {QStringLiteral("完   成"), SPWMainColor, QColor(Qt::white)};
}

SPWTeacherInputInviteCodeViewModel::RightButton
SPWTeacherInputInviteCodeViewModel::rightButton() const {
    if (m_skipRemoved)
        return RightButton::None;
    if (!m_hasSchool)
        return RightButton::Skip;
    return m_isEditing ? RightButton::Save : RightButton::Edit;
}

QString SPWTeacherInputInviteCodeViewModel::title() const {
    return m_openedAsMember ? QStringLiteral("班级信息") : QStringLiteral("加入幼儿园");
}

// Empty only when both the name and the id are empty. A known id with an empty name still gives
// the prefix with nothing after it.
QString SPWTeacherInputInviteCodeViewModel::gardenName() const {
    if (m_schoolName.isEmpty() && m_schoolId.isEmpty())
        return QString();
    return QStringLiteral("*您所在的幼儿园是%1").arg(m_schoolName);
}
