/*
 * Builds the table from "METHOD path" to handler that each endpoint area fills through its
 * install, and answers requests through it. answer first serves the sandbox's own end-session
 * switch. It then refuses with 1002 every request except a login from a user whose session was
 * ended, and then looks the handler up; a key nobody installed yields UnknownEndpoint with method
 * and path in the message. A successful user/login clears the ended-session flag again. ok and
 * refuse wrap results in envelopes, and page cuts one page out of a list.
 */
#include "SandboxRoutes.h"

#include "AccountEndpoints.h"
#include "ClassEndpoints.h"
#include "FamilyEndpoints.h"
#include "HttpMessage.h"
#include "LeaveEndpoints.h"
#include "MessageEndpoints.h"
#include "RecordEndpoints.h"
#include "ReviewEndpoints.h"
#include "SandboxRequest.h"
#include "SchoolEndpoints.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

SandboxRoutes SandboxRoutes::all() {
    SandboxRoutes routes;
    AccountEndpoints::install(routes);
    SchoolEndpoints::install(routes);
    ClassEndpoints::install(routes);
    LeaveEndpoints::install(routes);
    ReviewEndpoints::install(routes);
    RecordEndpoints::install(routes);
    FamilyEndpoints::install(routes);
    MessageEndpoints::install(routes);
    return routes;
}

QString SandboxRoutes::key(const QByteArray& method, const QString& path) {
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

void SandboxRoutes::add(const QByteArray& method, const QString& path, Handler handler) {
    // insert replaces any handler already stored under the same key, so the area installed last in
    // all() wins for a duplicate.
    m_handlers.insert(key(method, path), std::move(handler));
}

void SandboxRoutes::addForCaller(const QByteArray& method, const QString& path,
                                 CallerHandler handler) {
    add(method, path,
        [handler = std::move(handler)](const SandboxRequest& request, DemoSchool& school) {
            // The caller is looked up again on every request, so the handler gets the user record
            // the school currently holds and its changes to it stay in the school.
            DemoSchool::User* caller = school.user(request.uid());
            if (!caller)
                return refuse(1004);
            return handler(request, school, *caller);
        });
}

bool SandboxRoutes::contains(const QByteArray& method, const QString& path) const {
    return m_handlers.contains(key(method, path));
}

QStringList SandboxRoutes::endpoints() const {
    QStringList all = m_handlers.keys();
    std::sort(all.begin(), all.end());
    return all;
}

HttpReply SandboxRoutes::answer(const HttpRequest& request, const QString& endpoint,
                                const QString& base, DemoSchool& school) const {
    const SandboxRequest fields(request, endpoint, base);
    const bool login = endpoint == QLatin1String("user/login");
    // The switch is handled before the ended-session check, so ending a session that is already
    // ended still answers ok.
    if (request.method == "GET" && endpoint == EndSession) {
        DemoSchool::User* user = school.userByMobile(fields.text(QStringLiteral("mobile")));
        if (!user)
            return refuse(1004);
        user->signedInElsewhere = true;
        return ok();
    }
    // Login is exempt, otherwise a user whose session was ended could never sign in again.
    if (const DemoSchool::User* caller = school.user(fields.uid());
        caller && caller->signedInElsewhere && !login)
        return refuse(1002);
    const auto handler = m_handlers.constFind(key(request.method, endpoint));
    if (handler == m_handlers.constEnd())
        return refuse(UnknownEndpoint, QStringLiteral("沙盒不认识这个接口：%1 %2")
                                           .arg(QString::fromLatin1(request.method), endpoint));
    HttpReply reply = (*handler)(fields, school);
    // The flag is cleared only when the login envelope's stateCode reads 0. A body without a
    // readable stateCode gives -1 and leaves it set. The user is found by "mobile", not by "uid".
    if (login &&
        QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("stateCode")).toInt(-1) ==
            0) {
        if (DemoSchool::User* user = school.userByMobile(fields.text(QStringLiteral("mobile"))))
            user->signedInElsewhere = false;
    }
    return reply;
}

HttpReply SandboxRoutes::ok(const QJsonValue& data) {
    return HttpReply::envelope(0, data);
}

HttpReply SandboxRoutes::refuse(int code, const QString& message) {
    return HttpReply::envelope(code, QJsonValue(QJsonValue::Undefined),
                               message.isEmpty() ? serverMessage(code) : message);
}

QString SandboxRoutes::serverMessage(int code) {
    static const QHash<int, QString> texts{
        {1001, QStringLiteral(" 参数验证失败")},
        {1002, QStringLiteral("账号在另一处登录，请重新登录")},
        {1003, QStringLiteral("数据库操作失败")},
        {1004, QStringLiteral("用户不存在")},
        {1005, QStringLiteral("此用户已注册")},
        {1006, QStringLiteral("验证码错误")},
        {1007, QStringLiteral("身份错误")},
        {1008, QStringLiteral("请先关联一个班级")},
        {1009, QStringLiteral("已经有相同名称的记录存在了")},
        {1010, QStringLiteral("学校不存在")},
        {1011, QStringLiteral("孩子不存在")},
        {1012, QStringLiteral("班级不存在")},
        {1014, QStringLiteral("用户还没有通过审核")},
        {1015, QStringLiteral("当月已经评价过了")},
        {1016, QStringLiteral("班级已毕业，不允许认领")},
        {1018, QStringLiteral("您所在的班级已被删除，请重新关联")},
        {1019, QStringLiteral("你已经被班级删除")},
        {1020, QStringLiteral("关系已存在")},
        {1021, QStringLiteral("您已经请过假了")},
    };
    return texts.value(code);
}

QJsonArray SandboxRoutes::page(const QJsonArray& all, qint64 page, qint64 pageCount,
                               int firstPage) {
    QJsonArray part;
    // Example: with firstPage 1, page 3 and pageCount 10, from is 20 and items 20 to 29 are
    // returned, or fewer near the end of the list. Page 0 gives an empty array.
    if (page < firstPage || pageCount < 1)
        return part;
    const qint64 from = (page - firstPage) * pageCount;
    for (qint64 i = from; i < all.size() && i < from + pageCount; ++i)
        part.append(all.at(int(i)));
    return part;
}
