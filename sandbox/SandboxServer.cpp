#include "SandboxServer.h"

#include "support/FixtureServer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>

struct SandboxData {
    QByteArray passwordHash; // lower-case hex MD5, what the app sends for the shared password
    QHash<QString, QJsonObject> usersByMobile;
    QHash<QString, QJsonObject> usersByUid;
    QHash<QString, QByteArray> replies;  // "<METHOD>_<endpoint with '_'>" → body
    QHash<QString, QByteArray> pictures; // "<name>.png" → PNG bytes
};

namespace {

constexpr int PictureSide = 120;
const QString BasePlaceholder = QStringLiteral("{{base}}");

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

bool readText(const QString& path, const QString& base, QByteArray* text, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    *text = QString::fromUtf8(file.readAll()).replace(BasePlaceholder, base).toUtf8();
    return true;
}

bool parseObject(const QString& path, const QByteArray& text, QJsonObject* object, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (!document.isObject())
        return fail(
            error,
            QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString()));
    *object = document.object();
    return true;
}

bool loadAccounts(const QDir& dir, const QString& base, SandboxData* data, QString* error) {
    const QString path = dir.filePath(QStringLiteral("accounts.json"));
    QByteArray text;
    QJsonObject root;
    if (!readText(path, base, &text, error) || !parseObject(path, text, &root, error))
        return false;
    const QString password = root.value(QStringLiteral("password")).toString();
    if (password.isEmpty())
        return fail(error, QStringLiteral("%1 has no \"password\"").arg(path));
    data->passwordHash =
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex();
    for (const QJsonValue& entry : root.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject user = entry.toObject();
        const QString mobile = user.value(QStringLiteral("mobile")).toString();
        const QString uid = user.value(QStringLiteral("uid")).toString();
        // The app reads these as texts and refuses a login without a token.
        if (mobile.isEmpty() || uid.isEmpty() ||
            user.value(QStringLiteral("token")).toString().isEmpty() ||
            !user.value(QStringLiteral("identity")).isString())
            return fail(error, QStringLiteral("%1: every account needs the texts \"uid\", "
                                              "\"mobile\", \"identity\" and \"token\"")
                                   .arg(path));
        if (data->usersByMobile.contains(mobile) || data->usersByUid.contains(uid))
            return fail(error, QStringLiteral("%1: %2 / %3 appears twice").arg(path, mobile, uid));
        data->usersByMobile.insert(mobile, user);
        data->usersByUid.insert(uid, user);
    }
    if (data->usersByMobile.isEmpty())
        return fail(error, QStringLiteral("%1 lists no accounts").arg(path));
    return true;
}

bool loadReplies(const QDir& dir, const QString& base, SandboxData* data, QString* error) {
    const QDir replies(dir.filePath(QStringLiteral("replies")));
    for (const QString& name : replies.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QString path = replies.filePath(name);
        QByteArray text;
        QJsonObject object;
        if (!readText(path, base, &text, error) || !parseObject(path, text, &object, error))
            return false;
        data->replies.insert(name.chopped(5), QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    return true;
}

bool loadPictures(const QDir& dir, SandboxData* data, QString* error) {
    const QDir pictures(dir.filePath(QStringLiteral("pictures")));
    for (const QString& name : pictures.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        const QString path = pictures.filePath(name);
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return fail(error, QStringLiteral("%1 is not a usable SVG picture").arg(path));
        QImage image(PictureSide, PictureSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            renderer.render(&painter);
        }
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        data->pictures.insert(name.chopped(4) + QStringLiteral(".png"), png.data());
    }
    return true;
}

FixtureReply envelope(int stateCode, const QJsonValue& payload = QJsonValue(QJsonValue::Undefined),
                      const std::optional<QString>& errorMsg = std::nullopt) {
    return FixtureServer::envelope(stateCode, payload, errorMsg);
}

// The server's codes: 1004 for a number nobody registered, 1001 (which the login screen shows as
// a wrong account or password) for a password that does not match.
FixtureReply login(const SandboxData& data, const QMap<QString, QString>& form) {
    const auto user = data.usersByMobile.constFind(form.value(QStringLiteral("mobile")));
    if (user == data.usersByMobile.constEnd())
        return envelope(1004, QJsonValue(QJsonValue::Undefined), QStringLiteral("用户不存在"));
    if (form.value(QStringLiteral("password")).toLatin1().toLower() != data.passwordHash)
        return envelope(1001, QJsonValue(QJsonValue::Undefined), QStringLiteral("账号或密码错误"));
    return envelope(0, *user);
}

FixtureReply userInfo(const SandboxData& data, const QMap<QString, QString>& query) {
    const auto user = data.usersByUid.constFind(query.value(QStringLiteral("uid")));
    if (user == data.usersByUid.constEnd())
        return envelope(1004, QJsonValue(QJsonValue::Undefined), QStringLiteral("用户不存在"));
    QJsonObject object = *user;
    object.remove(QStringLiteral("token")); // a token is handed out by the login only
    return envelope(0, object);
}

std::optional<FixtureReply> answer(const SandboxData& data, const RecordedRequest& request) {
    static const QString Pictures = QStringLiteral("/pictures/");
    static const QString Api = QStringLiteral("/api/");
    if (request.method == "GET" && request.path.startsWith(Pictures)) {
        const auto picture = data.pictures.constFind(request.path.mid(Pictures.size()));
        if (picture == data.pictures.constEnd())
            return std::nullopt;
        FixtureReply reply;
        reply.contentType = "image/png";
        reply.body = *picture;
        return reply;
    }
    if (!request.path.startsWith(Api))
        return std::nullopt;
    const QString endpoint = request.path.mid(Api.size());
    const bool post = request.method == "POST";
    const QMap<QString, QString>& fields = post ? request.form : request.query;
    if (post && endpoint == QLatin1String("user/login"))
        return login(data, fields);
    if (!post && endpoint == QLatin1String("user/getUserInfo"))
        return userInfo(data, fields);
    if (!post && endpoint == QLatin1String("School/DetectionMobile")) {
        // Registered means one of the demo numbers, so both registration and reset can be tried.
        const bool known = data.usersByMobile.contains(fields.value(QStringLiteral("mobile")));
        return envelope(0, QJsonObject{{QStringLiteral("isset"), known ? 1 : 0}});
    }
    const QString key = QString::fromLatin1(request.method) + QLatin1Char('_') +
                        QString(endpoint).replace(QLatin1Char('/'), QLatin1Char('_'));
    const auto body = data.replies.constFind(key);
    if (body == data.replies.constEnd())
        return std::nullopt;
    return FixtureServer::json(*body);
}

} // namespace

SandboxServer::SandboxServer() = default;

SandboxServer::~SandboxServer() = default;

bool SandboxServer::start(const QString& dataDir, QString* error) {
    auto server = std::make_unique<FixtureServer>();
    auto data = std::make_shared<SandboxData>();
    const QDir dir(dataDir);
    if (!loadAccounts(dir, server->baseUrl(), data.get(), error) ||
        !loadReplies(dir, server->baseUrl(), data.get(), error) ||
        !loadPictures(dir, data.get(), error))
        return false;
    std::shared_ptr<const SandboxData> shared = data;
    server->setResponder(
        [shared](const RecordedRequest& request) { return answer(*shared, request); });
    m_server = std::move(server);
    return true;
}

quint16 SandboxServer::port() const {
    return m_server ? m_server->port() : 0;
}

QString SandboxServer::baseUrl() const {
    return m_server ? m_server->baseUrl() : QString();
}

QString SandboxServer::defaultDataDir() {
    return QStringLiteral(SPW_SOURCE_DIR "/sandbox");
}
