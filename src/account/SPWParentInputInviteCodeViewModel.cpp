/*
 * Turns the invite-code screen's events into decisions. Each handler takes one event (a typed
 * code, a server reply, a tap on the relation field, a button press) and returns a Next that names
 * the single step the screen should take, with the data that step needs. checkCode only checks the
 * text locally and asks for a VerifyCode. codeChecked or codeFailed then settle the server's
 * answer, and only codeChecked changes the accepted state. The relation handlers act only while a
 * family code is accepted, confirmPressed builds the join from that code's reply, and joined and
 * skipPressed choose where the screen goes next.
 */
#include "account/SPWParentInputInviteCodeViewModel.h"

#include "account/SPWInviteCodeCheck.h"
#include "common/SPWUtilities.h"
#include "platform/foundation/Values.h"

SPWParentInputInviteCodeViewModel::SPWParentInputInviteCodeViewModel(const OptionalString& childId)
    : m_propChildId(childId) {
}

// Every other field of Next keeps its default, so a step carries only what its caller fills in.
SPWParentInputInviteCodeViewModel::Next SPWParentInputInviteCodeViewModel::make(Step step) {
    Next next;
    next.step = step;
    return next;
}

SPWParentInputInviteCodeViewModel::Next
SPWParentInputInviteCodeViewModel::toast(const QString& text) {
    Next next = make(Step::Toast);
    next.text = text;
    return next;
}

// When SPWUtilities::isValidString rejects the id, or there is none, a class join is followed by
// adding a new child instead of moving one.
bool SPWParentInputInviteCodeViewModel::movesChild() const {
    return SPWUtilities::isValidString(m_propChildId);
}

// Reply fields may arrive as text or as other JSON values; a non-string goes through idString, and
// whatever yields no id comes back as an empty string.
QString SPWParentInputInviteCodeViewModel::info(const QString& key) const {
    const QJsonValue value = m_personInfo.value(key);
    if (value.isString())
        return value.toString();
    return SPWUtilities::idString(value).value_or(QString());
}

SPWParentInputInviteCodeViewModel::Next
SPWParentInputInviteCodeViewModel::checkCode(const QString& typed) const {
    // Pressing the action again on the code already accepted starts no second server check.
    if (m_authInviteCode && typed == m_verifiedCode)
        return make(Step::None);
    if (typed.isEmpty())
        return toast(QStringLiteral("邀请码不能为空"));
    if (!SPWInviteCodeCheck::hasCodeLength(typed))
        return toast(QStringLiteral("请检查您的邀请码(8-10位)"));
    // The third character tells the kind; a letter reads as 0.
    Next next = make(Step::VerifyCode);
    // For example, in "ab2c3d4e" the third character "2" gives Kind::Family, while "ab7c3d4e"
    // reaches the default toast.
    switch (Values::integerValue(QStringView(typed).mid(2, 1))) {
    case 1:
        next.kind = Kind::Class;
        break;
    case 2:
        next.kind = Kind::Family;
        break;
    default:
        return toast(QStringLiteral("请检查您的邀请码"));
    }
    // The code travels with the step so that codeChecked can later match the reply against the
    // field's current text.
    next.code = typed;
    return next;
}

SPWParentInputInviteCodeViewModel::Next
SPWParentInputInviteCodeViewModel::codeEdited(const QString& typed) {
    // Recorded on every edit, because codeChecked drops replies for any other text.
    m_typed = typed;
    // Either nothing is accepted yet, or the text went back to the accepted code; in both cases
    // there are no rows to clear.
    if (!m_authInviteCode || typed == m_verifiedCode)
        return make(Step::None);
    // What was shown belonged to the code that is no longer there.
    m_authInviteCode = false;
    m_verifiedCode.clear();
    m_personInfo = QJsonObject();
    m_selectedRelation.reset();
    m_relationTitle.clear();
    // With m_authInviteCode false, numberOfSections falls to 1, so this reload hides the detail
    // rows.
    return make(Step::Reload);
}

SPWParentInputInviteCodeViewModel::Next
SPWParentInputInviteCodeViewModel::codeChecked(Kind kind, const QString& code,
                                               const QJsonObject& data) {
    // The parent typed another code meanwhile: this answer is about a code no longer there.
    if (m_typed && *m_typed != code)
        return make(Step::None);
    // A reply without the ids its join needs accepts nothing.
    const bool usable =
        kind == Kind::Class
            ? SPWUtilities::idString(data.value(QStringLiteral("schoolId"))) &&
                  SPWUtilities::idString(data.value(QStringLiteral("classId")))
            : SPWUtilities::idString(data.value(QStringLiteral("childId"))).has_value();
    // A reply lacking its ids goes down the same failure path as a server error, so nothing is
    // accepted.
    if (!usable)
        return codeFailed(-1);
    // A relation was chosen against the relatives of another code's child.
    if (code != m_verifiedCode) {
        // A second reply for the same code keeps the relation already picked.
        m_selectedRelation.reset();
        m_relationTitle.clear();
    }
    m_kind = kind;
    m_verifiedCode = code;
    m_personInfo = data;
    m_authInviteCode = true;
    // Sticky: once any family code has been accepted, the button keeps its family title, even
    // after an edit or a later class code.
    m_familyAccepted = m_familyAccepted || kind == Kind::Family;
    return make(Step::Reload);
}

SPWParentInputInviteCodeViewModel::Next
SPWParentInputInviteCodeViewModel::codeFailed(int errorCode) const {
    return toast(SPWInviteCodeCheck::failureMessage(errorCode));
}

SPWParentInputInviteCodeViewModel::Next
SPWParentInputInviteCodeViewModel::relationFieldTapped() const {
    // A tap before a family code is accepted starts no load.
    if (!m_authInviteCode || m_kind != Kind::Family)
        return make(Step::None);
    Next next = make(Step::LoadRelations);
    next.childId = info(QStringLiteral("childId"));
    return next;
}

SPWParentInputInviteCodeViewModel::Next
SPWParentInputInviteCodeViewModel::relationsLoaded(const QJsonArray& relations) const {
    Next next = make(Step::ShowRelationPicker);
    // An entry whose relation is "1" sets father and one with "2" sets mother; an empty list
    // leaves both false.
    for (const QJsonValue& entry : relations) {
        const OptionalString relation =
            SPWUtilities::idString(entry.toObject().value(QStringLiteral("relation")));
        next.father = next.father || relation == QLatin1String("1");
        next.mother = next.mother || relation == QLatin1String("2");
    }
    return next;
}

SPWParentInputInviteCodeViewModel::Next
SPWParentInputInviteCodeViewModel::relationPicked(const QString& title,
                                                  const QJsonValue& relationId) {
    const OptionalString id = SPWUtilities::idString(relationId);
    // A missing id, or a pick that arrives after acceptance ended, changes nothing.
    if (!id || !m_authInviteCode || m_kind != Kind::Family)
        return make(Step::None);
    m_selectedRelation = id;
    m_relationTitle = title;
    return make(Step::Reload);
}

SPWParentInputInviteCodeViewModel::Next SPWParentInputInviteCodeViewModel::confirmPressed() const {
    if (!m_authInviteCode)
        return make(Step::None);
    // A class join needs no relation.
    if (m_kind == Kind::Class) {
        Next next = make(Step::JoinClass);
        next.schoolId = info(QStringLiteral("schoolId"));
        next.classId = info(QStringLiteral("classId"));
        // An empty childId tells the screen that a new child follows.
        next.childId = movesChild() ? *m_propChildId : QString();
        return next;
    }
    // Both the shown title and the id must be set before a family join.
    if (m_relationTitle.isEmpty() || !m_selectedRelation)
        return toast(QStringLiteral("请填写您和孩子的关系"));
    Next next = make(Step::JoinFamily);
    next.code = m_verifiedCode;
    next.relationId = *m_selectedRelation;
    next.childId = info(QStringLiteral("childId"));
    return next;
}

SPWParentInputInviteCodeViewModel::Next
SPWParentInputInviteCodeViewModel::joined(bool inChain) const {
    // Checked first: a moved child always returns to the root, whichever kind of code was joined.
    if (movesChild())
        return make(Step::PopToRoot);
    if (m_kind == Kind::Class)
        return make(Step::AddChild);
    return make(inChain ? Step::EnterHome : Step::PopToRoot);
}

SPWParentInputInviteCodeViewModel::Next
SPWParentInputInviteCodeViewModel::skipPressed(bool belowIsChildList) const {
    return make(belowIsChildList ? Step::PopToChildList : Step::EnterHome);
}

// Sections 0 and 3 always have one row; 1 and 2 are filled only for an accepted code of their
// kind. An accepted family code gives 1, 0, 5, 1.
int SPWParentInputInviteCodeViewModel::numberOfRows(int section) const {
    switch (section) {
    case 0:
    case 3:
        return 1;
    case 1:
        return m_authInviteCode && m_kind == Kind::Class ? 5 : 0;
    case 2:
        return m_authInviteCode && m_kind == Kind::Family ? 5 : 0;
    default:
        return 0;
    }
}

QString SPWParentInputInviteCodeViewModel::gardenName() const {
    if (!m_authInviteCode || m_kind != Kind::Class)
        return QString();
    // A reply without "schoolName" still yields the line, with an empty name.
    return QStringLiteral("★ 您孩子所在的幼儿园是%1幼儿园").arg(info(QStringLiteral("schoolName")));
}

OptionalString SPWParentInputInviteCodeViewModel::buttonTitle() const {
    // Nothing keeps the storyboard's title.
    if (m_familyAccepted)
        return QStringLiteral("确认孩子信息");
    return std::nullopt;
}
