#include "platform/foundation/HttpTransport.h"

#include "platform/foundation/AddressRule.h"
#include "platform/foundation/LibraryFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <dlfcn.h>
#include <filesystem>
// Calls go through the table below, loaded at run time: no call is a macro.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <deque>
#include <unordered_map>
#include <vector>

namespace {

// libcurl and the twenty-odd libraries it brings (TLS, LDAP, SSH, IDN, …) are loaded with the
// first transfer rather than when the process starts, so the launch neither waits for them nor
// holds their memory before anything is sent (about 5 MB resident).
struct CurlApi {
#define SPW_CURL_FUNCTION(name) decltype(&::curl_##name) name = nullptr;
    SPW_CURL_FUNCTION(global_init)
    SPW_CURL_FUNCTION(global_cleanup)
    SPW_CURL_FUNCTION(multi_init)
    SPW_CURL_FUNCTION(multi_setopt)
    SPW_CURL_FUNCTION(multi_wakeup)
    SPW_CURL_FUNCTION(multi_perform)
    SPW_CURL_FUNCTION(multi_info_read)
    SPW_CURL_FUNCTION(multi_poll)
    SPW_CURL_FUNCTION(multi_cleanup)
    SPW_CURL_FUNCTION(multi_add_handle)
    SPW_CURL_FUNCTION(multi_remove_handle)
    SPW_CURL_FUNCTION(easy_init)
    SPW_CURL_FUNCTION(easy_reset)
    SPW_CURL_FUNCTION(easy_setopt)
    SPW_CURL_FUNCTION(easy_getinfo)
    SPW_CURL_FUNCTION(easy_cleanup)
    SPW_CURL_FUNCTION(slist_append)
    SPW_CURL_FUNCTION(slist_free_all)
#undef SPW_CURL_FUNCTION
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int ownBindingFlag = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
constexpr int ownBindingFlag = 0;
#else
constexpr int ownBindingFlag = RTLD_DEEPBIND;
#endif
#else
constexpr int ownBindingFlag = RTLD_DEEPBIND;
#endif

// Fills api from the library, and answers the first function the client needs that it lacks, or
// null when it has them all.
const char* bindCurl(void* library, CurlApi& api) {
    const char* missing = nullptr;
    const auto find = [library, &missing](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function && !missing)
            missing = name;
    };
#define SPW_CURL_FIND(name) find(api.name, "curl_" #name);
    SPW_CURL_FIND(global_init)
    SPW_CURL_FIND(global_cleanup)
    SPW_CURL_FIND(multi_init)
    SPW_CURL_FIND(multi_setopt)
    SPW_CURL_FIND(multi_wakeup)
    SPW_CURL_FIND(multi_perform)
    SPW_CURL_FIND(multi_info_read)
    SPW_CURL_FIND(multi_poll)
    SPW_CURL_FIND(multi_cleanup)
    SPW_CURL_FIND(multi_add_handle)
    SPW_CURL_FIND(multi_remove_handle)
    SPW_CURL_FIND(easy_init)
    SPW_CURL_FIND(easy_reset)
    SPW_CURL_FIND(easy_setopt)
    SPW_CURL_FIND(easy_getinfo)
    SPW_CURL_FIND(easy_cleanup)
    SPW_CURL_FIND(slist_append)
    SPW_CURL_FIND(slist_free_all)
#undef SPW_CURL_FIND
    return missing;
}

const CurlApi& curl() {
    static const CurlApi api = [] {
        CurlApi loaded;
        // Never closed: the process keeps it once it has it. Its libraries look their symbols
        // up among themselves first: searched behind every library of the app, binding them
        // took over twice the instructions (about 20 M more at each start with the system's
        // libcurl). The sanitizers refuse that binding, since it would pass their allocator by.
        constexpr int flags = RTLD_NOW | RTLD_LOCAL | ownBindingFlag;
        void* library = nullptr;
#ifdef SPW_PRIVATE_CURL
        // The app's own, which loads three libraries where the system's loads twenty, in the
        // private folder found from the executable's: an install and the build folder both lay
        // it out so, and no path of the build is kept. The system's does the same work where the
        // copy is missing or cannot be used: one cut short would stop the process in the loader,
        // and another library in its place lacks the functions. The loader's own search
        // ($ORIGIN) is not used: the sanitizers' dlopen searches for their runtime instead of
        // the caller.
        std::error_code error;
        const std::filesystem::path own =
            (std::filesystem::read_symlink("/proc/self/exe", error).parent_path() /
             SPW_PRIVATE_CURL)
                .lexically_normal();
        if (!error) {
            const auto passOver = [&own](const QString& why) {
                qInfo("HttpTransport: %s not loaded (%s); loading the system's libcurl.so.4",
                      own.c_str(), qUtf8Printable(why));
            };
            if (const std::optional<QString> fault =
                    LibraryFile::fault(QFile::decodeName(own.c_str()))) {
                passOver(*fault);
            } else if (!(library = dlopen(own.c_str(), flags))) {
                passOver(QString::fromLocal8Bit(dlerror()));
            } else if (const char* missing = bindCurl(library, loaded)) {
                passOver(QStringLiteral("it has no %1").arg(QLatin1String(missing)));
                dlclose(library);
                library = nullptr;
            }
        }
#endif
        if (!library) {
            library = dlopen("libcurl.so.4", flags);
            if (!library)
                qFatal("HttpTransport: cannot load libcurl.so.4: %s", dlerror());
            if (const char* missing = bindCurl(library, loaded))
                qFatal("HttpTransport: libcurl.so.4 has no %s", missing);
        }
        return loaded;
    }();
    return api;
}

using Clock = std::chrono::steady_clock;

// Whether the machine has no route out, as the app's reachability last read it.
std::atomic<bool> offline{false};

// The network thread waits at most this long when nothing is due; a start or a cancel wakes it.
constexpr int IdleWaitMs = 60 * 1000;
// Connections to one server at once, for each lane: a request's replies never wait behind
// pictures, which have turns of their own.
constexpr int MaxConnectionsPerHost = 6;
constexpr int MaxPictureConnectionsPerHost = 4;
constexpr int LaneCount = 2;

int laneOf(HttpTransport::Lane lane) {
    return lane == HttpTransport::Lane::Pictures ? 1 : 0;
}

int turnsOf(int lane) {
    return lane == 1 ? MaxPictureConnectionsPerHost : MaxConnectionsPerHost;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A Content-Length value the app accepts: digits only, or a list of the same digits.
std::optional<QByteArray> contentLengthOf(const QByteArray& value) {
    QByteArray length;
    for (const QByteArray& part : value.split(',')) {
        const QByteArray digits = part.trimmed();
        if (digits.isEmpty() || digits.size() > 18)
            return std::nullopt;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
        }
        if (!length.isEmpty() && digits != length)
            return std::nullopt;
        length = digits;
    }
    return length;
}

// One lane of a server's connections: at most turnsOf(lane) transfers hold one at once, the
// others wait here in order.
struct Turns {
    int holding = 0;
    std::deque<quint64> waiting;
    // The last byte a transfer of this lane moved: one waiting its turn has stalled only when the
    // lane has moved nothing for the stall time since it began to wait. The other lane's bytes
    // say nothing of it: a server may answer its pictures and hold its requests, or the reverse.
    Clock::time_point lastProgress;
};

// A server's connections as the transfers to it take turns, each lane apart. The transport keeps
// the turns itself rather than leaving them to libcurl's own limit, so that a transfer's clocks
// start when it gets its turn (time spent behind other transfers to the same server is not a
// stall of its own), and so that pictures never hold a turn a request waits for.
struct Host {
    Turns lanes[LaneCount];
};

// One transfer, hop after hop, on the network thread.
struct Transfer {
    quint64 id = 0;
    HttpTransport::Request request;
    HttpTransport::Completion completion;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    QUrl url; // of this hop
    QByteArray method;
    QByteArray body;
    int hops = 0;
    // The server of this hop ("scheme://host:port"), and whether the transfer holds one of its
    // turns or waits for one.
    QByteArray hostKey;
    Host* host = nullptr;
    int lane = 0;
    Turns* turns = nullptr; // the host's lane this transfer takes its turn in
    bool holdsTurn = false;
    Clock::time_point waitingSince;
    // When this hop got its turn, and how long earlier hops held theirs: the deadline counts the
    // time the transfer had a connection to use, never the time it waited for one.
    Clock::time_point turnStarted;
    Clock::duration servedBefore{0};
    Clock::time_point lastProgress;

    // This hop's reply.
    int status = 0;
    QList<HttpTransport::Header> headers;
    bool headEnded = false; // what the header callback gets from now on are trailers
    qint64 headBytes = 0;
    QByteArray contentLength;
    QByteArray received;
    curl_off_t down = 0;
    curl_off_t up = 0;
    OptionalError reason; // why the transfer stopped itself, before curl's own code
    QUrl redirectTo;
    char errorText[CURL_ERROR_SIZE] = {};

    void progressed() {
        lastProgress = Clock::now();
        if (turns)
            turns->lastProgress = lastProgress;
    }
    size_t refuse(int code) {
        reason = TransportRules::error(code);
        received.clear();
        return 0; // any count but the one given makes curl end the transfer
    }

    size_t headerLine(const char* data, size_t size) {
        progressed();
        headBytes += qint64(size);
        if (headBytes > TransportRules::MaximumHeadBytes)
            return refuse(UrlLoading::BadServerResponse);
        const QByteArray line = QByteArray(data, qsizetype(size));
        if (line.startsWith("HTTP/")) {
            // A new answer: an interim one's headers, or a redirect's, are not this one's.
            bool ok = false;
            status = line.trimmed().split(' ').value(1).toInt(&ok);
            if (!ok)
                return refuse(UrlLoading::BadServerResponse);
            headers.clear();
            contentLength.clear();
            headEnded = false;
            return size;
        }
        if (headEnded)
            return size; // a trailer: counted, never kept
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            if (status < 200)
                return size; // the real answer follows
            if (isRedirect(status)) {
                const QByteArray location = header("location");
                if (!location.isEmpty()) {
                    // Followed as a new hop once the address rule has seen it; this answer's
                    // body is never read.
                    redirectTo = url.resolved(QUrl::fromEncoded(location));
                    return 0;
                }
            }
            headEnded = true;
            return size;
        }
        // A folded line continues the header before it, which curl reads on its own: refused,
        // so that nothing is read two ways.
        if (line.startsWith(' ') || line.startsWith('\t'))
            return refuse(UrlLoading::BadServerResponse);
        const qsizetype colon = trimmed.indexOf(':');
        if (colon <= 0)
            return refuse(UrlLoading::BadServerResponse);
        const QByteArray name = trimmed.left(colon).trimmed();
        const QByteArray value = trimmed.mid(colon + 1).trimmed();
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            const std::optional<QByteArray> length = contentLengthOf(value);
            if (!length || (!contentLength.isEmpty() && *length != contentLength))
                return refuse(UrlLoading::BadServerResponse);
            contentLength = *length;
            if (request.rules.maxReplyBytes > 0 &&
                length->toLongLong() > request.rules.maxReplyBytes)
                return refuse(UrlLoading::DataLengthExceedsMaximum);
        }
        headers.append({name, value});
        return size;
    }

    size_t bodyBytes(const char* data, size_t size) {
        progressed();
        // Decoded bytes: a small compressed body that would grow past the cap stops here.
        const qint64 cap = request.rules.maxReplyBytes;
        if (cap > 0 && received.size() + qint64(size) > cap)
            return refuse(UrlLoading::DataLengthExceedsMaximum);
        received.append(data, qsizetype(size));
        return size;
    }

    int progress(curl_off_t downNow, curl_off_t upNow) {
        if (downNow != down || upNow != up) {
            down = downNow;
            up = upNow;
            progressed();
        }
        // The bytes as they came, before decoding.
        const qint64 cap = request.rules.maxReplyBytes;
        if (cap > 0 && downNow > cap) {
            refuse(UrlLoading::DataLengthExceedsMaximum);
            return 1;
        }
        return 0;
    }

    QByteArray header(const QByteArray& name) const {
        for (const HttpTransport::Header& h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return QByteArray();
    }
};

size_t onHeader(char* data, size_t size, size_t count, void* transfer) {
    return static_cast<Transfer*>(transfer)->headerLine(data, size * count);
}

size_t onBody(char* data, size_t size, size_t count, void* transfer) {
    return static_cast<Transfer*>(transfer)->bodyBytes(data, size * count);
}

int onProgress(void* transfer, curl_off_t, curl_off_t downNow, curl_off_t, curl_off_t upNow) {
    return static_cast<Transfer*>(transfer)->progress(downNow, upNow);
}

// What the phone would have said for a transfer that curl ended with `code`.
Error errorFor(const Transfer& t, CURLcode code) {
    const QString host = t.url.host();
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return TransportRules::error(UrlLoading::BadURL);
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
        // Without a route out no name resolves: the phone calls that being offline, and keeps
        // "cannot find host" for a name a working network does not know.
        if (offline.load(std::memory_order_relaxed))
            return TransportRules::error(UrlLoading::NotConnectedToInternet);
        return TransportRules::error(UrlLoading::CannotFindHost);
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        curl().easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osError);
        if (osError == ENETUNREACH || osError == ENETDOWN)
            return TransportRules::error(UrlLoading::NotConnectedToInternet);
        return TransportRules::error(UrlLoading::CannotConnectToHost);
    }
    case CURLE_PROXY:
        return TransportRules::error(UrlLoading::CannotConnectToHost);
    case CURLE_OPERATION_TIMEDOUT:
        return TransportRules::error(UrlLoading::TimedOut);
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
        return TransportRules::error(UrlLoading::NetworkConnectionLost);
    case CURLE_RECV_ERROR:
        // A broken chunk is a reply no server should send; anything else a connection that went.
        if (QByteArray(t.errorText).contains("chunk"))
            return TransportRules::error(UrlLoading::BadServerResponse);
        return TransportRules::error(UrlLoading::NetworkConnectionLost);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_RANGE_ERROR:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_OUT_OF_MEMORY: // what a reply asks curl to hold in one piece: a header line
        return TransportRules::error(UrlLoading::BadServerResponse);
    case CURLE_BAD_CONTENT_ENCODING:
        return TransportRules::error(UrlLoading::CannotDecodeContentData);
    case CURLE_FILESIZE_EXCEEDED:
        return TransportRules::error(UrlLoading::DataLengthExceedsMaximum);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return TransportRules::error(UrlLoading::ServerCertificateUntrusted, host);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CLIENTCERT:
        return TransportRules::error(UrlLoading::SecureConnectionFailed);
    default:
        return TransportRules::error(UrlLoading::Unknown);
    }
}

} // namespace

// libcurl's multi interface on a thread of its own. Starts and cancels come in through a
// queue under the mutex and wake the thread; everything else is the thread's own.
class HttpTransport::Engine {
public:
    Engine() {
        curl().global_init(CURL_GLOBAL_DEFAULT);
        m_multi = curl().multi_init();
        // The connections to one server are limited by the transport's own turns (Host), not
        // by libcurl, so that a transfer's clocks start with its turn.
        m_thread = QThread::create([this] { run(); });
        m_thread->setObjectName(QStringLiteral("HttpTransport"));
        m_thread->start();
    }

    ~Engine() { stop(); }

    quint64 start(Request request, Completion completion) {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        transfer->completion = std::move(completion);
        QMutexLocker lock(&m_mutex);
        if (!m_multi || m_stopping)
            return 0; // the transfer and its completion go uncalled
        const quint64 id = m_nextId++;
        transfer->id = id;
        m_starting.push_back(std::move(transfer));
        curl().multi_wakeup(m_multi);
        return id;
    }

    void cancel(quint64 id) {
        QMutexLocker lock(&m_mutex);
        if (!m_multi || m_stopping || id == 0)
            return;
        m_cancelling.push_back(id);
        curl().multi_wakeup(m_multi);
    }

    void trust(const QByteArray& pem) {
        QMutexLocker lock(&m_mutex);
        m_authority = pem;
    }

    bool isNetworkThread() const { return QThread::currentThread() == m_thread; }

    void stop() {
        {
            QMutexLocker lock(&m_mutex);
            if (m_stopping)
                return;
            m_stopping = true;
            if (m_multi)
                curl().multi_wakeup(m_multi);
        }
        Q_ASSERT_X(!isNetworkThread(), "HttpTransport::stop", "called on the network thread");
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        curl().global_cleanup();
    }

private:
    void run() {
        for (;;) {
            if (!takeCommands())
                break;
            int running = 0;
            curl().multi_perform(m_multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl().multi_info_read(m_multi, &queued)) {
                if (message->msg == CURLMSG_DONE)
                    ended(message->easy_handle, message->data.result);
            }
            checkLimits();
            curl().multi_poll(m_multi, nullptr, 0, waitMs(), nullptr);
        }
        // Stopping: nothing more is delivered, and nothing more is sent.
        m_ending = true;
        for (auto& [id, transfer] : m_transfers)
            release(*transfer);
        m_transfers.clear();
        std::vector<std::unique_ptr<Transfer>> starting;
        QMutexLocker lock(&m_mutex);
        starting.swap(m_starting);
        curl().multi_cleanup(m_multi);
        m_multi = nullptr;
    }

    // False once the transport stops.
    bool takeCommands() {
        std::vector<std::unique_ptr<Transfer>> starting;
        std::vector<quint64> cancelling;
        {
            QMutexLocker lock(&m_mutex);
            if (m_stopping)
                return false;
            starting.swap(m_starting);
            cancelling.swap(m_cancelling);
            m_trusted = m_authority;
        }
        for (std::unique_ptr<Transfer>& transfer : starting)
            begin(std::move(transfer));
        for (const quint64 id : cancelling) {
            const auto it = m_transfers.find(id);
            if (it != m_transfers.end())
                finish(it->first, TransportRules::error(UrlLoading::Cancelled));
        }
        return true;
    }

    void begin(std::unique_ptr<Transfer> transfer) {
        Transfer& t = *transfer;
        t.url = t.request.url;
        t.method = t.request.method;
        t.body = t.request.body;
        const quint64 id = t.id;
        m_transfers.emplace(id, std::move(transfer));
        if (!t.url.isValid() || t.url.host().isEmpty())
            finish(id, TransportRules::error(UrlLoading::BadURL));
        else if (!AddressRule::allows(t.url))
            finish(id, TransportRules::error(UrlLoading::SecureConnectionRequired));
        else
            takeTurn(t);
    }

    static QByteArray hostKeyOf(const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
        return (scheme + QLatin1String("://") + url.host().toLower() + u':' + QString::number(port))
            .toUtf8();
    }

    // Sends the transfer's current hop when its server has a turn free, else queues it.
    void takeTurn(Transfer& t) {
        t.hostKey = hostKeyOf(t.url);
        Host& host = m_hosts[t.hostKey];
        t.host = &host;
        t.lane = laneOf(t.request.lane);
        t.turns = &host.lanes[t.lane];
        t.waitingSince = Clock::now();
        if (t.turns->holding < turnsOf(t.lane) && t.turns->waiting.empty()) {
            startTurn(t);
            return;
        }
        t.turns->waiting.push_back(t.id);
    }

    void startTurn(Transfer& t) {
        ++t.turns->holding;
        t.holdsTurn = true;
        t.turnStarted = Clock::now();
        t.lastProgress = t.turnStarted;
        contact(t);
    }

    // Gives back the transfer's turn, or its place in the queue, and lets the next one go.
    void leaveHost(Transfer& t) {
        if (!t.host)
            return;
        Host& host = *t.host;
        Turns& turns = *t.turns;
        t.host = nullptr;
        t.turns = nullptr;
        if (t.holdsTurn) {
            t.holdsTurn = false;
            t.servedBefore += Clock::now() - t.turnStarted;
            --turns.holding;
        } else {
            std::erase(turns.waiting, t.id);
        }
        while (!m_ending && turns.holding < turnsOf(t.lane) && !turns.waiting.empty()) {
            const quint64 next = turns.waiting.front();
            turns.waiting.pop_front();
            const auto found = m_transfers.find(next);
            if (found != m_transfers.end())
                startTurn(*found->second);
        }
        bool idle = true;
        for (const Turns& lane : host.lanes)
            idle = idle && lane.holding == 0 && lane.waiting.empty();
        if (idle)
            m_hosts.erase(t.hostKey);
    }

    // Sends the transfer's current hop.
    void contact(Transfer& t) {
        if (t.easy)
            curl().easy_reset(t.easy);
        else
            t.easy = curl().easy_init();
        if (t.headerList) {
            curl().slist_free_all(t.headerList);
            t.headerList = nullptr;
        }
        t.status = 0;
        t.headers.clear();
        t.headEnded = false;
        t.headBytes = 0;
        t.contentLength.clear();
        t.received.clear();
        t.down = 0;
        t.up = 0;
        t.redirectTo.clear();
        t.errorText[0] = '\0';

        CURL* easy = t.easy;
        curl().easy_setopt(easy, CURLOPT_PRIVATE, &t);
        curl().easy_setopt(easy, CURLOPT_URL, t.url.toEncoded().constData());
        // Plain http only where the address rule allowed it, which it checked for this hop.
        curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl().easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl().easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0");
        // Decoded as it comes; the body callback counts the decoded bytes against the cap.
        curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl().easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
        curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl().easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl().easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl().easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
        curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        if (!m_trusted.isEmpty()) {
            curl_blob blob{m_trusted.data(), size_t(m_trusted.size()), CURL_BLOB_COPY};
            curl().easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }

        for (const Header& header : std::as_const(t.request.headers)) {
            if (t.method == "GET" && header.first.compare("content-type", Qt::CaseInsensitive) == 0)
                continue;
            t.headerList = curl().slist_append(t.headerList,
                                               (header.first + ": " + header.second).constData());
        }
        // The body goes at once, without waiting for a 100 Continue.
        t.headerList = curl().slist_append(t.headerList, "Expect:");
        curl().easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);

        if (t.method == "POST") {
            curl().easy_setopt(easy, CURLOPT_POST, 1L);
            curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.body.size()));
            curl().easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.constData());
            // A connection of its own, used for nothing after: curl sends a request again on its
            // own only over a reused connection that turns out closed, so a write goes out once.
            curl().easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            curl().easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        } else {
            curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        curl().multi_add_handle(m_multi, easy);
    }

    void ended(CURL* easy, CURLcode code) {
        Transfer* t = nullptr;
        curl().easy_getinfo(easy, CURLINFO_PRIVATE, &t);
        if (!t)
            return;
        curl().multi_remove_handle(m_multi, easy);
        if (t->redirectTo.isEmpty() || t->reason) {
            finish(t->id, t->reason          ? *t->reason
                          : code == CURLE_OK ? OptionalError()
                                             : errorFor(*t, code));
            return;
        }
        const QUrl target = t->redirectTo;
        if (++t->hops > TransportRules::MaximumRedirects) {
            finish(t->id, TransportRules::error(UrlLoading::HTTPTooManyRedirects));
            return;
        }
        if (!AddressRule::allows(target)) {
            finish(t->id, TransportRules::error(UrlLoading::SecureConnectionRequired));
            return;
        }
        // As browsers do: a 303 goes on as a GET, and so does a POST answered 301 or 302; a 307
        // or 308 repeats the request as it was.
        if (t->status == 303 || ((t->status == 301 || t->status == 302) && t->method == "POST")) {
            t->method = "GET";
            t->body.clear();
        }
        leaveHost(*t);
        t->url = target;
        takeTurn(*t);
    }

    // Ends a transfer and hands its outcome to its completion.
    void finish(quint64 id, OptionalError error) {
        const auto it = m_transfers.find(id);
        if (it == m_transfers.end())
            return;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        m_transfers.erase(it);
        Result result;
        result.status = transfer->status;
        result.error = std::move(error);
        if (!result.error) {
            result.headers = std::move(transfer->headers);
            result.body = std::move(transfer->received);
        }
        Completion completion = std::move(transfer->completion);
        release(*transfer);
        transfer.reset();
        if (completion)
            completion(std::move(result));
    }

    // Closes the transfer's connection unless it ended cleanly, and frees what curl holds.
    void release(Transfer& t) {
        leaveHost(t);
        if (t.easy) {
            curl().multi_remove_handle(m_multi, t.easy); // nothing for one already removed
            curl().easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headerList) {
            curl().slist_free_all(t.headerList);
            t.headerList = nullptr;
        }
    }

    // The transfer's stall and deadline, checked to the millisecond (curl's own low-speed limit
    // counts whole seconds). Both run from the transfer's turn: while it waits for one, it
    // stalls only with its server's lane, which has then moved no byte for any transfer of that
    // lane since it began to wait, and its deadline waits with it.
    Clock::time_point dueOf(const Transfer& t) const {
        Clock::time_point due = Clock::time_point::max();
        const TransportRules& rules = t.request.rules;
        if (!t.holdsTurn) {
            if (rules.stallMs > 0 && t.turns)
                due = std::max(t.waitingSince, t.turns->lastProgress) +
                      std::chrono::milliseconds(rules.stallMs);
            return due;
        }
        if (rules.stallMs > 0)
            due = t.lastProgress + std::chrono::milliseconds(rules.stallMs);
        if (rules.deadlineMs > 0)
            due = std::min(due, t.turnStarted + std::chrono::milliseconds(rules.deadlineMs) -
                                    std::chrono::duration_cast<Clock::duration>(t.servedBefore));
        return due;
    }

    void checkLimits() {
        const Clock::time_point now = Clock::now();
        // Those waiting for their turn go first, so that a turn a late one gives back does not
        // send a request its server has already kept waiting too long.
        std::vector<quint64> late;
        std::vector<quint64> lateHolding;
        std::vector<const Turns*> stalledLanes;
        for (const auto& [id, transfer] : m_transfers) {
            if (transfer->holdsTurn && dueOf(*transfer) <= now) {
                lateHolding.push_back(id);
                const int stallMs = transfer->request.rules.stallMs;
                if (stallMs > 0 &&
                    transfer->lastProgress + std::chrono::milliseconds(stallMs) <= now)
                    stalledLanes.push_back(transfer->turns);
            }
        }
        // A server's lane that let a connection stall and has moved no byte since a transfer
        // began to wait in it has kept that one waiting in silence too: it fails with the stalled
        // one, never sent, instead of taking the turn given back a moment before its own clock
        // ran out. A stall in the other lane leaves it waiting.
        for (const auto& [id, transfer] : m_transfers) {
            if (transfer->holdsTurn)
                continue;
            const bool silent = transfer->turns &&
                                std::find(stalledLanes.begin(), stalledLanes.end(),
                                          transfer->turns) != stalledLanes.end() &&
                                transfer->turns->lastProgress <= transfer->waitingSince;
            if (silent || dueOf(*transfer) <= now)
                late.push_back(id);
        }
        late.insert(late.end(), lateHolding.begin(), lateHolding.end());
        for (const quint64 id : late) {
            // One that got its turn as another ended just now starts its clocks afresh.
            const auto it = m_transfers.find(id);
            if (it != m_transfers.end() && (!it->second->holdsTurn || dueOf(*it->second) <= now))
                finish(id, TransportRules::error(UrlLoading::TimedOut));
        }
    }

    int waitMs() const {
        const Clock::time_point now = Clock::now();
        Clock::time_point due = now + std::chrono::milliseconds(IdleWaitMs);
        for (const auto& [id, transfer] : m_transfers)
            due = std::min(due, dueOf(*transfer));
        if (due <= now)
            return 0;
        // Rounded up, so that a wake-up finds the limit passed rather than just short of it.
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()) + 1;
    }

    QMutex m_mutex;
    // Under the mutex.
    std::vector<std::unique_ptr<Transfer>> m_starting;
    std::vector<quint64> m_cancelling;
    QByteArray m_authority;
    bool m_stopping = false;
    quint64 m_nextId = 1;
    CURLM* m_multi = nullptr; // freed by the network thread, under the mutex, as it ends

    QThread* m_thread = nullptr;
    // The network thread's own.
    std::unordered_map<quint64, std::unique_ptr<Transfer>> m_transfers;
    std::unordered_map<QByteArray, Host> m_hosts;
    bool m_ending = false;
    QByteArray m_trusted;
};

QByteArray HttpTransport::Result::header(const QByteArray& name) const {
    for (const Header& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

HttpTransport::HttpTransport()
    : m_engine(std::make_unique<Engine>()) {
}

HttpTransport::~HttpTransport() = default;

void HttpTransport::loadLibrary() {
    // Initialised once more for the process, beside each engine's own initialisation: libcurl
    // counts them (its count is safe from any thread), so an engine that starts meanwhile waits
    // for this one, and one that stops leaves the TLS state for the next.
    static const bool initialised = [] {
        curl().global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    Q_UNUSED(initialised);
}

HttpTransport& HttpTransport::shared() {
    // Never freed: a client that outlives the application object may still call it, and finds
    // it stopped.
    static HttpTransport* const transport = [] {
        Q_ASSERT_X(QCoreApplication::instance(), "HttpTransport", "needs an application object");
        auto* made = new HttpTransport;
        qAddPostRoutine([] { HttpTransport::shared().stop(); });
        return made;
    }();
    return *transport;
}

HttpTransport::Completion HttpTransport::onMainThread(QObject* context,
                                                      std::function<void(Result& result)> done) {
    const bool bound = context != nullptr;
    return [bound, context = QPointer<QObject>(context), done = std::move(done)](Result&& result) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // The context is only looked at on the main thread, where it lives.
        QMetaObject::invokeMethod(
            app,
            [bound, context, done, result = std::move(result)]() mutable {
                if (!bound || context)
                    done(result);
            },
            Qt::QueuedConnection);
    };
}

quint64 HttpTransport::start(Request request, Completion completion) {
    return m_engine->start(std::move(request), std::move(completion));
}

void HttpTransport::cancel(quint64 id) {
    m_engine->cancel(id);
}

bool HttpTransport::isNetworkThread() const {
    return m_engine->isNetworkThread();
}

void HttpTransport::trustForTesting(const QByteArray& pemAuthority) {
    m_engine->trust(pemAuthority);
}

void HttpTransport::setOffline(bool noRouteOut) {
    offline.store(noRouteOut, std::memory_order_relaxed);
}

void HttpTransport::stop() {
    m_engine->stop();
}
