/*
 * Serves broadcasts and each user's push settings. sendMessage prepends a Broadcast to
 * school.broadcasts. reaches decides which broadcasts a user sees; both the list route and the
 * read-marking route use it, so a user marks read only what they would be shown. Read state is the
 * readBy set of uids on each broadcast. Push settings live in school.pushConfig, keyed by uid and
 * then by type 1 to 8, and a type that was never set is reported as open.
 */
#include "MessageEndpoints.h"

#include "DemoJson.h"
#include "HttpMessage.h"
#include "SandboxRequest.h"
#include "SandboxRoutes.h"

namespace {
// System notices reach everyone; the director's reach the school (or its teachers only); a
// teacher's reach the class: its teachers, its families and the director.
bool reaches(const DemoSchool& school, const DemoSchool::Broadcast& b,
             const DemoSchool::User& user) {
    // Kind 0 is decided before the user is looked at.
    if (b.kind == 0)
        return true;
    const bool parent = user.identity == QLatin1String("2");
    QSet<QString> schools;
    QSet<QString> classes;
    // A parent's schools and classes come from their children, so a parent with children in two
    // schools sees the notices of both.
    if (parent) {
        for (const DemoSchool::Child* child : school.childrenOfUser(user.uid)) {
            classes.insert(child->classId);
            schools.insert(school.schoolOfClass(child->classId));
        }
    } else {
        schools.insert(user.schoolId);
        classes.insert(user.classId);
    }
    if (!schools.contains(b.schoolId))
        return false;
    // A director's broadcast with audience "2" is hidden from parents and shown to everyone else
    // in the school.
    if (b.kind == 1)
        return b.audience != QLatin1String("2") || !parent;
    // A class broadcast reaches the director of its school and anyone whose class set holds its
    // class.
    return user.identity == QLatin1String("0") || classes.contains(b.classId);
}

HttpReply messageList(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    const DemoJson json(school, request.base());
    QJsonArray list;
    for (const DemoSchool::Broadcast& b : std::as_const(school.broadcasts)) {
        if (reaches(school, b, caller))
            list.append(json.broadcast(b, caller.uid));
    }
    // This list takes its page from "index" rather than "page", counting from 0.
    return SandboxRoutes::ok(SandboxRoutes::page(list, request.integer(QStringLiteral("index")),
                                                 request.integer(QStringLiteral("pageCount")), 0));
}

HttpReply sendMessage(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    const QString content = request.text(QStringLiteral("content"));
    if (content.isEmpty())
        return SandboxRoutes::refuse(1001);
    DemoSchool::Broadcast b;
    // A director (identity "0") sends to the school; the audience is "2" only when type is exactly
    // "2", otherwise "1".
    if (caller.identity == QLatin1String("0")) {
        if (!school.garden(caller.schoolId))
            return SandboxRoutes::refuse(1010);
        b.kind = 1;
        b.audience = request.text(QStringLiteral("type")) == QLatin1String("2")
                         ? QStringLiteral("2")
                         : QStringLiteral("1");
        b.title = QStringLiteral("园长通知");
    } else if (caller.identity == QLatin1String("1")) {
        // A teacher needs an existing class and an auditStatus of "1" to send to that class.
        const DemoSchool::Room* room = school.room(caller.classId);
        if (!room)
            return SandboxRoutes::refuse(1019);
        if (caller.auditStatus != QLatin1String("1"))
            return SandboxRoutes::refuse(1014);
        b.kind = 2;
        b.classId = room->id;
        b.title = QStringLiteral("班级通知");
    } else {
        // Parents and any other identity may not send.
        return SandboxRoutes::refuse(1007);
    }
    b.id = school.nextId(QStringLiteral("broadcast"));
    b.senderUid = caller.uid;
    // The school always comes from the sender, for class broadcasts too, so reaches can match it.
    b.schoolId = caller.schoolId;
    b.content = content;
    b.createdAt = school.nowSeconds();
    // The sender's own broadcast starts as read for them.
    b.readBy.insert(caller.uid);
    school.broadcasts.prepend(b);
    return SandboxRoutes::ok();
}
} // namespace

void MessageEndpoints::install(SandboxRoutes& routes) {
    routes.addForCaller("GET", QStringLiteral("common/GetPushMessageList"), messageList);
    // Marks every broadcast the caller can see as read; the request's parameters are not used.
    routes.addForCaller("POST", QStringLiteral("common/ReadPushMessage"),
                        [](const SandboxRequest&, DemoSchool& school, DemoSchool::User& caller) {
                            for (DemoSchool::Broadcast& b : school.broadcasts) {
                                if (reaches(school, b, caller))
                                    b.readBy.insert(caller.uid);
                            }
                            return SandboxRoutes::ok();
                        });
    routes.addForCaller("POST", QStringLiteral("common/SendPushMessage"), sendMessage);
    routes.addForCaller("POST", QStringLiteral("user/getPushConfig"),
                        [](const SandboxRequest&, DemoSchool& school, DemoSchool::User& caller) {
                            // QMap::value returns an empty map for a new user without adding an
                            // entry for them.
                            const QMap<int, bool> own = school.pushConfig.value(caller.uid);
                            QJsonArray config;
                            // The reply always has eight entries, with the type as text and isOpen
                            // as 1 or 0.
                            for (int type = 1; type <= 8; ++type)
                                config.append(
                                    QJsonObject{{"type", QString::number(type)},
                                                {"isOpen", own.value(type, true) ? 1 : 0}});
                            return SandboxRoutes::ok(config);
                        });
    routes.addForCaller(
        "POST", QStringLiteral("user/pushConfig"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            const qint64 type = request.integer(QStringLiteral("type"));
            if (type < 1 || type > 8)
                return SandboxRoutes::refuse(1001);
            // operator[] creates the user's map and the type's entry when missing; any nonzero
            // isOpen counts as open.
            school.pushConfig[caller.uid][int(type)] =
                request.integer(QStringLiteral("isOpen")) != 0;
            return SandboxRoutes::ok();
        });
}
