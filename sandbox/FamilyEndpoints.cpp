/*
 * Registers the sandbox's child and family routes, which read and change the in-memory DemoSchool:
 * listing and switching a user's children, creating and editing a child, staff decisions on a
 * child's class status, relatives joining through a child's family code, the first parent
 * approving or removing them, and parents entering a class through its code. Each handler reads
 * fields through SandboxRequest, changes the school and the caller's User in place, and answers
 * with SandboxRoutes::ok or a numeric refusal. The caller's current child (nowChildId) and its
 * classId and schoolId are shared state that makeCurrent sets together. The routes exist only
 * after install has run on a SandboxRoutes.
 */
#include "FamilyEndpoints.h"

#include "DemoJson.h"
#include "HttpMessage.h"
#include "SandboxRequest.h"
#include "SandboxRoutes.h"

namespace {
// The first parent is the user in the child's parentId, which createChild sets to the creator;
// only this user may manage relatives and rebind the child's class.
bool isFirstParent(const DemoSchool::Child& child, const DemoSchool::User& user) {
    return child.parentId == user.uid;
}

// A teacher of the child's class or the director of its school.
bool isStaffOf(const DemoSchool& school, const DemoSchool::User& user, const QString& classId) {
    // Identity "1" counts only for its own class and only when its auditStatus is "1". Identity
    // "0" counts for any class in the user's school. Any other identity is never staff.
    if (user.identity == QLatin1String("1"))
        return user.classId == classId && user.auditStatus == QLatin1String("1");
    return user.identity == QLatin1String("0") && school.schoolOfClass(classId) == user.schoolId;
}

// Makes the child the user's current one, with its class and school.
void makeCurrent(DemoSchool& school, DemoSchool::User& user, const DemoSchool::Child& child) {
    // The three fields are set together, so classId and schoolId always follow the current child;
    // the school is looked up from the child's class, not taken from the request.
    user.nowChildId = child.id;
    user.classId = child.classId;
    user.schoolId = school.schoolOfClass(child.classId);
}

// "0" and "(null)" count as no child, like an empty id. So a user that leaveFamily reset to "0"
// gets the next child they create or confirm as current.
bool hasNoCurrentChild(const DemoSchool::User& user) {
    return user.nowChildId.isEmpty() || user.nowChildId == QLatin1String("0") ||
           user.nowChildId == QLatin1String("(null)");
}

// Takes a member out of a family; a user whose current child that was moves to another child.
void leaveFamily(DemoSchool& school, const QString& memberId) {
    const DemoSchool::Member* member = school.member(memberId);
    // uid and childId are copied before the removal, because member points into school.members and
    // removeIf can move or destroy that element.
    const QString uid = member->uid;
    const QString childId = member->childId;
    school.members.removeIf([&](const DemoSchool::Member& m) { return m.id == memberId; });
    DemoSchool::User* user = school.user(uid);
    // Only a user whose current child was the left one needs a new current child; any other
    // current child stays as it is.
    if (!user || user->nowChildId != childId)
        return;
    // With no child left, nowChildId becomes "0", which hasNoCurrentChild reads as none. Otherwise
    // the first listed child becomes current, along with its class and school.
    const QList<const DemoSchool::Child*> others = school.childrenOfUser(uid);
    if (others.isEmpty())
        user->nowChildId = QStringLiteral("0");
    else
        makeCurrent(school, *user, *others.first());
}

// Returns one childInfo object per child of the caller, in childrenOfUser order, or an empty array
// when the caller has none.
HttpReply childList(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    const DemoJson json(school, request.base());
    QJsonArray list;
    for (const DemoSchool::Child* child : school.childrenOfUser(caller.uid))
        list.append(json.childInfo(*child, caller.uid));
    return SandboxRoutes::ok(list);
}

HttpReply switchChild(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    const DemoSchool::Child* child = school.child(request.text(QStringLiteral("childId")));
    if (!child)
        return SandboxRoutes::refuse(1011);
    // A child id alone is not enough: the caller must have a membership with that child, or the
    // call is refused with 1007 and nothing changes.
    if (!school.membership(child->id, caller.uid))
        return SandboxRoutes::refuse(1007);
    makeCurrent(school, caller, *child);
    return SandboxRoutes::ok();
}

HttpReply createChild(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    // Only identity "2" may create a child, and the child always goes into the caller's own
    // classId. That classId is set by joinClass without a child or by makeCurrent.
    if (caller.identity != QLatin1String("2"))
        return SandboxRoutes::refuse(1007);
    const DemoSchool::Room* room = school.room(caller.classId);
    if (!room)
        return SandboxRoutes::refuse(1008);
    if (room->graduated)
        return SandboxRoutes::refuse(1016);
    const QString name = request.text(QStringLiteral("childName")).trimmed();
    const QString relation = request.text(QStringLiteral("relationId"));
    // The name is checked after trimming, so "  " is refused with 1001. The relation must have a
    // non-empty title in the school.
    if (name.isEmpty() || school.relationTitle(relation).isEmpty())
        return SandboxRoutes::refuse(1001);
    DemoSchool::Child child;
    child.id = school.nextId(QStringLiteral("child"));
    child.name = name;
    child.aliasName = request.text(QStringLiteral("aliasName"));
    child.gender = request.text(QStringLiteral("gender"));
    child.birthday = request.integer(QStringLiteral("birthday"));
    child.foodProhibited = request.text(QStringLiteral("foodProhibited"));
    // The default picture name is used only when the request has no headIcon field at all; a
    // present but empty field keeps the empty text.
    child.headIcon = request.field(QStringLiteral("headIcon"))
                         .value_or(QStringLiteral("child-%1.png").arg(child.id));
    child.classId = room->id;
    child.parentId = caller.uid;
    // The family code is "YG2" followed by the id left-padded with zeros to five characters, so id
    // "42" gives "YG200042". A longer id is kept whole, because rightJustified does not cut
    // without its truncate flag.
    child.familyCode = QStringLiteral("YG2") + child.id.rightJustified(5, QLatin1Char('0'));
    // A new child waits for the class teacher's approval.
    child.status = QStringLiteral("0");
    school.children.append(child);
    // The creator joins the family as an approved member with the relation it chose. Relatives
    // added through confirmRelation start unapproved instead.
    school.members.append(
        {school.nextId(QStringLiteral("member")), child.id, caller.uid, relation, true});
    // The new child becomes current only when the caller had none, so a parent switching to a
    // second child's creation keeps the first as current.
    if (hasNoCurrentChild(caller))
        makeCurrent(school, caller, child);
    return SandboxRoutes::ok(QJsonObject{{"childId", child.id}});
}

HttpReply updateChild(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    DemoSchool::Child* child = school.child(request.text(QStringLiteral("childId")));
    if (!child)
        return SandboxRoutes::refuse(1011);
    const DemoSchool::Member* member = school.membership(child->id, caller.uid);
    // Editing is allowed for the first parent, or for an approved member whose relation is "1" or
    // "2". A pending member with that relation is refused with 1007.
    const bool mayEdit =
        isFirstParent(*child, caller) ||
        (member && member->approved &&
         (member->relation == QLatin1String("1") || member->relation == QLatin1String("2")));
    if (!mayEdit)
        return SandboxRoutes::refuse(1007);
    // Each row pairs a request key with a pointer to a QString member of Child, so one loop
    // applies every optional text field the same way; another text field needs only one more row.
    const QList<std::pair<QString, QString DemoSchool::Child::*>> fields = {
        {QStringLiteral("headIcon"), &DemoSchool::Child::headIcon},
        {QStringLiteral("childName"), &DemoSchool::Child::name},
        {QStringLiteral("aliasName"), &DemoSchool::Child::aliasName},
        {QStringLiteral("gender"), &DemoSchool::Child::gender},
        {QStringLiteral("foodProhibited"), &DemoSchool::Child::foodProhibited},
    };
    for (const auto& [key, field] : fields) {
        // Only keys present in the request are written, so a request carrying just childName
        // changes the name and nothing else, while a present empty value clears the field.
        if (const std::optional<QString> value = request.field(key))
            child->*field = *value;
    }
    // The birthday is numeric, so it is handled apart from the text table and is written only when
    // the key is present.
    if (request.has(QStringLiteral("birthday")))
        child->birthday = request.integer(QStringLiteral("birthday"));
    return SandboxRoutes::ok();
}

// The teacher's answer to a child asking into the class (1 approves, 2 refuses), or the
// child's removal from the class.
HttpReply decideChild(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller,
                      bool removal) {
    DemoSchool::Child* child = school.child(request.text(QStringLiteral("childId")));
    // A classId that differs from the child's real class is refused with 1011, the same as a
    // missing child, so staff of another class cannot act through a wrong class id.
    if (!child || child->classId != request.text(QStringLiteral("classId")))
        return SandboxRoutes::refuse(1011);
    if (!isStaffOf(school, caller, child->classId))
        return SandboxRoutes::refuse(1019);
    const qint64 state = request.integer(QStringLiteral("reviewState"));
    // A removal sets status "3" whatever reviewState says. Otherwise reviewState 1 gives "1" and 2
    // gives "4"; any other value is refused with 1001 and leaves the status as it was.
    if (removal)
        child->status = QStringLiteral("3");
    else if (state == 1 || state == 2)
        child->status = state == 1 ? QStringLiteral("1") : QStringLiteral("4");
    else
        return SandboxRoutes::refuse(1001);
    return SandboxRoutes::ok();
}

HttpReply familyMembers(const SandboxRequest& request, DemoSchool& school) {
    const DemoSchool::Child* child = school.child(request.text(QStringLiteral("childId")));
    if (!child)
        return SandboxRoutes::refuse(1011);
    const DemoJson json(school, request.base());
    QJsonObject first;
    QJsonArray others;
    // The member whose uid is the child's parentId becomes the outer object and everyone else goes
    // into its "relationship" array. With no such member, the outer object holds only that array;
    // if several match, the last one wins.
    for (const DemoSchool::Member* member : school.familyOf(child->id)) {
        if (member->uid == child->parentId)
            first = json.member(*member);
        else
            others.append(json.member(*member));
    }
    first.insert(QStringLiteral("relationship"), others);
    return SandboxRoutes::ok(first);
}

// A relative of a child the caller is the first parent of (never the caller), or the refusal.
DemoSchool::Member* managedRelative(const SandboxRequest& request, DemoSchool& school,
                                    const DemoSchool::User& caller, int* refusal) {
    // refusal is written only when nullptr is returned. A missing member gives 1001; a missing
    // child, a caller who is not the first parent, or the caller's own membership gives 1007.
    DemoSchool::Member* member = school.member(request.text(QStringLiteral("id")));
    const DemoSchool::Child* child = member ? school.child(member->childId) : nullptr;
    if (!member)
        *refusal = 1001;
    else if (!child || !isFirstParent(*child, caller) || member->uid == caller.uid)
        *refusal = 1007;
    else
        return member;
    return nullptr;
}

// Approval (1) or refusal (0) of a relative by the child's first parent; a refusal takes the
// relative out of the family, as a removal does.
HttpReply manageRelative(const SandboxRequest& request, DemoSchool& school,
                         DemoSchool::User& caller, bool removal) {
    int refusal = 0;
    DemoSchool::Member* member = managedRelative(request, school, caller, &refusal);
    if (!member)
        return SandboxRoutes::refuse(refusal);
    // Only auditStatus 1 on the approve route sets approved. Any other value, and every removal,
    // goes through leaveFamily, which also moves that relative's current child if it was this one.
    if (!removal && request.integer(QStringLiteral("auditStatus")) == 1)
        member->approved = true;
    else
        leaveFamily(school, member->id);
    return SandboxRoutes::ok();
}

HttpReply parentsOfChild(const SandboxRequest& request, DemoSchool& school) {
    const DemoSchool::Child* child = school.child(request.text(QStringLiteral("childId")));
    if (!child)
        return SandboxRoutes::refuse(1011);
    const DemoJson json(school, request.base());
    QJsonArray list;
    for (const DemoSchool::Member* member : school.familyOf(child->id)) {
        const DemoSchool::User* user = school.user(member->uid);
        // Pending members and members whose user no longer exists are skipped, so only approved
        // relatives with an account are listed, together with their contact data.
        if (!member->approved || !user)
            continue;
        list.append(QJsonObject{{"uid", user->uid},
                                {"relation", member->relation},
                                {"name", user->name},
                                {"headIcon", json.picture(user->headIcon)},
                                {"mobile", user->mobile},
                                {"address", user->address}});
    }
    return SandboxRoutes::ok(list);
}

const DemoSchool::Room* classByCode(const DemoSchool& school, const QString& typed) {
    // The typed code is trimmed and upper-cased before the comparison, so " ab12 " finds a class
    // whose parentCode is "AB12". The first matching class wins, and nullptr means no match.
    const QString code = typed.trimmed().toUpper();
    for (const DemoSchool::Room& room : school.classes) {
        if (room.parentCode == code)
            return &room;
    }
    return nullptr;
}

const DemoSchool::Child* childByCode(const DemoSchool& school, const QString& typed) {
    // Family codes are matched in the same trimmed, upper-cased way, so "yg200042" typed in lower
    // case finds the child whose code is "YG200042".
    const QString code = typed.trimmed().toUpper();
    for (const DemoSchool::Child& child : school.children) {
        if (child.familyCode == code)
            return &child;
    }
    return nullptr;
}

HttpReply classTeacher(const SandboxRequest& request, DemoSchool& school) {
    const DemoSchool::Room* room = classByCode(school, request.text(QStringLiteral("inviteCode")));
    if (!room)
        return SandboxRoutes::refuse(1001, QStringLiteral("邀请码错误"));
    if (room->graduated)
        return SandboxRoutes::refuse(1016);
    const DemoSchool::Garden* garden = school.garden(room->schoolId);
    QString teacher;
    // The name is that of the first approved teacher of the class, in teachersOf order. It stays
    // empty when no teacher is approved, just as schoolName stays empty when the garden is
    // missing.
    for (const DemoSchool::User* t : school.teachersOf(room->id)) {
        if (t->auditStatus == QLatin1String("1")) {
            teacher = t->name;
            break;
        }
    }
    return SandboxRoutes::ok(QJsonObject{{"schoolId", room->schoolId},
                                         {"classId", room->id},
                                         {"schoolName", garden ? garden->name : QString()},
                                         {"className", room->name},
                                         {"name", teacher}});
}

// A parent's way into a class: with a child (re-linking it) or without (a new child follows).
HttpReply joinClass(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller,
                    bool withChild) {
    const DemoSchool::Room* room = school.room(request.text(QStringLiteral("classId")));
    // The class must exist and belong to the schoolId sent with it; otherwise the call is refused
    // with 1012.
    if (!room || room->schoolId != request.text(QStringLiteral("schoolId")))
        return SandboxRoutes::refuse(1012);
    if (room->graduated)
        return SandboxRoutes::refuse(1016);
    // Without a child, only the caller's school and class change and nowChildId is left alone.
    // createChild then places the new child in this class.
    if (!withChild) {
        caller.schoolId = room->schoolId;
        caller.classId = room->id;
        return SandboxRoutes::ok();
    }
    DemoSchool::Child* child = school.child(request.text(QStringLiteral("childId")));
    if (!child)
        return SandboxRoutes::refuse(1011);
    if (!isFirstParent(*child, caller))
        return SandboxRoutes::refuse(1007);
    // A rebound child goes back to status "0" and waits for the new class's staff, as a newly
    // created child does.
    child->classId = room->id;
    child->status = QStringLiteral("0");
    // The caller's classId and schoolId are refreshed only when the moved child is the caller's
    // current one.
    if (caller.nowChildId == child->id)
        makeCurrent(school, caller, *child);
    return SandboxRoutes::ok();
}

HttpReply confirmRelation(const SandboxRequest& request, DemoSchool& school,
                          DemoSchool::User& caller) {
    const DemoSchool::Child* child =
        childByCode(school, request.text(QStringLiteral("inviteCode")));
    // When the request also names a childId, it must be the child the code belongs to; a mismatch
    // gets the same refusal as an unknown code.
    if (!child || (request.has(QStringLiteral("childId")) &&
                   request.text(QStringLiteral("childId")) != child->id))
        return SandboxRoutes::refuse(1001, QStringLiteral("邀请码错误"));
    const QString relation = request.text(QStringLiteral("relationId"));
    if (school.relationTitle(relation).isEmpty())
        return SandboxRoutes::refuse(1001);
    // A user who already has any membership with the child, approved or pending, is refused with
    // 1020.
    if (school.membership(child->id, caller.uid))
        return SandboxRoutes::refuse(1020);
    // A child has one father and one mother.
    if (relation == QLatin1String("1") || relation == QLatin1String("2")) {
        // Pending members count too, so a second claim on relation "1" or "2" is refused with 1020
        // even before the first claim is approved.
        for (const DemoSchool::Member* member : school.familyOf(child->id)) {
            if (member->relation == relation)
                return SandboxRoutes::refuse(1020);
        }
    }
    // Relatives wait for the first parent's approval.
    school.members.append(
        {school.nextId(QStringLiteral("member")), child->id, caller.uid, relation, false});
    // The child becomes the caller's current one even though the membership is still pending, but
    // only if the caller had no current child.
    if (hasNoCurrentChild(caller))
        makeCurrent(school, caller, *child);
    return SandboxRoutes::ok();
}
} // namespace

// addForCaller handlers receive the caller's User to read or change; add handlers see only the
// request and the school. Paired routes share one handler and differ by a flag: decideChild,
// manageRelative and joinClass.
void FamilyEndpoints::install(SandboxRoutes& routes) {
    routes.addForCaller("GET", QStringLiteral("School/getUserChildList"), childList);
    routes.addForCaller("GET", QStringLiteral("parent/switchCurrentChild"), switchChild);
    routes.addForCaller(
        "GET", QStringLiteral("School/getChildInfo"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            const DemoSchool::Child* child = school.child(request.text(QStringLiteral("childId")));
            if (!child)
                return SandboxRoutes::refuse(1011);
            return SandboxRoutes::ok(
                DemoJson(school, request.base()).childInfo(*child, caller.uid));
        });
    // Reports the child's status as reviewState: "0" set by createChild and joinClass, and "1",
    // "3" or "4" set by decideChild.
    routes.add("GET", QStringLiteral("child/getChildReviewState"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   const DemoSchool::Child* child =
                       school.child(request.text(QStringLiteral("childId")));
                   if (!child)
                       return SandboxRoutes::refuse(1011);
                   return SandboxRoutes::ok(QJsonObject{{"reviewState", child->status}});
               });
    routes.addForCaller("POST", QStringLiteral("child/createChildInfo"), createChild);
    routes.addForCaller("POST", QStringLiteral("user/updateChildInfo"), updateChild);
    routes.addForCaller(
        "GET", QStringLiteral("child/updateChildReviewState"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            return decideChild(request, school, caller, false);
        });
    routes.addForCaller(
        "GET", QStringLiteral("School/deleteChild"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            return decideChild(request, school, caller, true);
        });
    routes.add("GET", QStringLiteral("parent/getFamilyMembers"), familyMembers);
    routes.addForCaller(
        "POST", QStringLiteral("parent/agreeFamilyMember"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            return manageRelative(request, school, caller, false);
        });
    routes.addForCaller(
        "POST", QStringLiteral("parent/deleteFamilyMember"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            return manageRelative(request, school, caller, true);
        });
    routes.add("GET", QStringLiteral("school/getParentsInfoList"), parentsOfChild);
    routes.add("GET", QStringLiteral("school/GetClassTeacher"), classTeacher);
    // Previews the child behind a family code without changing anything, whereas
    // ComfirmChildRelation adds a membership for the same code.
    routes.add("GET", QStringLiteral("parent/receiveParentInvite"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   const DemoSchool::Child* child =
                       childByCode(school, request.text(QStringLiteral("inviteCode")));
                   if (!child)
                       return SandboxRoutes::refuse(1001, QStringLiteral("邀请码错误"));
                   return SandboxRoutes::ok(QJsonObject{
                       {"childId", child->id},
                       {"headIcon", DemoJson(school, request.base()).picture(child->headIcon)},
                       {"childName", child->name},
                       {"aliasName", child->aliasName}});
               });
    routes.addForCaller(
        "POST", QStringLiteral("School/RebindClass"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            return joinClass(request, school, caller, true);
        });
    routes.addForCaller(
        "POST", QStringLiteral("parent/ReceiveInvite"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            return joinClass(request, school, caller, false);
        });
    routes.addForCaller("POST", QStringLiteral("parent/ComfirmChildRelation"), confirmRelation);
    // Lists the relation of every member, pending ones included, which is the same set
    // confirmRelation checks before letting a new "1" or "2" in.
    routes.add("GET", QStringLiteral("Parent/getRelation"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   const DemoSchool::Child* child =
                       school.child(request.text(QStringLiteral("childId")));
                   if (!child)
                       return SandboxRoutes::refuse(1011);
                   QJsonArray relations;
                   for (const DemoSchool::Member* member : school.familyOf(child->id))
                       relations.append(QJsonObject{{"relation", member->relation}});
                   return SandboxRoutes::ok(relations);
               });
}
