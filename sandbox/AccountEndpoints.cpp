/*
 * Registers the sandbox's account routes on a SandboxRoutes table. Each handler reads fields from
 * a SandboxRequest and reads or changes the in-memory DemoSchool it is given. Handlers registered
 * with add get only the request and the school. Those registered with addForCaller also get the
 * calling user and change that user record in place. Every handler answers through
 * SandboxRoutes::ok, with or without a JSON payload, or through SandboxRoutes::refuse with a
 * numeric code. Registration, password reset and mobile change all require the fixed SmsCode,
 * which user/randomCode hands back in its reply.
 */
#include "AccountEndpoints.h"

#include "DemoJson.h"
#include "HttpMessage.h"
#include "SandboxRequest.h"
#include "SandboxRoutes.h"
#include "SandboxServer.h"

namespace {
// No SMS leaves the sandbox: every code it "sends" is this one, five digits as the app expects.
const QString SmsCode = QStringLiteral("12345");

// Accepts exactly 11 characters, the first being '1' and all of them digits, so "10000000000"
// passes while a 10-character text or one starting with '2' fails. Registration and mobile change
// use it; login and reset only look up an existing user.
bool isMobile(const QString& text) {
    if (text.size() != 11 || !text.startsWith(QLatin1Char('1')))
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// The user is found by mobile first, so an unknown number gives 1004 before the password is looked
// at. The sent password is lowercased and compared with passwordHash, which registration and reset
// also store lowercased, so the same 32 characters sent in either case match. On success the token
// is added to the user JSON, since DemoJson::user leaves it out.
HttpReply login(const SandboxRequest& request, DemoSchool& school) {
    const DemoSchool::User* user = school.userByMobile(request.text(QStringLiteral("mobile")));
    if (!user)
        return SandboxRoutes::refuse(1004);
    if (request.text(QStringLiteral("password")).toLower() != user->passwordHash)
        return SandboxRoutes::refuse(1001, QStringLiteral("账号或密码错误"));
    QJsonObject json = DemoJson(school, request.base()).user(*user);
    json.insert(QStringLiteral("token"), user->token);
    return SandboxRoutes::ok(json);
}

// Checks run in a fixed order. A bad field format gives 1001: the mobile shape, a password of
// exactly 32 characters, and an identity of "0", "1" or "2". An existing mobile gives 1005 and a
// wrong SMS code gives 1006. Only after all three is a user appended.
HttpReply registerUser(const SandboxRequest& request, DemoSchool& school) {
    const QString mobile = request.text(QStringLiteral("mobile"));
    const QString identity = request.text(QStringLiteral("identity"));
    const QString password = request.text(QStringLiteral("password"));
    if (!isMobile(mobile) || password.size() != 32 ||
        (identity != QLatin1String("0") && identity != QLatin1String("1") &&
         identity != QLatin1String("2")))
        return SandboxRoutes::refuse(1001);
    if (school.userByMobile(mobile))
        return SandboxRoutes::refuse(1005);
    if (request.text(QStringLiteral("code")) != SmsCode)
        return SandboxRoutes::refuse(1006);
    DemoSchool::User user;
    // The uid from nextId drives both the token and the avatar name: a uid of "7" gives the token
    // "sandbox-token-7" and the headIcon "person-7.png", which DemoJson::picture later expands
    // under pictures/.
    user.uid = school.nextId(QStringLiteral("user"));
    user.mobile = mobile;
    // telephone starts equal to mobile, which is what lets changeMobile move both together later.
    user.telephone = mobile;
    user.passwordHash = password.toLower();
    user.token = QStringLiteral("sandbox-token-") + user.uid;
    user.identity = identity;
    user.headIcon = QStringLiteral("person-%1.png").arg(user.uid);
    school.users.append(user);
    return SandboxRoutes::ok(QJsonObject{{"uid", user.uid}});
}

// Only an empty mobile is refused; any other text, even a malformed number, just reports isset 0
// or 1.
HttpReply detectMobile(const SandboxRequest& request, DemoSchool& school) {
    const QString mobile = request.text(QStringLiteral("mobile"));
    if (mobile.isEmpty())
        return SandboxRoutes::refuse(1001);
    return SandboxRoutes::ok(QJsonObject{{"isset", school.userByMobile(mobile) ? 1 : 0}});
}

// Unlike registration, the mobile is not shape-checked, only looked up, and the code is checked
// before the password length.
HttpReply resetPassword(const SandboxRequest& request, DemoSchool& school) {
    DemoSchool::User* user = school.userByMobile(request.text(QStringLiteral("mobile")));
    if (!user)
        return SandboxRoutes::refuse(1004);
    if (request.text(QStringLiteral("code")) != SmsCode)
        return SandboxRoutes::refuse(1006);
    const QString password = request.text(QStringLiteral("password"));
    if (password.size() != 32)
        return SandboxRoutes::refuse(1001);
    user->passwordHash = password.toLower();
    return SandboxRoutes::ok();
}

// The new number is shape-checked and its code verified before ownership is looked at. A number
// the caller already holds passes the ownership test, so resending one's own mobile succeeds
// without any change.
HttpReply changeMobile(const SandboxRequest& request, DemoSchool& school,
                       DemoSchool::User& caller) {
    const QString mobile = request.text(QStringLiteral("mobile"));
    if (!isMobile(mobile))
        return SandboxRoutes::refuse(1001);
    if (request.text(QStringLiteral("code")) != SmsCode)
        return SandboxRoutes::refuse(1006);
    const DemoSchool::User* owner = school.userByMobile(mobile);
    if (owner && owner->uid != caller.uid)
        return SandboxRoutes::refuse(1005);
    // The contact telephone follows the mobile only while the two were equal. A user with both set
    // to A who changes to B ends with both B, whereas a user whose telephone had been edited to C
    // keeps C.
    if (caller.telephone == caller.mobile)
        caller.telephone = mobile;
    caller.mobile = mobile;
    return SandboxRoutes::ok();
}

// The same three identity values as registration are allowed, but a bad one gives 1007 here rather
// than 1001.
HttpReply switchIdentity(const SandboxRequest& request, DemoSchool&, DemoSchool::User& caller) {
    const QString identity = request.text(QStringLiteral("identity"));
    if (identity != QLatin1String("0") && identity != QLatin1String("1") &&
        identity != QLatin1String("2"))
        return SandboxRoutes::refuse(1007);
    caller.identity = identity;
    return SandboxRoutes::ok();
}

HttpReply createUserInfo(const SandboxRequest& request, DemoSchool&, DemoSchool::User& caller) {
    // Each request key maps to a QString member of User through a pointer to member, so one loop
    // handles every field. Keys absent from the request leave their member as it was, which makes
    // this a partial update.
    const QList<std::pair<QString, QString DemoSchool::User::*>> fields = {
        {QStringLiteral("userName"), &DemoSchool::User::name},
        {QStringLiteral("headIcon"), &DemoSchool::User::headIcon},
        {QStringLiteral("cityId"), &DemoSchool::User::cityId},
        {QStringLiteral("provinceId"), &DemoSchool::User::provinceId},
        {QStringLiteral("address"), &DemoSchool::User::address},
        {QStringLiteral("gender"), &DemoSchool::User::gender},
        {QStringLiteral("telephone"), &DemoSchool::User::telephone},
        {QStringLiteral("schoolId"), &DemoSchool::User::schoolId},
        {QStringLiteral("classId"), &DemoSchool::User::classId},
        {QStringLiteral("jobId"), &DemoSchool::User::jobId},
    };
    for (const auto& [key, member] : fields) {
        if (const std::optional<QString> value = request.field(key))
            caller.*member = *value;
    }
    return SandboxRoutes::ok();
}

// Needs identity "0" and a school found by the caller's schoolId; isOpen is read as an integer and
// any non-zero value opens the school.
HttpReply openState(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    DemoSchool::Garden* garden = school.garden(caller.schoolId);
    if (caller.identity != QLatin1String("0") || !garden)
        return SandboxRoutes::refuse(1010);
    garden->isOpen = request.integer(QStringLiteral("isOpen")) != 0;
    return SandboxRoutes::ok();
}
} // namespace

void AccountEndpoints::install(SandboxRoutes& routes) {
    routes.add("POST", QStringLiteral("user/login"), login);
    routes.addForCaller(
        "GET", QStringLiteral("user/getUserInfo"),
        [](const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
            return SandboxRoutes::ok(DemoJson(school, request.base()).user(caller));
        });
    // Accepted and ignored: nothing in the school changes.
    routes.add("POST", QStringLiteral("User/updateRegistrationId"),
               [](const SandboxRequest&, DemoSchool&) { return SandboxRoutes::ok(); });
    // Each relationKinds entry is a pair whose first value becomes id and whose second becomes
    // title.
    routes.add("GET", QStringLiteral("comment/getParenthoodList"),
               [](const SandboxRequest&, DemoSchool& school) {
                   QJsonArray kinds;
                   for (const auto& kind : school.relationKinds)
                       kinds.append(QJsonObject{{"id", kind.first}, {"title", kind.second}});
                   return SandboxRoutes::ok(kinds);
               });
    routes.add(
        "GET", QStringLiteral("Qiniu/getUploadToken"), [](const SandboxRequest&, DemoSchool&) {
            return SandboxRoutes::ok(QJsonObject{{"uploadToken", SandboxServer::UploadToken}});
        });
    routes.add("POST", QStringLiteral("user/reg"), registerUser);
    // Hands the fixed code back in the reply for any non-empty mobile, instead of sending it
    // anywhere.
    routes.add("GET", QStringLiteral("user/randomCode"),
               [](const SandboxRequest& request, DemoSchool&) {
                   if (request.text(QStringLiteral("mobile")).isEmpty())
                       return SandboxRoutes::refuse(1001);
                   return SandboxRoutes::ok(QJsonObject{{"code", SmsCode}});
               });
    // The same handler answers both GET and POST on this path.
    routes.add("GET", QStringLiteral("School/DetectionMobile"), detectMobile);
    routes.add("POST", QStringLiteral("School/DetectionMobile"), detectMobile);
    routes.add("POST", QStringLiteral("user/resetPassword"), resetPassword);
    routes.addForCaller("GET", QStringLiteral("user/changeMobile"), changeMobile);
    routes.addForCaller("GET", QStringLiteral("user/switchIdentity"), switchIdentity);
    routes.addForCaller("POST", QStringLiteral("user/createUserInfo"), createUserInfo);
    routes.addForCaller("GET", QStringLiteral("school/UpdateUserInfoIsOpenState"), openState);
    // Feedback is only appended to school.feedback; empty content is refused with 1001.
    routes.add("POST", QStringLiteral("message/feedBack"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   const QString content = request.text(QStringLiteral("content"));
                   if (content.isEmpty())
                       return SandboxRoutes::refuse(1001);
                   school.feedback.append(content);
                   return SandboxRoutes::ok();
               });
}
