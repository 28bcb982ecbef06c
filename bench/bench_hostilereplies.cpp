// Peak memory and time to fail of the transfers that meet a hostile server at the deployment's
// own figures (4 MB cap, 30 s stall, 60 s deadline), through the app's one client: a POST whose
// reply never ends (plain and chunked), a GET whose head never ends, one whose trailers never
// end, a GET whose small gzip body decodes to 256 MB, 300 pictures just under the cap asked
// for at once, and a picture of 4800 x 4800 pixels whose PNG data runs 3.5 GB past its rows (16
// bits a channel, 8 bits, and the first inside an icon), asked for through the picture loader. Each
// case runs in a child process of its own, so that its peak is its own; the peak is the child's
// high-water mark of resident memory above what it held when the case started. The bare side is a
// bare QNetworkAccessManager GET of the endless head, as the app's GETs went before, given a few
// seconds.
#include "platform/foundation/HttpClient.h"
#include "platform/ui/ImageLoader.h"
#include "support/FixtureServer.h"
#include "support/HostilePictures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <limits>
#include <zlib.h>

namespace {

constexpr qint64 Cap = 4 * 1024 * 1024;
constexpr qint64 PeakTargetKiB = 64 * 1024;
constexpr qint64 TimeTargetMs = 2000;
constexpr int BareSecondsAllowed = 5;

qint64 statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Forgets the high-water mark so far, so that the case's own peak is what the kernel reports.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray gzipOfZeros(qint64 size) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray out;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (qint64 left = size; left > 0;) {
        const qint64 n = qMin<qint64>(left, zeros.size());
        left -= n;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        z.avail_in = uInt(n);
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            deflate(&z, left > 0 ? Z_NO_FLUSH : Z_FINISH);
            out.append(buffer.constData(), buffer.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

struct Outcome {
    int code = 0;
    bool ended = false;
};

// Runs one case in this process and prints "<peak KiB> <ms> <code> <ended>".
int runCase(const QString& name) {
    FixtureServer server;
    FixtureReply reply;
    QByteArray method = "POST";
    if (name == "endless POST" || name == "endless chunked POST") {
        reply.streamBytes = std::numeric_limits<qint64>::max();
        reply.chunked = name.contains("chunked");
    } else if (name.contains("endless head") || name == "endless trailers GET") {
        reply = FixtureServer::json("{}");
        reply.streamBytes = std::numeric_limits<qint64>::max();
        reply.endlessHead = name.contains("head");
        reply.endlessTrailers = !reply.endlessHead;
        method = "GET";
    } else if (name == "gzip bomb GET") {
        reply = FixtureServer::json(gzipOfZeros(qint64(256) * 1024 * 1024));
        reply.headers = {{"Content-Encoding", "gzip"}};
        method = "GET";
    } else if (name.startsWith("runaway PNG")) {
        constexpr qint64 PastTheRows = qint64(7) * 512 * 1024 * 1024;
        reply.contentType = "image/png";
        reply.body = runawayPng(QSize(4800, 4800), name.contains("8-bit") ? 8 : 16, PastTheRows);
        if (name.contains("icon"))
            reply.body = iconAround(reply.body);
        method = "GET";
    } else if (name == "300 pictures") {
        reply.contentType = "image/png";
        reply.body = QByteArray(Cap - 1024, 'p'); // no picture: each fails once it is decoded
        server.setResponder([reply](const RecordedRequest&) { return reply; });
    }
    server.setReply(method, "/hostile", reply);
    const QString url = server.baseUrl() + "hostile";

    Outcome outcome;
    HttpClient client;
    QNetworkAccessManager bare;
    ImageLoader loader;
    QTemporaryDir cache;
    loader.setDiskCacheDirectory(cache.path());
    QCoreApplication::processEvents();
    const qint64 before = statusKiB("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    const auto failed = [&](const Error& error) {
        outcome.ended = true;
        outcome.code = error.code();
    };
    const auto succeeded = [&](const QJsonValue&) { outcome.ended = true; };
    int timeLimitMs = 90000;
    if (name == "300 pictures") {
        int done = 0;
        for (int i = 0; i < 300; ++i)
            loader.load(QUrl(server.baseUrl() + "pic/" + QString::number(i)),
                        [&](const Image&, const OptionalError& error) {
                            outcome.code = error ? error->code() : 0;
                            outcome.ended = ++done == 300;
                        });
    } else if (name.startsWith("runaway PNG")) {
        loader.load(QUrl(url), [&](const Image& image, const OptionalError& error) {
            outcome.code = error ? error->code() : image.isNull() ? -1 : 0;
            outcome.ended = true;
        });
    } else if (name == "bare endless head GET") {
        // What the app's GETs did before: Qt's GET, its body read as it comes and aborted at the
        // cap (a head that never ends never gets there).
        QNetworkReply* qtReply = bare.get(QNetworkRequest(QUrl(url)));
        qtReply->setReadBufferSize(64 * 1024);
        qint64 taken = 0;
        QObject::connect(qtReply, &QNetworkReply::readyRead, qtReply, [&] {
            taken += qtReply->readAll().size();
            if (taken > Cap)
                qtReply->abort();
        });
        QObject::connect(qtReply, &QNetworkReply::finished, qtReply, [&] {
            outcome.ended = true;
            outcome.code = int(qtReply->error());
        });
        timeLimitMs = BareSecondsAllowed * 1000;
    } else if (method == "GET") {
        client.GET(url, {}, succeeded, failed);
    } else {
        client.POST(url, {{"a", 1}}, succeeded, failed);
    }
    if (!QTest::qWaitFor([&] { return outcome.ended; }, timeLimitMs))
        std::fprintf(stderr, "%s: no ending within %d ms\n", method.constData(), timeLimitMs);
    const qint64 elapsed = clock.elapsed();
    const qint64 peak = statusKiB("VmHWM:") - before;
    std::printf("%lld %lld %d %d\n", qint64(peak), qint64(elapsed), outcome.code,
                int(outcome.ended));
    std::fflush(stdout);
    // A connection Qt left open would keep this process from ending: leave without tidying up.
    std::_Exit(0);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 1)
        return runCase(QString::fromUtf8(argv[1]));

    bool missed = false;
    std::printf("%-22s %12s %12s %8s\n", "case", "peak (MiB)", "ended (ms)", "code");
    for (const char* name :
         {"endless POST", "endless chunked POST", "endless head GET", "endless trailers GET",
          "gzip bomb GET", "300 pictures", "runaway PNG", "runaway PNG, 8-bit",
          "runaway PNG in an icon", "bare endless head GET"}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromUtf8(name)});
        child.waitForFinished(180000);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        const qint64 peakKiB = figures.value(0).toLongLong();
        const qint64 ms = figures.value(1).toLongLong();
        const bool ended = figures.value(3) == "1";
        const bool ours = !QByteArray(name).startsWith("bare");
        std::printf("%-22s %12.1f %12s %8s\n", name, peakKiB / 1024.0,
                    ended ? QByteArray::number(ms).constData() : "(not)",
                    figures.value(2).constData());
        // 300 pictures take as long as 1.2 GB over loopback takes: only their memory is held to
        // a target.
        const bool timed = QByteArray(name) != "300 pictures";
        if (ours && (!ended || peakKiB > PeakTargetKiB || (timed && ms > TimeTargetMs)))
            missed = true;
    }
    std::printf("targets: ours within %lld MiB above the start and (but the pictures) %lld ms\n",
                PeakTargetKiB / 1024, TimeTargetMs);
    return missed ? 1 : 0;
}
