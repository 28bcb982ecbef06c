#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableViewCell.h"
#include "support/FixtureServer.h"
#include "support/HeldDiskEntry.h"
#include "support/HostilePictures.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {
QByteArray pngOf(QSize size, QColor colour) {
    return FixtureServer::png(size, colour);
}

// A minimal HTTP server: answers GET <path> from a table; held paths wait for release().
class PictureServer : public QObject {
public:
    QHash<QString, QByteArray> pictures;
    QSet<QString> held;
    QStringList requested;

    PictureServer() {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void release(const QString& path) {
        held.remove(path);
        for (QTcpSocket* socket : m_waiting.values(path))
            answer(socket, path);
        m_waiting.remove(path);
    }

private:
    void read(QTcpSocket* socket) {
        m_buffers[socket] += socket->readAll();
        if (!m_buffers[socket].contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(m_buffers[socket].split(' ').value(1));
        requested.append(path);
        if (held.contains(path))
            m_waiting.insert(path, socket);
        else
            answer(socket, path);
    }
    void answer(QTcpSocket* socket, const QString& path) {
        const bool found = pictures.contains(path);
        const QByteArray body = found ? pictures.value(path) : QByteArray("missing");
        socket->write((found ? "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                             : "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n") +
                      QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QMultiHash<QString, QTcpSocket*> m_waiting;
};

struct Outcome {
    int calls = 0;
    Image image;
    OptionalError error;
};

ImageView::Completion recordInto(Outcome& outcome) {
    return [&outcome](const Image& image, const OptionalError& error, const QUrl&) {
        ++outcome.calls;
        outcome.image = image;
        outcome.error = error;
    };
}

Image placeholder() {
    QImage grey(2, 2, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    return Image(grey);
}

ImageLoader::Completion recordLoad(Outcome& outcome) {
    return [&outcome](const Image& image, const OptionalError& error) {
        ++outcome.calls;
        outcome.image = image;
        outcome.error = error;
    };
}

// Holds the decodings of the chosen paths at their start (the loader's decode watch) until the
// test lets them go, and counts the decodings begun by path. Let them go before the loader goes:
// it waits for the decodings under way.
class HeldDecodings {
public:
    explicit HeldDecodings(std::function<bool(const QString& path)> holds)
        : m_holds(std::move(holds)) {}
    std::function<void(const QUrl& url)> watch() {
        return [this](const QUrl& url) {
            std::unique_lock lock(m_mutex);
            ++m_begun[url.path()];
            if (!m_holds(url.path()))
                return;
            ++m_holding;
            m_changed.wait(lock, [this] { return m_let; });
        };
    }
    int holding() const {
        const std::lock_guard lock(m_mutex);
        return m_holding;
    }
    int begun(const QString& path) const {
        const std::lock_guard lock(m_mutex);
        return m_begun.value(path);
    }
    void let() {
        const std::lock_guard lock(m_mutex);
        m_let = true;
        m_changed.notify_all();
    }

private:
    std::function<bool(const QString& path)> m_holds;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QHash<QString, int> m_begun;
    int m_holding = 0;
    bool m_let = false;
};

// A picture of noise, which no compression makes smaller: a large body for its pixels.
QByteArray noisePng(QSize size) {
    QImage noise(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), size.width());
    return FixtureServer::png(noise);
}

// The bodies the loader set aside in its disk folder while they wait for their decoding: any
// file there that is not an entry (named by a hash alone).
QFileInfoList setAside(const QString& folder) {
    QFileInfoList aside;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        if (file.fileName().contains(u'.'))
            aside.append(file);
    return aside;
}
} // namespace

class ImageLoaderTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_cacheDir;
    std::unique_ptr<ImageLoader> makeLoader() {
        auto loader = std::make_unique<ImageLoader>();
        loader->setDiskCacheDirectory(m_cacheDir.path());
        return loader;
    }

private Q_SLOTS:
    void refusesAddressesThatAreNotWeb_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/hostname";
        QTest::newRow("file upper case") << "FILE:///etc/hostname";
        QTest::newRow("bare path") << "/etc/hostname";
        QTest::newRow("qrc") << "qrc:/images/a.png";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
        QTest::newRow("ftp") << "ftp://127.0.0.1/a.png";
        QTest::newRow("empty") << "";
    }
    void refusesAddressesThatAreNotWeb() {
        QFETCH(QString, address);
        auto loader = makeLoader();
        ImageView view;
        view.setImageLoader(loader.get());
        Outcome outcome;
        view.setImageUrl(QUrl(address), placeholder(), recordInto(outcome));
        QCOMPARE(outcome.calls, 1);
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->code(), int(UrlLoading::BadURL));
        QVERIFY(outcome.image.isNull());
        QCOMPARE(view.image().bitmap(), placeholder().bitmap());
    }

    void loadsThenServesFromMemoryAndDisk() {
        PictureServer server;
        server.pictures.insert("/a.png", pngOf(QSize(6, 4), Qt::red));
        auto loader = makeLoader();
        ImageView view;
        view.setImageLoader(loader.get());
        view.resize(6, 4); // laid out: it asks at once
        Outcome outcome;
        view.setImageUrl(server.url("/a.png"), placeholder(), recordInto(outcome));
        QCOMPARE(view.image().bitmap(), placeholder().bitmap());
        QTRY_COMPARE(outcome.calls, 1);
        QVERIFY(!outcome.error);
        QCOMPARE(view.image().bitmap().size(), QSize(6, 4));

        // The entry is written once the picture is on its way, whole under its name or not at all.
        const QString path = loader->diskCachePath(server.url("/a.png"));
        QTRY_VERIFY(QFile::exists(path));
        QVERIFY(!QFileInfo(path).fileName().contains("a.png"));
        QCOMPARE(QFileInfo(path).dir().absolutePath(), QDir(m_cacheDir.path()).absolutePath());

        // Memory: at once, no request.
        Outcome again;
        view.setImageUrl(server.url("/a.png"), placeholder(), recordInto(again));
        QCOMPARE(again.calls, 1);
        // Disk: a fresh loader on the same folder, no request either.
        auto fresh = makeLoader();
        Outcome fromDisk;
        view.setImageLoader(fresh.get());
        view.setImageUrl(server.url("/a.png"), placeholder(), recordInto(fromDisk));
        QTRY_COMPARE(fromDisk.calls, 1);
        QCOMPARE(fromDisk.image.bitmap().size(), QSize(6, 4));
        QCOMPARE(server.requested, QStringList{"/a.png"});
    }

    // A form is made on a decoding thread from the picture decoded at the size the form asks
    // for (a JPEG decodes smaller), kept in memory under its name beside the plain picture, and
    // made from the disk entry off the main thread when memory lacks it. An entry that no longer
    // decodes is fetched again.
    void keepsAPictureInTheFormAViewAskedFor() {
        PictureServer server;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage green(8, 6, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(green.save(&buffer, "JPEG"));
        server.pictures.insert("/f.png", jpeg);
        QAtomicInt madeOnMainThread = 0;
        QAtomicInt madeFromWidth = 0;
        const ImageForm form{"half",
                             [&](const Image& decoded) {
                                 if (QThread::currentThread() == qApp->thread())
                                     madeOnMainThread.storeRelaxed(1);
                                 madeFromWidth.storeRelaxed(decoded.pixelSize().width());
                                 return decoded;
                             },
                             [](const QSize& stored) { return stored / 2; }};
        const auto loadInto = [&form](ImageLoader& loader, const QUrl& url, Outcome& outcome) {
            loader.load(url, form, [&outcome](const Image& image, const OptionalError& error) {
                ++outcome.calls;
                outcome.image = image;
                outcome.error = error;
            });
        };
        auto loader = makeLoader();
        Outcome fetched;
        loadInto(*loader, server.url("/f.png"), fetched);
        QTRY_COMPARE(fetched.calls, 1);
        QCOMPARE(fetched.image.pixelSize(), QSize(4, 3));
        QCOMPARE(madeFromWidth.loadRelaxed(), 4); // never the full-size picture
        Outcome fromMemory;
        loadInto(*loader, server.url("/f.png"), fromMemory);
        QCOMPARE(fromMemory.calls, 1);
        QCOMPARE(fromMemory.image.pixelSize(), QSize(4, 3));
        QVERIFY(loader->cachedImage(server.url("/f.png")).isNull()); // no full-size copy kept

        QTRY_VERIFY(QFile::exists(loader->diskCachePath(server.url("/f.png"))));
        auto fresh = makeLoader();
        Outcome fromDisk;
        loadInto(*fresh, server.url("/f.png"), fromDisk);
        QCOMPARE(fromDisk.calls, 0);
        QTRY_COMPARE(fromDisk.calls, 1);
        QCOMPARE(fromDisk.image.pixelSize(), QSize(4, 3));
        QCOMPARE(server.requested, QStringList{"/f.png"});

        QFile broken(fresh->diskCachePath(server.url("/f.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        auto third = makeLoader();
        Outcome again;
        loadInto(*third, server.url("/f.png"), again);
        QTRY_COMPARE(again.calls, 1);
        QVERIFY(!again.error);
        QCOMPARE(again.image.pixelSize(), QSize(4, 3));
        QCOMPARE(server.requested, (QStringList{"/f.png", "/f.png"}));
        QVERIFY(!madeOnMainThread.loadRelaxed());
    }

    // A kept picture is read and decoded on a decoding thread: one that takes long (here an
    // entry whose reading ends only when the test lets it) never holds the main thread, and with
    // it every reply a screen waits for.
    void diskEntryIsReadOffTheMainThread() {
        QTemporaryDir folder;
        ImageLoader loader;
        loader.setDiskCacheDirectory(folder.path());
        const QUrl address("http://127.0.0.1:9/kept.png");
        HeldDiskEntry entry(loader.diskCachePath(address), pngOf(QSize(6, 4), Qt::red));
        QVERIFY(entry.made());
        Outcome outcome;
        const quint64 id =
            loader.load(address, [&outcome](const Image& image, const OptionalError& error) {
                ++outcome.calls;
                outcome.image = image;
                outcome.error = error;
            });
        QVERIFY(!entry.gaveUp());
        QVERIFY(id != 0);
        QCOMPARE(outcome.calls, 0);
        entry.let();
        QTRY_COMPARE(outcome.calls, 1);
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.image.pixelSize(), QSize(6, 4));
    }

    // A picture that gives none for good (a reply over the cap, or a whole reply that does not
    // decode or holds more pixels than a picture may have) is remembered: a later load completes
    // at once without a request. A missing one (it may be put back) is asked for again. A load
    // that asks again for failed addresses asks whatever the failure, and what it meets is
    // remembered anew for the others.
    void picturesThatGiveNoneForGoodAreNotFetchedAgain_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("over the cap") << 200 << QByteArray(5 * 1024 * 1024, 'x')
                                      << int(UrlLoading::DataLengthExceedsMaximum) << true;
        // A PNG whose header announces 20,000 × 20,000 pixels.
        QTest::newRow("over the pixels")
            << 200
            << QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200004e2000004e2008020000006c12"
                                   "d16e0000000b49444154789c6360800100000a00017f80745e000000004945"
                                   "4e44ae426082")
            << int(UrlLoading::CannotDecodeContentData) << true;
        QTest::newRow("missing") << 404 << QByteArray() << int(UrlLoading::BadServerResponse)
                                 << false;
        QTest::newRow("an HTML page") << 200 << QByteArray("<html><body>502</body></html>")
                                      << int(UrlLoading::CannotDecodeContentData) << true;
        QByteArray garbage(4096, Qt::Uninitialized);
        QRandomGenerator(58).fillRange(reinterpret_cast<quint32*>(garbage.data()),
                                       garbage.size() / 4);
        QTest::newRow("garbage bytes")
            << 200 << garbage << int(UrlLoading::CannotDecodeContentData) << true;
        QTest::newRow("a PNG cut short") << 200 << pngOf(QSize(64, 64), Qt::red).first(40)
                                         << int(UrlLoading::CannotDecodeContentData) << true;
        // 4800 x 4800 at 16 bits a channel, its data running 3.5 GB past its rows: refused once
        // its rows are inflated, not seconds later.
        QTest::newRow("a PNG whose data runs on past its rows")
            << 200 << runawayPng(QSize(4800, 4800), 16, qint64(7) * 512 * 1024 * 1024)
            << int(UrlLoading::CannotDecodeContentData) << true;
    }
    void picturesThatGiveNoneForGoodAreNotFetchedAgain() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(bool, remembered);
        PictureServer server;
        if (status == 200)
            server.pictures.insert("/p", body);
        auto loader = makeLoader();
        // The third visit asks again.
        for (int visit = 0; visit < 4; ++visit) {
            Outcome outcome;
            const quint64 id = loader->load(
                server.url("/p"), ImageForm{},
                [&outcome](const Image& image, const OptionalError& error) {
                    ++outcome.calls;
                    outcome.image = image;
                    outcome.error = error;
                },
                visit == 2 ? ImageLoader::Failed::AskedAgain : ImageLoader::Failed::Remembered);
            QCOMPARE(id == 0, visit % 2 == 1 && remembered);
            QTRY_COMPARE(outcome.calls, 1);
            QVERIFY(outcome.image.isNull());
            QVERIFY(outcome.error);
            QCOMPARE(outcome.error->code(), code);
        }
        QCOMPARE(server.requested.size(), remembered ? 2 : 4);
    }

    // Qt's readers allocate no more than its limit allows, which is no rule of the app's: a
    // picture of 16 bits a channel takes eight bytes a pixel as decoded, twice what an ordinary
    // one does, and one within the pixel budget is decoded and drawn like any other.
    void deepPicturesWithinTheBudgetAreDrawn_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("16-bit colour, 2,000 x 9,000") << QSize(2000, 9000) << false;
        QTest::newRow("16-bit colour and alpha, at the budget") << QSize(4096, 6144) << true;
    }
    void deepPicturesWithinTheBudgetAreDrawn() {
        QFETCH(QSize, size);
        QFETCH(bool, alpha);
        QCOMPARE_LE(qint64(size.width()) * size.height(), Image::MaximumPixels);
        const QColor colour(0x20, 0x90, 0xd0);
        PictureServer server;
        {
            QImage deep(size, alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
            deep.fill(colour);
            server.pictures.insert("/deep.png", FixtureServer::png(deep));
        }
        auto loader = makeLoader();
        ImageView view;
        view.setImageLoader(loader.get());
        view.resize(20, 90);
        Outcome outcome;
        // Whole, as the full-screen viewer holds it: any other view keeps it at its own pixels.
        view.setImageUrl(server.url("/deep.png"), ImageForm::fullSize(), placeholder(),
                         recordInto(outcome));
        // Tens of megabytes to inflate, however slow the machine.
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 120000);
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.image.pixelSize(), size);
        QCOMPARE(outcome.image.bitmap().depth(), 64);
        const QImage shown = view.grab().toImage();
        QCOMPARE(shown.pixelColor(shown.rect().center()).rgb(), colour.rgb());
        QCOMPARE(server.requested, QStringList{"/deep.png"});
    }

    // Small pictures are decoded apart from large ones: an avatar asked for while a large
    // picture is being decoded (here, one held at the start of its decoding) lands at once,
    // not after it.
    void smallPicturesNeverWaitForALargeOne() {
        PictureServer server;
        server.pictures.insert("/large.png", pngOf(QSize(2400, 1600), Qt::darkGreen));
        server.pictures.insert("/small.png", pngOf(QSize(40, 40), Qt::red));
        auto loader = makeLoader();
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        bool let = false;
        loader->setDecodeWatch([&](const QUrl& url) {
            if (url.path() != QLatin1String("/large.png"))
                return;
            std::unique_lock lock(mutex);
            holding = true;
            changed.wait(lock, [&let] { return let; });
        });
        const auto letGo = [&] {
            const std::lock_guard lock(mutex);
            let = true;
            changed.notify_all();
        };
        // The held decoding ends before the loader does, also when the test fails.
        const auto atEnd = qScopeGuard(letGo);
        const auto isHolding = [&] {
            const std::lock_guard lock(mutex);
            return holding;
        };
        Outcome large;
        Outcome small;
        const auto record = [](Outcome& outcome) {
            return [&outcome](const Image& image, const OptionalError& error) {
                ++outcome.calls;
                outcome.image = image;
                outcome.error = error;
            };
        };
        loader->load(server.url("/large.png"), record(large));
        QTRY_VERIFY(isHolding());
        loader->load(server.url("/small.png"), record(small));
        QTRY_COMPARE(small.calls, 1);
        QCOMPARE(small.image.pixelSize(), QSize(40, 40));
        QCOMPARE(large.calls, 0);
        letGo();
        QTRY_COMPARE(large.calls, 1);
        QCOMPARE(large.image.pixelSize(), QSize(2400, 1600));
    }

    // A transfer's turn ends with its body: pictures asked after large ones whose decodings wait
    // (here, held) are fetched and drawn at once, however many large bodies wait, and the bodies
    // waiting hold no more memory than their bound, the rest set aside on disk until their turn.
    void picturesAskedLaterNeverWaitForTheDecodingOfOthers() {
        constexpr int Large = 8;
        constexpr int Small = 20;
        // 3.6 MB each, under the reply cap of 4 MiB: eight are twice what four transfers held.
        const QByteArray large = noisePng(QSize(1200, 1000));
        QVERIFY(large.size() > 3'000'000 && large.size() < 4 * 1024 * 1024);
        PictureServer server;
        for (int i = 0; i < Large; ++i)
            server.pictures.insert(QStringLiteral("/large%1.png").arg(i), large);
        for (int i = 0; i < Small; ++i)
            server.pictures.insert(QStringLiteral("/small%1.png").arg(i),
                                   pngOf(QSize(40, 40), QColor::fromHsv(i * 17, 200, 200)));
        QTemporaryDir folder;
        HeldDecodings held([](const QString& path) { return path.startsWith("/large"); });
        ImageLoader loader;
        loader.setDiskCacheDirectory(folder.path());
        loader.setDecodeWatch(held.watch());
        const auto atEnd = qScopeGuard([&held] { held.let(); });
        QList<Outcome> larges(Large);
        QList<Outcome> smalls(Small);
        for (int i = 0; i < Large; ++i)
            loader.load(server.url(QStringLiteral("/large%1.png").arg(i)), recordLoad(larges[i]));
        QTRY_COMPARE(held.holding(), 1);
        for (int i = 0; i < Small; ++i)
            loader.load(server.url(QStringLiteral("/small%1.png").arg(i)), recordLoad(smalls[i]));
        QTRY_COMPARE(server.requested.size(), Large + Small);
        for (const Outcome& small : std::as_const(smalls)) {
            QTRY_COMPARE(small.calls, 1);
            QVERIFY(!small.error);
            QCOMPARE(small.image.pixelSize(), QSize(40, 40));
        }
        // Seven large bodies wait behind the held one: in memory within the bound, the rest in
        // files of their own.
        const auto bytesAside = [&folder] {
            qint64 bytes = 0;
            for (const QFileInfo& file : setAside(folder.path()))
                bytes += file.size();
            return bytes;
        };
        QTRY_COMPARE(loader.waitingBodyBytes() + bytesAside(), (Large - 1) * large.size());
        QCOMPARE_LE(loader.waitingBodyBytes(), ImageLoader::WaitingBodyBytes / 2);
        QVERIFY(bytesAside() > 0);
        QCOMPARE(held.holding(), 1); // one large picture decoded at once
        for (const Outcome& outcome : std::as_const(larges))
            QCOMPARE(outcome.calls, 0);

        held.let();
        for (const Outcome& outcome : std::as_const(larges)) {
            QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 60000);
            QVERIFY(!outcome.error);
            QCOMPARE(outcome.image.pixelSize(), QSize(1200, 1000));
        }
        // What was set aside is gone once decoded; every picture is kept as its entry.
        QTRY_VERIFY(setAside(folder.path()).isEmpty());
        QTRY_COMPARE(QDir(folder.path()).entryList(QDir::Files).size(), Large + Small);
        QCOMPARE(server.requested.size(), Large + Small);
    }

    // A small picture's decoding that proves slow (held here, as a reader that takes long would
    // be) gives way: the pictures behind it are decoded beside it. Past the slow ones that may
    // go on beside the others, the next one that proves slow is cut short and decoded again,
    // to its end, once one of them is done: a JPEG whose scans run on (each over the whole
    // picture) costs its own time, never that of the pictures behind it.
    void aSlowDecodingNeverHoldsTheSmallPicturesBehindIt_data() {
        QTest::addColumn<int>("slow");
        QTest::addColumn<bool>("endless");
        QTest::newRow("one held") << 1 << false;
        QTest::newRow("two held") << 2 << false;
        QTest::newRow("two held, then scans that run on") << 2 << true;
    }
    void aSlowDecodingNeverHoldsTheSmallPicturesBehindIt() {
        QFETCH(int, slow);
        QFETCH(bool, endless);
        PictureServer server;
        for (int i = 0; i < slow; ++i)
            server.pictures.insert(QStringLiteral("/slow%1.png").arg(i),
                                   pngOf(QSize(30, 30), Qt::darkRed));
        // A megapixel, decoded with the small pictures: its scans would take over a second, and
        // it may take a quarter.
        server.pictures.insert("/endless.jpg", endlessScansJpeg(QSize(1024, 1024), 4'000'000));
        for (int i = 0; i < 5; ++i)
            server.pictures.insert(QStringLiteral("/next%1.png").arg(i),
                                   pngOf(QSize(20, 20), Qt::darkBlue));
        HeldDecodings held([](const QString& path) { return path.startsWith("/slow"); });
        auto loader = makeLoader();
        loader->setDecodeWatch(held.watch());
        const auto atEnd = qScopeGuard([&held] { held.let(); });
        QList<Outcome> slows(slow);
        for (int i = 0; i < slow; ++i) {
            loader->load(server.url(QStringLiteral("/slow%1.png").arg(i)), recordLoad(slows[i]));
            QTRY_COMPARE(held.holding(), i + 1);
        }
        Outcome runsOn;
        if (endless) {
            loader->load(server.url("/endless.jpg"), recordLoad(runsOn));
            QTRY_COMPARE(held.begun("/endless.jpg"), 1);
        }
        QList<Outcome> next(5);
        for (int i = 0; i < 5; ++i)
            loader->load(server.url(QStringLiteral("/next%1.png").arg(i)), recordLoad(next[i]));
        for (const Outcome& outcome : std::as_const(next)) {
            QTRY_COMPARE(outcome.calls, 1);
            QVERIFY(!outcome.error);
            QCOMPARE(outcome.image.pixelSize(), QSize(20, 20));
        }
        for (const Outcome& outcome : std::as_const(slows))
            QCOMPARE(outcome.calls, 0);
        QCOMPARE(runsOn.calls, 0);
        held.let();
        for (const Outcome& outcome : std::as_const(slows)) {
            QTRY_COMPARE(outcome.calls, 1);
            QCOMPARE(outcome.image.pixelSize(), QSize(30, 30));
        }
        if (endless) {
            // Refused once its own time ran out, on its second decoding.
            QTRY_COMPARE_WITH_TIMEOUT(runsOn.calls, 1, 60000);
            QVERIFY(runsOn.error);
            QCOMPARE(runsOn.error->code(), int(UrlLoading::CannotDecodeContentData));
            QCOMPARE(held.begun("/endless.jpg"), 2);
        }
    }

    void failedLoadKeepsThePlaceholder() {
        PictureServer server;
        server.pictures.insert("/text", "not a picture");
        auto loader = makeLoader();
        ImageView view;
        view.setImageLoader(loader.get());
        for (const QString& path : {QStringLiteral("/missing.png"), QStringLiteral("/text")}) {
            Outcome outcome;
            view.setImageUrl(server.url(path), placeholder(), recordInto(outcome));
            QTRY_COMPARE(outcome.calls, 1);
            QVERIFY(outcome.error);
            QCOMPARE(view.image().bitmap(), placeholder().bitmap());
            QVERIFY(!QFile::exists(loader->diskCachePath(server.url(path))));
        }
    }

    void lateLoadNeverLandsInReusedCell() {
        PictureServer server;
        server.pictures.insert("/old.png", pngOf(QSize(3, 3), Qt::red));
        server.pictures.insert("/new.png", pngOf(QSize(5, 5), Qt::blue));
        server.held.insert("/old.png");
        auto loader = makeLoader();
        TableViewCell cell(TableViewCell::Style::Default, "row");
        cell.imageView()->setImageLoader(loader.get());
        // Another view still wants the old picture, so its transfer runs to the end.
        ImageView other;
        other.setImageLoader(loader.get());
        Outcome stale;
        Outcome otherOutcome;
        cell.imageView()->setImageUrl(server.url("/old.png"), placeholder(), recordInto(stale));
        other.setImageUrl(server.url("/old.png"), placeholder(), recordInto(otherOutcome));
        QTRY_VERIFY(server.requested.contains("/old.png"));

        cell.prepareForReuse();
        QVERIFY(cell.imageView()->image().isNull());
        Outcome current;
        cell.imageView()->setImageUrl(server.url("/new.png"), placeholder(), recordInto(current));
        QTRY_COMPARE(current.calls, 1);
        server.release("/old.png");
        QTRY_COMPARE(otherOutcome.calls, 1);
        QCOMPARE(other.image().bitmap().size(), QSize(3, 3));
        QCOMPARE(stale.calls, 0);
        QCOMPARE(cell.imageView()->image().bitmap().size(), QSize(5, 5));
    }

    // A picture set by hand (the one the user just chose, say) wins over a load still running:
    // the late picture never replaces it, also when another view keeps the transfer alive.
    void pictureSetByHandWinsOverALateLoad() {
        PictureServer server;
        server.pictures.insert("/banner.png", pngOf(QSize(3, 3), Qt::red));
        server.held.insert("/banner.png");
        auto loader = makeLoader();
        ImageView banner;
        banner.setImageLoader(loader.get());
        ImageView other;
        other.setImageLoader(loader.get());
        Outcome late;
        Outcome otherOutcome;
        banner.setImageUrl(server.url("/banner.png"), placeholder(), recordInto(late));
        other.setImageUrl(server.url("/banner.png"), placeholder(), recordInto(otherOutcome));
        QTRY_VERIFY(server.requested.contains("/banner.png"));

        QImage chosen(7, 7, QImage::Format_RGB32);
        chosen.fill(Qt::green);
        banner.setImage(Image(chosen));
        server.release("/banner.png");
        QTRY_COMPARE(otherOutcome.calls, 1);
        QCOMPARE(other.image().bitmap().size(), QSize(3, 3));
        QCOMPARE(late.calls, 0);
        QCOMPARE(banner.image().bitmap().size(), QSize(7, 7));
    }

    void buttonShowsOnlyThePictureItAskedForLast() {
        PictureServer server;
        server.pictures.insert("/old.png", pngOf(QSize(3, 3), Qt::red));
        server.pictures.insert("/new.png", pngOf(QSize(5, 5), Qt::blue));
        server.held.insert("/old.png");
        ImageLoader::shared()->setDiskCacheDirectory(m_cacheDir.path());
        const QPixmap grey = QPixmap::fromImage(placeholder().bitmap());
        Button button;
        // Another button keeps the old transfer alive until it ends.
        Button other;
        button.setImageUrl(server.url("/old.png"), Button::State::Normal, grey);
        other.setImageUrl(server.url("/old.png"), Button::State::Selected, grey);
        QCOMPARE(button.image().size(), QSize(2, 2));
        QTRY_VERIFY(server.requested.contains("/old.png"));

        button.setImageUrl(server.url("/new.png"), Button::State::Normal, grey);
        QTRY_COMPARE(button.image().size(), QSize(5, 5));
        server.release("/old.png");
        QTRY_COMPARE(other.image(Button::State::Selected).size(), QSize(3, 3));
        QVERIFY(other.image(Button::State::Normal).isNull());
        QCOMPARE(button.image().size(), QSize(5, 5));
        ImageLoader::shared()->clearMemoryCache();
    }

    // A view keeps a picture at the pixels it shows it at, not at the picture's own: a 4800 ×
    // 4800 reply (88 MB decoded) in a 40-point round avatar is kept at 80 × 80 on a screen of
    // two pixels a point. The picture keeps its proportions and covers the box (fits inside it
    // for AspectFit); a view not laid out yet keeps it within the screen's pixels; only the
    // full-size form (the full-screen viewer's) keeps it whole.
    void viewKeepsThePictureAtItsOwnPixels_data() {
        QTest::addColumn<bool>("button");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSizeF>("box"); // empty: never laid out
        QTest::addColumn<bool>("fullSize");
        QTest::addColumn<QSize>("kept");
        const int fill = int(ImageView::ContentMode::AspectFill);
        QTest::newRow("round avatar") << false << fill << QSizeF(40, 40) << false << QSize(80, 80);
        QTest::newRow("banner, scaled to fill") << false << int(ImageView::ContentMode::ScaleToFill)
                                                << QSizeF(375, 150) << false << QSize(750, 750);
        QTest::newRow("aspect fit") << false << int(ImageView::ContentMode::AspectFit)
                                    << QSizeF(100, 50) << false << QSize(100, 100);
        QTest::newRow("not laid out: the screen's pixels")
            << false << fill << QSizeF() << false << QSize(750, 750);
        QTest::newRow("avatar button") << true << 0 << QSizeF(45, 45) << false << QSize(90, 90);
        QTest::newRow("button not laid out") << true << 0 << QSizeF() << false << QSize(750, 750);
        QTest::newRow("full-size form")
            << false << fill << QSizeF(40, 40) << true << QSize(4800, 4800);
    }
    void viewKeepsThePictureAtItsOwnPixels() {
        QFETCH(bool, button);
        QFETCH(int, mode);
        QFETCH(QSizeF, box);
        QFETCH(bool, fullSize);
        QFETCH(QSize, kept);
        ScreenMetrics::setPixelRatio(2);
        const auto back = qScopeGuard([] { ScreenMetrics::setPixelRatio(0); });
        static const QByteArray huge = FixtureServer::png(QSize(4800, 4800), Qt::darkCyan);
        PictureServer server;
        server.pictures.insert("/huge.png", huge);
        constexpr int Decoding = 120000; // ends a failing test only
        if (button) {
            ImageLoader::shared()->setDiskCacheDirectory(m_cacheDir.path());
            const auto forget = qScopeGuard([] { ImageLoader::shared()->clearMemoryCache(); });
            Button avatar;
            if (!box.isEmpty())
                avatar.resize(box.toSize());
            avatar.setImageUrl(server.url("/huge.png"), Button::State::Normal,
                               QPixmap::fromImage(placeholder().bitmap()));
            QTRY_VERIFY_WITH_TIMEOUT(!avatar.isLoadingImage(), Decoding);
            QCOMPARE(avatar.image().size(), kept);
            return;
        }
        auto loader = makeLoader();
        ImageView view;
        view.setImageLoader(loader.get());
        view.setContentMode(ImageView::ContentMode(mode));
        if (!box.isEmpty())
            view.resize(box.toSize());
        Outcome outcome;
        if (fullSize)
            view.setImageUrl(server.url("/huge.png"), ImageForm::fullSize(), placeholder(),
                             recordInto(outcome));
        else
            view.setImageUrl(server.url("/huge.png"), placeholder(), recordInto(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, Decoding);
        QVERIFY(!outcome.error);
        QCOMPARE(view.image().pixelSize(), kept);
        QCOMPARE(outcome.image.pixelSize(), kept);
    }

    // A view given its size in the turn it asks for its picture (a cell filled, then laid out)
    // asks once, at the pixels it is drawn at: the loader makes the picture in that form alone,
    // and the first picture to land is already at those pixels.
    void viewLaidOutAfterAskingAsksOnceAtItsPixels_data() {
        QTest::addColumn<bool>("button");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QSize>("kept");
        QTest::newRow("round avatar") << false << int(ImageView::ContentMode::AspectFill)
                                      << QSizeF(50, 50) << QSize(100, 100);
        QTest::newRow("aspect fit") << false << int(ImageView::ContentMode::AspectFit)
                                    << QSizeF(100, 50) << QSize(100, 100);
        QTest::newRow("avatar button") << true << 0 << QSizeF(44, 44) << QSize(88, 88);
    }
    void viewLaidOutAfterAskingAsksOnceAtItsPixels() {
        QFETCH(bool, button);
        QFETCH(int, mode);
        QFETCH(QSizeF, box);
        QFETCH(QSize, kept);
        ScreenMetrics::setPixelRatio(2);
        const auto back = qScopeGuard([] { ScreenMetrics::setPixelRatio(0); });
        PictureServer server;
        server.pictures.insert("/face.png", pngOf(QSize(600, 600), Qt::darkMagenta));
        const QUrl address = server.url("/face.png");
        if (button) {
            ImageLoader::shared()->setDiskCacheDirectory(m_cacheDir.path());
            const auto forget = qScopeGuard([] { ImageLoader::shared()->clearMemoryCache(); });
            QSignalSpy made(ImageLoader::shared(), &ImageLoader::makingPicture);
            Button avatar;
            avatar.setImageUrl(address, Button::State::Normal,
                               QPixmap::fromImage(placeholder().bitmap()));
            avatar.setGeometry(QRect(QPoint(10, 10), box.toSize()));
            QTRY_VERIFY(!avatar.isLoadingImage());
            QCOMPARE(avatar.image().size(), kept);
            QCOMPARE(made.size(), 1);
            QCOMPARE(made.first(),
                     (QVariantList{address, ImageForm::forBox(box, ImageForm::Fit::Cover,
                                                              ImageForm::ratioOf(avatar))
                                                .name}));
            return;
        }
        auto loader = makeLoader();
        QSignalSpy made(loader.get(), &ImageLoader::makingPicture);
        ImageView view;
        view.setImageLoader(loader.get());
        view.setContentMode(ImageView::ContentMode(mode));
        Outcome outcome;
        view.setImageUrl(address, placeholder(), recordInto(outcome));
        view.setGeometry(QRect(QPoint(10, 10), box.toSize()));
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(outcome.image.pixelSize(), kept);
        QVERIFY(!view.isLoading());
        const ImageForm::Fit fit = mode == int(ImageView::ContentMode::AspectFit)
                                       ? ImageForm::Fit::Inside
                                       : ImageForm::Fit::Cover;
        QCOMPARE(made.size(), 1);
        QCOMPARE(
            made.first(),
            (QVariantList{address, ImageForm::forBox(box, fit, ImageForm::ratioOf(view)).name}));
        QCOMPARE(server.requested, QStringList{"/face.png"});
    }

    // A view that grows past the box it asked for asks again at its new size, showing what it
    // has meanwhile; one that shrinks keeps what it has. A picture set by hand is never replaced.
    void viewAsksAgainWhenItGrows() {
        ScreenMetrics::setPixelRatio(2);
        const auto back = qScopeGuard([] { ScreenMetrics::setPixelRatio(0); });
        PictureServer server;
        server.pictures.insert("/large.png", pngOf(QSize(1200, 600), Qt::darkRed));
        auto loader = makeLoader();
        ImageView view;
        view.setImageLoader(loader.get());
        view.setContentMode(ImageView::ContentMode::AspectFill);
        view.resize(30, 30);
        view.show();
        Outcome outcome;
        view.setImageUrl(server.url("/large.png"), placeholder(), recordInto(outcome));
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(view.image().pixelSize(), QSize(120, 60));

        view.resize(20, 20);
        QVERIFY(!view.isLoading());
        // Grown, it asks for half as much again: 150 × 120 points, 300 × 240 pixels covered.
        view.resize(100, 80);
        QVERIFY(view.isLoading());
        QCOMPARE(view.image().pixelSize(), QSize(120, 60)); // shown until the new one lands
        QTRY_VERIFY(!view.isLoading());
        QCOMPARE(view.image().pixelSize(), QSize(480, 240));
        QCOMPARE(outcome.calls, 1); // the completion belongs to the load the caller asked for
        view.resize(140, 110);
        QVERIFY(!view.isLoading());

        QImage chosen(7, 7, QImage::Format_RGB32);
        chosen.fill(Qt::green);
        view.setImage(Image(chosen));
        view.resize(300, 300);
        QVERIFY(!view.isLoading());
        QCOMPARE(view.image().pixelSize(), QSize(7, 7));
        QCOMPARE(server.requested, QStringList{"/large.png"}); // asked again from the disk
    }

    // Views of one picture at different sizes share its one transfer and its one decoding, each
    // form made from it. A view given its size only while the picture was on its way (bounded by
    // the screen meanwhile) keeps that transfer and is brought to its own size once the picture
    // landed, from the disk entry.
    void formsOfOnePictureShareOneTransfer() {
        ScreenMetrics::setPixelRatio(2);
        const auto back = qScopeGuard([] { ScreenMetrics::setPixelRatio(0); });
        PictureServer server;
        server.pictures.insert("/shared.png", pngOf(QSize(1200, 1200), Qt::darkBlue));
        server.held.insert("/shared.png");
        auto loader = makeLoader();
        std::atomic<int> decodings = 0;
        loader->setDecodeWatch([&decodings](const QUrl&) { ++decodings; });
        ImageView small;
        ImageView large;
        ImageView unsized;
        small.resize(20, 20);
        large.resize(100, 100);
        for (ImageView* view : {&small, &large, &unsized}) {
            view->setImageLoader(loader.get());
            view->setImageUrl(server.url("/shared.png"));
        }
        QTRY_VERIFY(server.requested.contains("/shared.png"));
        unsized.resize(50, 50);
        server.release("/shared.png");
        QTRY_VERIFY(!small.isLoading() && !large.isLoading() && !unsized.isLoading());
        QCOMPARE(small.image().pixelSize(), QSize(40, 40));
        QCOMPARE(large.image().pixelSize(), QSize(200, 200));
        QCOMPARE(unsized.image().pixelSize(), QSize(100, 100));
        QCOMPARE(server.requested, QStringList{"/shared.png"});
        QCOMPARE(decodings.load(), 2); // the transfer's, then the unsized view's own size
    }

    void removesOnlyEntriesOlderThanAWeek() {
        PictureServer server;
        server.pictures.insert("/old.png", pngOf(QSize(2, 2), Qt::red));
        server.pictures.insert("/recent.png", pngOf(QSize(2, 2), Qt::blue));
        QTemporaryDir dir;
        ImageLoader loader;
        loader.setDiskCacheDirectory(dir.path());
        QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        loader.setClock([&now] { return now; });
        for (const QString& path : {QStringLiteral("/old.png"), QStringLiteral("/recent.png")}) {
            Outcome outcome;
            loader.load(server.url(path), [&outcome](const Image& image, const OptionalError&) {
                ++outcome.calls;
                outcome.image = image;
            });
            QTRY_COMPARE(outcome.calls, 1);
            now = now.addDays(2);
        }
        now = now.addDays(5).addSecs(-60);
        // old was written at t, recent at t + 2 days; now is t + 9 days - 1 minute.
        QCOMPARE(loader.removeExpiredDiskEntries(), 1);
        QVERIFY(!QFile::exists(loader.diskCachePath(server.url("/old.png"))));
        QVERIFY(QFile::exists(loader.diskCachePath(server.url("/recent.png"))));
    }
};

QTEST_MAIN(ImageLoaderTest)
#include "tst_imageloader.moc"
