#pragma once

#include <limits>

#include "models/handlers/SPWNetwork.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/JsonModel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OperationQueue.h"

#include <QJsonValue>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class SPWUserInfo;

// Receives the result alone on success, the error alone on failure, both the raw reply and the
// invalid-data error when the data did not map. Always called on the main thread, at most once.
// Read the result through resultAs<T>(result, error) (SPWResult.h).
using SPWCompletionHandler =
    std::function<void(const QVariant& result, const OptionalError& error)>;

// One conversation with the server. A screen creates one, calls a setup method, sets the
// completion handler and hands it to SPWSession::addHandler(); nothing else starts it, and it is
// never reused. The base class finds the API address through the gateway, adds the common
// parameters, checks the response envelope and maps failures to errors; subclasses add a setup
// method, a data step and, for forms, a POST.
class SPWBaseHandler : public Operation {
public:
    SPWBaseHandler() = default;
    ~SPWBaseHandler() override;

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    const std::optional<QVariantMap>& params() const { return m_params; }
    void setParams(const std::optional<QVariantMap>& params) { m_params = params; }
    const OptionalError& error() const { return m_error; }
    void setError(const OptionalError& error) { m_error = error; }
    const SPWCompletionHandler& completionHandler() const { return m_completionHandler; }
    void setCompletionHandler(SPWCompletionHandler handler) {
        m_completionHandler = std::move(handler);
    }
    std::shared_ptr<HttpTask> task() const;
    // The parameters actually sent: own parameters plus the common ones.
    QVariantMap finalParams() const;
    // The API address followed by the path, once the request has been built.
    QString requestAddress() const;

    void cancel() override;

    // Whether the request goes out as a form POST rather than a GET with a query.
    virtual bool sendsForm() const { return false; }

    // Envelope and error table, shared with everything that reads replies.
    static bool isRequestSuccessForResponse(const QJsonValue& response);
    static std::optional<QString> errorMessageFromStateCode(int code);
    static Error createErrorFromResponse(const QJsonValue& response);

    // The API address found by the gateway, empty until then. Kept in memory for the process.
    static QString baseAPIURL();
    static void resetBaseAPIURL(); // tests start each case without an address

    // Runs when a reply says the account logged in elsewhere, before the re-login notification
    // (tests watch the moment with it). What lies over the window is the re-login's to clear.
    static void setRepeatLoginHook(std::function<void()> hook);

    // Keys whose values never reach a log line.
    static const QStringList& secretKeys();

    // The address a request sends: `base` followed directly by `path`, or an empty URL when that
    // address breaks the address rule or lands on another scheme, host or port than `base` (a
    // base like "http://localhost" would send "user/login" to the host "localhostuser").
    static QUrl sentAddress(const QString& base, const QString& path);
    // Whether a gateway's "url" can be the API address: every path appended stays on its host.
    static bool isUsableAPIAddress(const QString& base);

protected:
    bool startElsewhere() override;
    void start() override;
    virtual void main();
    void getBaseAPIURL();
    void finishGetBaseAPI(const QJsonValue& reply, OptionalError error);
    // Through the session's client: a GET, or a form POST when sendsForm() says so.
    virtual std::shared_ptr<HttpTask> createTaskWithURL(const QString& url,
                                                        const QVariantMap& params,
                                                        HttpClient::Success success,
                                                        HttpClient::Failure failure);
    void requestFinished(const QJsonValue& reply, OptionalError error);
    // The data step; the base hands on the reply's "data". `response` is the reply as it came,
    // JSON nulls included: read "data" through dataOf() or the mapping helpers below, and hand
    // values on through jsonResult(), which all leave the nulls out.
    virtual QVariant processData(const QJsonValue& response);
    virtual void callCompletionHanlderWithResponse(const QVariant& result,
                                                   const OptionalError& error);
    void setOpIsExecuting();
    void markExecutingFinish();

    // The result a data step hands on for a JSON value, without its nulls: nothing stays nothing.
    static QVariant jsonResult(const QJsonValue& value);
    // The reply's "data" without its nulls (a null "data" is none).
    static QJsonValue dataOf(const QJsonValue& response);
    // The reply's "data" for the mapper, which reads a null as a missing key itself.
    static QJsonValue dataToMap(const QJsonValue& response);

    // Data steps of the common shapes. When the payload does not map they log the mapper's
    // error, record the invalid-data error and hand on the raw reply.
    template <class M>
    QVariant modelFromData(const QJsonValue& response) {
        OptionalError mappingError;
        if (std::shared_ptr<M> m = JsonModel::model<M>(dataToMap(response), &mappingError))
            return QVariant::fromValue(m);
        return invalidData(response, mappingError);
    }
    template <class M>
    QVariant modelListFromData(const QJsonValue& response) {
        OptionalError mappingError;
        if (auto list = JsonModel::list<M>(dataToMap(response), &mappingError))
            return QVariant::fromValue(*list);
        return invalidData(response, mappingError);
    }
    // "data" as a list: an array is handed on, a null or missing "data" (how servers send an
    // empty list) hands on nothing, any other kind is invalid data, never an empty list.
    QVariant listFromData(const QJsonValue& response);
    // The value under `key` of "data", or the invalid-data error when it is absent.
    QVariant valueFromData(const QJsonValue& response, const QString& key);
    // The id under `key` of "data" as text (a number as its decimal text), for data steps that
    // write it into the session user. Absent, empty, "(null)" or another kind of value is no id:
    // such a step answers invalidData() and leaves the user as it was.
    static std::optional<QString> idFromData(const QJsonValue& response, const QString& key);
    QVariant invalidData(const QJsonValue& response, const OptionalError& cause = std::nullopt);
    // The logged-in user a data step may write into: none when nobody is logged in, or when the
    // login changed while the request was under way (the reply is not about this user).
    std::shared_ptr<SPWUserInfo> sessionUserToUpdate() const;
    // The "uid" the request was sent with, and whether it is still the session's.
    std::optional<QString> sentUid() const;
    bool sentForCurrentLogin() const;

private:
    // The common first steps of a start, on whichever thread: false when it ended already.
    bool begin();
    // Builds the request for the API address `address` and hands it to the client.
    void sendTo(const QString& address);
    // Runs a completion and finishes on the main thread, for the paths that end on a worker.
    void finishOnMainThread(OptionalError error);
    static OptionalError keptTransferError(const Error& error);
    static Error baseAPIURLWrong(const QString& description);

    QString m_path;
    std::optional<QVariantMap> m_params;
    OptionalError m_error;
    SPWCompletionHandler m_completionHandler;
    mutable QMutex m_taskMutex;
    std::shared_ptr<HttpTask> m_task;
    QVariantMap m_pParamDic;
    QString m_requestAddress;
    // How many gateway lookups had ended when this request was started: one that fails after
    // that, while this request waits for the session lock, fails this request too.
    quint64 m_lookupsSeen = std::numeric_limits<quint64>::max();
};
