#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/TransportRules.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <functional>
#include <memory>

class QObject;

// The app's one HTTP client: every transfer goes through it (the request layer and its gateway
// lookup, pictures, the store's version lookup, the photo upload, the weather query). It runs
// libcurl's multi interface on a network thread of its own, so no transfer costs the main thread
// anything but its start, and each transfer is held to its TransportRules: the stall time and
// the deadline, the reply cap (counted on the decoded bytes as well), a bounded head and
// trailers, redirects followed one hop at a time (each hop checked by AddressRule before it is
// contacted, at most TransportRules::MaximumRedirects; a 301, 302 or 303 goes on as a GET, a 307
// or 308 repeats the request). Certificates and host names are checked; the proxy variables
// (http_proxy, https_proxy, all_proxy, no_proxy) apply to every method alike. A POST goes out
// over a connection of its own that serves nothing else, so it is never sent again on its own:
// when the server closes before answering, the transfer fails and the user decides.
//
// The process has one, made on first use (an application object must exist) and stopped when
// the application object goes; the object itself stays, refusing new transfers.
class HttpTransport {
public:
    using Header = QPair<QByteArray, QByteArray>;

    // Transfers take turns for a server's connections by lane: pictures have turns of their own,
    // so that no reply a screen waits for queues behind them, whatever they are. One waiting its
    // turn has stalled only when its server has moved no byte in its own lane for the stall time.
    enum class Lane { Requests, Pictures };

    struct Request {
        QByteArray method = "GET"; // GET or POST
        QUrl url;
        QList<Header> headers;
        QByteArray body; // POST only
        TransportRules rules;
        Lane lane = Lane::Requests;
    };

    struct Result {
        int status = 0;
        // The final reply's own headers as they came: never those of a redirect or an interim
        // answer before it.
        QList<Header> headers;
        // Decoded as its Content-Encoding says.
        QByteArray body;
        // Why the transfer failed, in the phone's words; an answer of any status is no failure.
        OptionalError error;
        // Of the headers above: the value of the first one called `name` (any case), or empty.
        QByteArray header(const QByteArray& name) const;
    };

    // Runs on the network thread, exactly once for each transfer started while the transport
    // runs (a cancelled one included); it must not block. Dropped uncalled when the transport
    // stops first.
    using Completion = std::function<void(Result&& result)>;

    static HttpTransport& shared();
    // Loads libcurl with its TLS libraries and initialises them, as the first transfer otherwise
    // does before it can start (binding three libraries and reading OpenSSL's configuration):
    // for a start that knows a transfer is coming and has a worker free meanwhile. Any thread;
    // once per process, later calls return at once.
    static void loadLibrary();

    // A completion that hands the result on to `done` on the main thread, on a later turn, while
    // `context` (when given) lives.
    static Completion onMainThread(QObject* context, std::function<void(Result& result)> done);

    // Starts a transfer; callable from any thread, never waits. The id is for cancel(); 0 when
    // the transport has stopped, in which case the completion is dropped uncalled.
    quint64 start(Request request, Completion completion);
    // Ends a running transfer: its completion gets UrlLoading::Cancelled. Nothing for a transfer
    // that has ended. Callable from any thread.
    void cancel(quint64 id);
    bool isNetworkThread() const;

    // Tests only: the certificate authority (PEM) that their loopback TLS server's certificate
    // comes from is trusted besides the system's. No production path calls it.
    void trustForTesting(const QByteArray& pemAuthority);

    // Whether the machine has no route out, as the app's reachability reads it (Reachability
    // tells of every change); until told, it has one. A name that cannot be resolved then fails
    // as being offline (UrlLoading::NotConnectedToInternet), not as an unknown host. Callable
    // from any thread, before the first transfer too: it starts nothing.
    static void setOffline(bool noRouteOut);

    // Ends every transfer without its completion and stops the network thread; later starts are
    // refused. Runs by itself when the application object goes.
    void stop();

    class Engine;

private:
    HttpTransport();
    ~HttpTransport();

    std::unique_ptr<Engine> m_engine;
};
