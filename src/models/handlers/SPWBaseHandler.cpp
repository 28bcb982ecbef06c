#include "models/handlers/SPWBaseHandler.h"

#include "common/SPWNotifications.h"
#include "common/SPWUtilities.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWGatewayReply.h"
#include "models/handlers/SPWStateCode.h"
#include "platform/foundation/AddressRule.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QThread>
#include <QUrlQuery>

namespace {
// Written under the session lock by the request that finds it; read under its own mutex, which
// nobody holds while waiting, so the main thread may read it too.
QBasicMutex addressMutex;
QString& knownApiAddress() {
    static QString value;
    return value;
}
QBasicMutex hookMutex;
std::function<void()>& repeatLoginHookSet() {
    static std::function<void()> value;
    return value;
}

void runOnMainThread(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

QString maskedUrl(const QUrl& url) {
    if (!url.hasQuery())
        return url.toString();
    QUrlQuery query(url);
    QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyEncoded);
    for (auto& item : items)
        if (SPWBaseHandler::secretKeys().contains(item.first))
            item.second = QStringLiteral("******");
    QUrl copy(url);
    QUrlQuery masked;
    masked.setQueryItems(items);
    copy.setQuery(masked.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return copy.toString();
}

QString knownAddress() {
    QMutexLocker lock(&addressMutex);
    return knownApiAddress();
}

void setKnownAddress(const QString& address) {
    QMutexLocker lock(&addressMutex);
    knownApiAddress() = address;
}

// The gateway lookups ended so far and how the last one ended, under addressMutex.
struct LookupOutcomes {
    quint64 ended = 0;
    OptionalError lastFailure;
};
LookupOutcomes& lookupOutcomes() {
    static LookupOutcomes value;
    return value;
}

quint64 lookupsEnded() {
    QMutexLocker lock(&addressMutex);
    return lookupOutcomes().ended;
}

void recordLookup(const OptionalError& failure) {
    QMutexLocker lock(&addressMutex);
    ++lookupOutcomes().ended;
    lookupOutcomes().lastFailure = failure;
}

// The failure of a lookup that ended after `seen` ended ones, if the last such lookup failed.
OptionalError lookupFailedSince(quint64 seen) {
    QMutexLocker lock(&addressMutex);
    if (lookupOutcomes().ended > seen)
        return lookupOutcomes().lastFailure;
    return std::nullopt;
}

// A reply or parameter set as a log line quotes it: secrets masked, at most a few kilobytes.
QString quoted(const QJsonValue& value) {
    return Log::bounded(Values::describe(Json::masked(value, SPWBaseHandler::secretKeys())));
}

// A reply as the console line shows it: without its nulls, secrets masked. Only the part of a
// large reply that the line keeps is written out.
QString quotedReply(const QJsonValue& reply) {
    if (reply.isArray() || reply.isObject())
        return Json::quotedForLog(reply, SPWBaseHandler::secretKeys(), Log::QuoteLimit);
    return quoted(reply);
}

QString quotedParams(const QVariantMap& params) {
    return quoted(QJsonValue::fromVariant(params));
}

// Parsed as the HTTP client parses what it sends.
QUrl asSent(const QString& address) {
    return QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
}

// The sent-address verdict of each path under the current API address. A request class has one
// fixed path, so the strict parses run once per path instead of once per request; the verdicts
// go when the address changes.
struct CheckedPaths {
    QString base;
    QHash<QString, bool> verdicts;
};
QBasicMutex checkedMutex;
CheckedPaths& checkedPaths() {
    static CheckedPaths checked;
    return checked;
}
constexpr qsizetype MaximumCheckedPaths = 256;

bool staysOnApiHost(const QString& base, const QString& path) {
    {
        QMutexLocker lock(&checkedMutex);
        const CheckedPaths& checked = checkedPaths();
        if (base == checked.base) {
            if (const auto it = checked.verdicts.constFind(path); it != checked.verdicts.constEnd())
                return *it;
        }
    }
    const bool stays = !SPWBaseHandler::sentAddress(base, path).isEmpty();
    QMutexLocker lock(&checkedMutex);
    CheckedPaths& checked = checkedPaths();
    if (base != checked.base || checked.verdicts.size() >= MaximumCheckedPaths) {
        checked.verdicts.clear();
        checked.base = base;
    }
    checked.verdicts.insert(path, stays);
    return stays;
}
} // namespace

SPWBaseHandler::~SPWBaseHandler() = default;

const QStringList& SPWBaseHandler::secretKeys() {
    static const QStringList keys{QStringLiteral("appkey"), QStringLiteral("password"),
                                  QStringLiteral("token"), QStringLiteral("code"),
                                  QStringLiteral("uploadToken")};
    return keys;
}

std::shared_ptr<HttpTask> SPWBaseHandler::task() const {
    QMutexLocker lock(&m_taskMutex);
    return m_task;
}

QString SPWBaseHandler::requestAddress() const {
    QMutexLocker lock(&m_taskMutex);
    return m_requestAddress;
}

QVariantMap SPWBaseHandler::finalParams() const {
    QMutexLocker lock(&m_taskMutex);
    return m_pParamDic;
}

void SPWBaseHandler::cancel() {
    Operation::cancel();
    if (auto t = task())
        t->cancel();
}

QString SPWBaseHandler::baseAPIURL() {
    return knownAddress();
}

void SPWBaseHandler::resetBaseAPIURL() {
    QMutexLocker lock(&SPWSession::sharedInstance()->lock());
    setKnownAddress(QString());
}

void SPWBaseHandler::setRepeatLoginHook(std::function<void()> hook) {
    QMutexLocker lock(&hookMutex);
    repeatLoginHookSet() = std::move(hook);
}

void SPWBaseHandler::setOpIsExecuting() {
    setExecuting();
}

void SPWBaseHandler::markExecutingFinish() {
    markFinished();
}

QVariant SPWBaseHandler::jsonResult(const QJsonValue& value) {
    if (value.isUndefined())
        return QVariant();
    return QVariant::fromValue(Json::removingNulls(value));
}

// ---- start ----

bool SPWBaseHandler::startElsewhere() {
    m_lookupsSeen = lookupsEnded();
    // Once the API address is known, starting only builds the request and hands it to the
    // client, which sends without waiting: that runs where transfers start (the main thread),
    // sparing the hops through a worker. The gateway lookup blocks, so it keeps a worker.
    if (isCancelled() || m_error)
        return false;
    const QString address = knownAddress();
    if (address.isEmpty())
        return false;
    auto self = std::static_pointer_cast<SPWBaseHandler>(shared_from_this());
    return SPWSession::sharedInstance()->sessionMgr()->runWhereTransfersStart([self, address] {
        if (self->begin())
            self->sendTo(address);
    });
}

// On a worker of the request queue.
void SPWBaseHandler::start() {
    if (!begin())
        return;
    QMutexLocker lock(&SPWSession::sharedInstance()->lock());
    const QString address = knownAddress();
    if (!address.isEmpty()) {
        sendTo(address);
    } else if (OptionalError failed = lookupFailedSince(m_lookupsSeen)) {
        // The lookup this request waited for failed: asking the gateway again at once would
        // only make the user wait as long once more.
        m_error = failed;
        finishOnMainThread(m_error);
    } else {
        getBaseAPIURL();
    }
}

bool SPWBaseHandler::begin() {
    {
        QMutexLocker lock(&m_taskMutex);
        m_pParamDic = QVariantMap();
    }
    if (isCancelled()) {
        markExecutingFinish();
        return false;
    }
    setOpIsExecuting();
    if (m_error) {
        // The setup refused its arguments: nothing reaches the network.
        finishOnMainThread(m_error);
        return false;
    }
    return true;
}

void SPWBaseHandler::finishOnMainThread(OptionalError error) {
    // Completions touch widgets, so even the paths that end on a worker call back on the main
    // thread; the place in the queue is given back only after the callback has run.
    auto self = std::static_pointer_cast<SPWBaseHandler>(shared_from_this());
    runOnMainThread([self, error] {
        if (!self->isCancelled())
            self->callCompletionHanlderWithResponse(QVariant(), error);
        self->markExecutingFinish();
    });
}

QUrl SPWBaseHandler::sentAddress(const QString& base, const QString& path) {
    const QUrl origin = asSent(base);
    const QUrl sent = asSent(base + path);
    if (!AddressRule::allows(origin) || !AddressRule::allows(sent))
        return QUrl();
    if (sent.scheme() != origin.scheme() || sent.host() != origin.host() ||
        sent.port() != origin.port() || sent.userInfo() != origin.userInfo())
        return QUrl();
    return sent;
}

bool SPWBaseHandler::isUsableAPIAddress(const QString& base) {
    // Any letter would do: a path only stays on the host when the base ends its authority.
    return !sentAddress(base, QStringLiteral("p")).isEmpty();
}

Error SPWBaseHandler::baseAPIURLWrong(const QString& description) {
    return Error(SERVER_ERROR_DOMAIN, 1015,
                 QStringLiteral("Base API URL wrong:%1").arg(description));
}

void SPWBaseHandler::getBaseAPIURL() {
    const QString gateway = DeploymentSettings::instance().gatewayAddress();
    const QUrl lookup(gateway + QStringLiteral("gate.php?version=3"));
    if (!AddressRule::allows(lookup)) {
        finishGetBaseAPI(QJsonValue(QJsonValue::Undefined),
                         Error(UrlLoading::Domain, UrlLoading::SecureConnectionRequired,
                               QStringLiteral("The gateway must be reached over https: %1")
                                   .arg(lookup.toString())));
        return;
    }
    const HttpClient::RawResult raw =
        SPWSession::sharedInstance()->sessionMgr()->getSynchronously(lookup);
    if (raw.error) {
        finishGetBaseAPI(QJsonValue(QJsonValue::Undefined), raw.error);
        return;
    }
    OptionalError parseError;
    const QJsonValue reply = Json::parse(raw.body, &parseError);
    finishGetBaseAPI(reply, parseError);
}

OptionalError SPWBaseHandler::keptTransferError(const Error& error) {
    Error kept = error;
    if (error.underlying() && error.underlying()->message() &&
        !error.underlying()->message()->isEmpty())
        kept = *error.underlying();
    if (kept.domain() == UrlLoading::Domain && kept.code() == UrlLoading::Cancelled)
        return std::nullopt;
    return kept;
}

void SPWBaseHandler::finishGetBaseAPI(const QJsonValue& reply, OptionalError error) {
    if (isCancelled()) {
        markExecutingFinish();
        return;
    }
    QJsonValue cleaned = reply;
    if (error) {
        m_error = keptTransferError(*error);
    } else {
        cleaned = Json::removingNulls(reply);
        QString address;
        switch (SPWGatewayReply::read(cleaned, &address)) {
        case SPWGatewayReply::Outcome::Address:
            setKnownAddress(address);
            break;
        case SPWGatewayReply::Outcome::Refused:
            m_error = createErrorFromResponse(cleaned);
            break;
        case SPWGatewayReply::Outcome::WrongAddress:
            m_error = baseAPIURLWrong(quoted(cleaned));
            break;
        }
    }
    if (m_error) {
        SPWLogError(QStringLiteral("load error:%1,request url:%2")
                        .arg(Log::bounded(m_error->description()), QStringLiteral("(null)")));
        SPWLogError(QStringLiteral("response:%1").arg(quoted(cleaned)));
    }
    recordLookup(m_error);
    if (const QString address = knownAddress(); !address.isEmpty()) {
        sendTo(address);
        return;
    }
    finishOnMainThread(m_error);
}

// ---- building and sending: on a worker under the session lock, or where transfers start ----

void SPWBaseHandler::main() {
    sendTo(knownAddress());
}

void SPWBaseHandler::sendTo(const QString& address) {
    const QString url = address + m_path;
    if (!staysOnApiHost(address, m_path)) {
        // A path that would leave the API host is never sent.
        m_error = baseAPIURLWrong(url);
        SPWLogError(QStringLiteral("load error:%1,request url:%2")
                        .arg(m_error->description(), Log::bounded(url)));
        finishOnMainThread(m_error);
        return;
    }
    QVariantMap parameters = m_params.value_or(QVariantMap());
    SPWSession* session = SPWSession::sharedInstance();
    if (const auto appkey = session->appkey())
        parameters.insert(QStringLiteral("appkey"), *appkey);
    if (const auto uid = session->uid())
        parameters.insert(QStringLiteral("uid"), *uid);
    {
        QMutexLocker lock(&m_taskMutex);
        m_pParamDic = parameters;
        m_requestAddress = url;
    }
    std::weak_ptr<SPWBaseHandler> weak =
        std::static_pointer_cast<SPWBaseHandler>(shared_from_this());
    auto success = [weak](const QJsonValue& reply) {
        if (auto self = weak.lock())
            self->requestFinished(reply, std::nullopt);
    };
    auto failure = [weak](const Error& error) {
        if (auto self = weak.lock())
            self->requestFinished(QJsonValue(QJsonValue::Undefined), error);
    };
    auto created = createTaskWithURL(url, parameters, success, failure);
    QMutexLocker lock(&m_taskMutex);
    m_task = std::move(created);
}

std::shared_ptr<HttpTask> SPWBaseHandler::createTaskWithURL(const QString& url,
                                                            const QVariantMap& params,
                                                            HttpClient::Success success,
                                                            HttpClient::Failure failure) {
    HttpClient* client = SPWSession::sharedInstance()->sessionMgr();
    if (sendsForm())
        return client->POST(url, params, std::move(success), std::move(failure));
    return client->GET(url, params, std::move(success), std::move(failure));
}

// ---- reply handling, on the main thread ----

void SPWBaseHandler::requestFinished(const QJsonValue& reply, OptionalError transferError) {
    if (isCancelled()) {
        markExecutingFinish();
        return;
    }
    QVariant result;
    if (transferError) {
        m_error = keptTransferError(*transferError);
    } else {
        // The reply goes on with its nulls: a null reads as a missing key everywhere below
        // (the envelope, the error table, the mapper), and whatever hands a value on raw or
        // quotes it leaves the nulls out.
        SPWLogConsole(QStringLiteral("responseData = %1  path = %2 param = %3 "
                                     "*****************************************\n")
                          .arg(quotedReply(reply), Log::bounded(requestAddress()),
                               quotedParams(finalParams())));
        if (isRequestSuccessForResponse(reply))
            result = processData(reply);
        else
            m_error = createErrorFromResponse(reply);
    }

    if (m_error && m_error->code() == SPWStateCode::LoggedInElsewhere) {
        // A login that has ended meanwhile (the user signed out) cannot be logged in elsewhere.
        if (!sentForCurrentLogin()) {
            SPWLogError(QStringLiteral("a sign-in elsewhere reported for an ended login: %1")
                            .arg(requestAddress()));
            markExecutingFinish();
            return;
        }
        std::function<void()> hook;
        {
            QMutexLocker lock(&hookMutex);
            hook = repeatLoginHookSet();
        }
        if (hook)
            hook();
        NotificationCenter::defaultCenter().post(SPWRepeatLoginNotification);
        markExecutingFinish();
        return;
    }

    if (m_error) {
        const QUrl address = task() ? task()->currentUrl() : QUrl();
        SPWLogError(
            QStringLiteral("load error:%1,request url:%2")
                .arg(Log::bounded(m_error->description()), Log::bounded(maskedUrl(address))));
        SPWLogError(QStringLiteral("response:%1").arg(quotedReply(reply)));
    }
    if (!isCancelled())
        callCompletionHanlderWithResponse(result, m_error);
    markExecutingFinish();
}

QVariant SPWBaseHandler::processData(const QJsonValue& response) {
    return jsonResult(dataOf(response));
}

QJsonValue SPWBaseHandler::dataOf(const QJsonValue& response) {
    return Json::removingNulls(dataToMap(response));
}

QJsonValue SPWBaseHandler::dataToMap(const QJsonValue& response) {
    const QJsonValue data = response.toObject().value(QStringLiteral("data"));
    return data.isNull() ? QJsonValue(QJsonValue::Undefined) : data;
}

QVariant SPWBaseHandler::listFromData(const QJsonValue& response) {
    const QJsonValue data = dataOf(response);
    if (data.isNull() || data.isUndefined())
        return QVariant();
    if (!data.isArray())
        return invalidData(response);
    return jsonResult(data);
}

QVariant SPWBaseHandler::valueFromData(const QJsonValue& response, const QString& key) {
    const QJsonValue value = dataOf(response).toObject().value(key);
    if (value.isUndefined())
        return invalidData(response);
    return jsonResult(value);
}

std::optional<QString> SPWBaseHandler::idFromData(const QJsonValue& response, const QString& key) {
    return SPWUtilities::idString(dataOf(response).toObject().value(key));
}

std::optional<QString> SPWBaseHandler::sentUid() const {
    const QVariant sent = finalParams().value(QStringLiteral("uid"));
    return sent.isValid() ? std::optional<QString>(sent.toString()) : std::nullopt;
}

bool SPWBaseHandler::sentForCurrentLogin() const {
    return sentUid() == SPWSession::sharedInstance()->uid();
}

std::shared_ptr<SPWUserInfo> SPWBaseHandler::sessionUserToUpdate() const {
    SPWSession* session = SPWSession::sharedInstance();
    if (!sentForCurrentLogin()) {
        SPWLogError(QStringLiteral("a reply for %1 left the user of %2 alone")
                        .arg(Values::describe(sentUid()), Values::describe(session->uid())));
        return nullptr;
    }
    return session->loggedInUser();
}

QVariant SPWBaseHandler::invalidData(const QJsonValue& response, const OptionalError& cause) {
    if (cause)
        SPWLogError(cause->description());
    setError(SPW_invalidresponseData());
    return jsonResult(response);
}

void SPWBaseHandler::callCompletionHanlderWithResponse(const QVariant& result,
                                                       const OptionalError& error) {
    if (m_completionHandler)
        m_completionHandler(result, error);
}

// ---- envelope and errors ----

namespace {
// A "stateCode" that a code can be read from: a number or a text (a JSON boolean reads as 0 or 1,
// as the phone's number does). An array or an object has no code, rather than code 0.
bool isCodeValue(const QJsonValue& value) {
    return value.isDouble() || value.isString() || value.isBool();
}
} // namespace

bool SPWBaseHandler::isRequestSuccessForResponse(const QJsonValue& response) {
    if (!response.isObject())
        return false;
    const QJsonObject object = response.toObject();
    const auto it = object.constFind(QStringLiteral("stateCode"));
    return it != object.constEnd() && isCodeValue(*it) && Values::integerValue(*it) == 0;
}

std::optional<QString> SPWBaseHandler::errorMessageFromStateCode(int code) {
    static const QHash<int, QString> table{
        {SPWStateCode::ParameterCheckFailed, QStringLiteral(" 参数验证失败")},
        {SPWStateCode::LoggedInElsewhere, QStringLiteral("账号在另一处登录，请重新登录")},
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
        {1013, QStringLiteral("邀请码过期")},
        {1014, QStringLiteral("用户还没有通过审核")},
        {1015, QStringLiteral("当月已经评价过了")},
        {1016, QStringLiteral("班级已毕业，不允许认领")},
        {1017, QStringLiteral("超出评价日期(每月1-5号才可提交评价)")},
        {1018, QStringLiteral("您所在的班级已被删除，请重新关联")},
        {SPWStateCode::RemovedFromClass, QStringLiteral("你已经被班级删除")},
        {1020, QStringLiteral("关系已存在")},
        {1021, QStringLiteral("您已经请过假了")},
    };
    const auto it = table.constFind(code);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

Error SPWBaseHandler::createErrorFromResponse(const QJsonValue& response) {
    // A "stateCode" that is a list or an object carries no code at all: the unknown error.
    const QJsonValue stateCode = response.toObject().value(QStringLiteral("stateCode"));
    if (response.isObject() && !stateCode.isArray() && !stateCode.isObject()) {
        const QJsonObject object = response.toObject();
        const qint64 wide = Values::integerValue(stateCode);
        const int code = int(qBound<qint64>(qint64(INT_MIN), wide, qint64(INT_MAX)));
        std::optional<QString> message = errorMessageFromStateCode(code);
        if (!message) {
            const QJsonValue errorMsg = object.value(QStringLiteral("errorMsg"));
            if (errorMsg.isString())
                message = errorMsg.toString();
        }
        if (message && !message->isEmpty())
            return Error(SERVER_ERROR_DOMAIN, code, *message);
    }
    return Error(SERVER_ERROR_DOMAIN, -1, QStringLiteral("未知错误"));
}
