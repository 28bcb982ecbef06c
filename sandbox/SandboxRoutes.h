#pragma once

#include "DemoSchool.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>
#include <functional>

class SandboxRequest;
struct HttpReply;
struct HttpRequest;

// The sandbox's endpoints: "METHOD path" → the function that answers it from the demo school.
// Each area of endpoints installs its own (AccountEndpoints, SchoolEndpoints, …); a path that
// nobody installed answers an error envelope.
class SandboxRoutes {
public:
    using Handler = std::function<HttpReply(const SandboxRequest&, DemoSchool&)>;
    using CallerHandler =
        std::function<HttpReply(const SandboxRequest&, DemoSchool&, DemoSchool::User&)>;

    // The code of the envelope that answers an endpoint the sandbox does not know.
    static constexpr int UnknownEndpoint = 9404;
    // The sandbox's own switch, no endpoint of the app: GET with a "mobile" ends that user's
    // session as a login on another phone does. Every request of the user but a login is then
    // answered 1002, until a login of the user succeeds.
    static constexpr QLatin1StringView EndSession{"sandbox/endSession"};

    // Every endpoint of every area.
    static SandboxRoutes all();

    void add(const QByteArray& method, const QString& path, Handler handler);
    // For endpoints that act for the caller: a "uid" of nobody answers 1004 "用户不存在".
    void addForCaller(const QByteArray& method, const QString& path, CallerHandler handler);

    bool contains(const QByteArray& method, const QString& path) const;
    // "METHOD path" of every endpoint, sorted.
    QStringList endpoints() const;

    HttpReply answer(const HttpRequest& request, const QString& endpoint, const QString& base,
                     DemoSchool& school) const;

    // A success envelope, with "data" when given.
    static HttpReply ok(const QJsonValue& data = QJsonValue(QJsonValue::Undefined));
    // A failure envelope; the message defaults to the server's text of the code.
    static HttpReply refuse(int code, const QString& message = QString());
    // The text the server sends with a failure code the sandbox answers; empty for another.
    // Kept here rather than borrowed from the app, whose own table is what the answers check.
    static QString serverMessage(int code);
    // One page of a list: pages count from `firstPage`; a page before the first, a size below
    // 1 or a page past the end is empty.
    static QJsonArray page(const QJsonArray& all, qint64 page, qint64 pageCount, int firstPage);

private:
    static QString key(const QByteArray& method, const QString& path);
    QHash<QString, Handler> m_handlers;
};
