#pragma once

#include "platform/foundation/JsonModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What the parent's invitation-code entry shows and what it does next, without a widget. A
// parent types a class code (third character "1", handed out by a teacher) or a family code
// (third character "2", handed out by a child's first parent); once the server accepted it the
// details of the class or of the child are shown, and the parent joins the class (and then adds
// the child, or moves an existing child there) or the family with a chosen relation.
//
// The kind of code, the code, the reply and the "accepted" flag change together, and only when
// the server accepted a code; a failed check changes nothing. The field stays open: editing it
// away from the accepted code forgets that code, its rows and the relation picked for its child,
// and a reply for a code that is no longer typed is dropped. A relation is taken only while a
// family code is accepted and goes when another code is. The join sends only the accepted code
// and the ids of its reply.
class SPWParentInputInviteCodeViewModel {
public:
    enum class Kind { Class, Family };
    enum class Step {
        None,
        Toast,              // show `text`
        VerifyCode,         // `kind` of `code`
        LoadRelations,      // "Parent/getRelation" with `childId`
        ShowRelationPicker, // every relation, or without father and mother as `father`/`mother`
        JoinClass,          // `schoolId`, `classId`, `childId` (empty: a new child follows)
        JoinFamily,         // `code`, `relationId`, `childId`
        Reload,
        EnterHome,
        PopToRoot,
        PopToChildList,
        AddChild, // the segue to the child form
    };
    struct Next {
        Step step = Step::None;
        QString text;
        Kind kind = Kind::Class;
        QString code;
        QString schoolId;
        QString classId;
        QString childId;
        QString relationId;
        bool father = false;
        bool mother = false;
    };

    // `childId`: a child of the user to move into the class of a class code.
    explicit SPWParentInputInviteCodeViewModel(const OptionalString& childId = std::nullopt);

    Next checkCode(const QString& typed) const;
    // The field's text changed to `typed`.
    Next codeEdited(const QString& typed);
    Next codeChecked(Kind kind, const QString& code, const QJsonObject& data);
    Next codeFailed(int errorCode) const;

    Next relationFieldTapped() const;
    Next relationsLoaded(const QJsonArray& relations) const;
    // The relation picked: its title and its id as the relation list gave it. Nothing while no
    // family code is accepted: the picker was offered for a child no longer shown.
    Next relationPicked(const QString& title, const QJsonValue& relationId);

    Next confirmPressed() const;
    // After a join. `inChain`: the onboarding chain or an identity switch.
    Next joined(bool inChain) const;
    // `belowIsChildList`: the screen under this one is the children list.
    Next skipPressed(bool belowIsChildList) const;

    // What the screen shows.
    int numberOfSections() const { return m_authInviteCode ? 4 : 1; }
    int numberOfRows(int section) const;
    bool authInviteCode() const { return m_authInviteCode; }
    bool isTeacherInviteCode() const { return m_kind == Kind::Class; }
    bool isCodeEditable() const { return true; }
    // The class line ("★ 您孩子所在的幼儿园是…幼儿园"), empty before a class code is accepted.
    QString gardenName() const;
    // The button's title; nothing keeps the storyboard's (a class code).
    OptionalString buttonTitle() const;
    QString relationTitle() const { return m_relationTitle; }
    OptionalString selectedRelation() const { return m_selectedRelation; }
    QString verifiedCode() const { return m_verifiedCode; }
    const QJsonObject& personInfo() const { return m_personInfo; }
    // A text of the reply ("schoolName", "childName", …); an id as text.
    QString info(const QString& key) const;

private:
    static Next make(Step step);
    static Next toast(const QString& text);
    bool movesChild() const;

    OptionalString m_propChildId;
    bool m_authInviteCode = false;
    Kind m_kind = Kind::Class;
    bool m_familyAccepted = false;
    // The field's text as last told; nothing until the field was edited.
    OptionalString m_typed;
    QString m_verifiedCode;
    QJsonObject m_personInfo;
    OptionalString m_selectedRelation;
    QString m_relationTitle;
};
