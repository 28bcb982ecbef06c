// The bare side of bench_homestart: a plain Qt program, linked with Qt Widgets and Network alone,
// that does the work of a logged-in start into a home with nothing around it.
//
//   bare_home <base address> <requests file> <list key> <manifest>
//
// It sends the requests of the start (the gateway, the login, then the home's requests at once),
// reads each reply whole, parses it, checks its envelope and keeps its rows (the largest list
// under the key, else the largest list of objects) in a model. It draws what the manifest lists
// (the texts and pictures our side showed at its frame, see bench_homestart.cpp): each text as a
// label of its size and weight; each picture fetched once the reply that names it is in (each
// address once, however many boxes show it, as ours keeps one picture per address), decoded
// off the main thread at the size it is shown (a JPEG at a fraction of its scale, as ours), cut
// to fill its box where ours fills and rounded as ours rounds; the blurred picture blurred
// with Qt's own blur (QGraphicsBlurEffect, which works on a half-size copy at that radius) and
// drawn under the rest. Where our side showed a grid of
// rows (the teacher's children), a QListView grid of the rows lies in its place, each tile's
// picture fetched when the tile is first painted.
//
// Prints the time of the frame (the end of the painted pass in which every reply, text and
// picture on view is shown, FrameProbe.h; ms on the monotonic clock since SPW_BENCH_T0_NS) and
// the number of rows.
#include "FrameProbe.h"
#include "LaunchClock.h"

#include <QBuffer>
#include <QFile>
#include <QGraphicsBlurEffect>
#include <QHash>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
struct Request {
    QByteArray method;
    QByteArray target;
    QByteArray contentType;
    QByteArray body;
};

// One request a line: method, target, content type and the body in base64, tab-separated.
QList<Request> readRequests(const QString& path) {
    QList<Request> requests;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 4)
            requests.append({fields[0], fields[1], fields[2], QByteArray::fromBase64(fields[3])});
    }
    return requests;
}

// The largest array of objects anywhere in the reply (under `key` when given): the rows a screen
// would list.
QJsonArray largestList(const QJsonValue& value, const QString& key, bool underKey) {
    QJsonArray best;
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (underKey && !array.isEmpty() && array.first().isObject())
            best = array;
        for (const QJsonValue& item : array) {
            const QJsonArray inner = largestList(item, key, false);
            if (inner.size() > best.size())
                best = inner;
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QJsonArray inner = largestList(it.value(), key, key.isEmpty() || it.key() == key);
            if (inner.size() > best.size())
                best = inner;
        }
    }
    return best;
}

// The manifest's lines (see bench_homestart.cpp).
struct Text {
    QRectF box;
    int pixelSize = 12;
    bool bold = false;
    bool wraps = false;
    Qt::Alignment alignment;
    QString text;
};

struct Picture {
    QRectF box;
    qreal radius = 0;
    bool fills = false;
    qreal blur = 0; // a blurred copy drawn over the box, of this radius
    QUrl url;
};

struct Manifest {
    QList<Text> texts;
    QList<Picture> pictures;
    std::optional<QRectF> grid;
};

Manifest readManifest(const QString& path) {
    Manifest manifest;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return manifest;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 5)
            continue;
        const QRectF box(f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble());
        if (f[0] == "text" && f.size() == 10)
            manifest.texts.append({box, f[5].toInt(), f[6] == "1", f[7] == "1",
                                   Qt::Alignment(f[8].toInt()),
                                   QString::fromUtf8(QByteArray::fromBase64(f[9]))});
        else if (f[0] == "picture" && f.size() == 8)
            manifest.pictures.append(
                {box, f[5].toDouble(), f[6] == "1", 0, QUrl::fromEncoded(f[7])});
        else if (f[0] == "blur" && f.size() == 7)
            manifest.pictures.append({box, 0, true, f[5].toDouble(), QUrl::fromEncoded(f[6])});
        else if (f[0] == "grid")
            manifest.grid = box;
    }
    return manifest;
}

// How a box shows a picture: its size, cut to fill it (or scaled into it), rounded, or blurred.
struct Use {
    QSizeF points;
    qreal radius = 0;
    bool fills = false;
    qreal blur = 0;
    std::function<void(const QImage&)> done; // on the main thread
};

// The picture drawn as the box shows it. Any thread. A blurred box is blurred as it is painted
// (Qt's blur effect, see PictureView), by the picture's radius at the box's scale, kept in the
// image's "blur" text.
QImage shown(const QImage& picture, const Use& use, qreal ratio) {
    const QSize pixels = (use.points * ratio).toSize();
    if (picture.isNull() || pixels.isEmpty())
        return picture;
    const QImage& source = picture;
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (use.radius > 0) {
        QPainterPath round;
        round.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), use.radius * ratio,
                             use.radius * ratio);
        painter.setClipPath(round);
    }
    const QSizeF drawn = QSizeF(source.size())
                             .scaled(QSizeF(pixels), use.fills ? Qt::KeepAspectRatioByExpanding
                                                               : Qt::IgnoreAspectRatio);
    painter.drawImage(QRectF(QPointF((pixels.width() - drawn.width()) / 2,
                                     (pixels.height() - drawn.height()) / 2),
                             drawn),
                      source);
    painter.end();
    out.setDevicePixelRatio(ratio);
    if (use.blur > 0)
        out.setText(QStringLiteral("blur"),
                    QString::number(use.blur * drawn.width() / source.width()));
    return out;
}

// The picture decoded once for all its uses: at about the size of its one box when it has one
// (a JPEG at a fraction of its scale), else at its own size.
QList<QImage> decode(const QByteArray& data, const QList<Use>& uses, qreal ratio) {
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (uses.size() == 1 && uses.first().blur <= 0 && full.isValid()) {
        const QSize pixels = (uses.first().points * ratio).toSize();
        if (!pixels.isEmpty() && pixels.width() < full.width() && pixels.height() < full.height())
            reader.setScaledSize(full.scaled(pixels, uses.first().fills
                                                         ? Qt::KeepAspectRatioByExpanding
                                                         : Qt::IgnoreAspectRatio));
    }
    const QImage picture = reader.read();
    QList<QImage> images;
    for (const Use& use : uses)
        images.append(shown(picture, use, ratio));
    return images;
}

class PictureView : public QWidget {
public:
    using QWidget::QWidget;
    QPixmap pixmap;

protected:
    void paintEvent(QPaintEvent*) override {
        if (pixmap.isNull())
            return;
        QPainter painter(this);
        painter.drawPixmap(0, 0, pixmap);
    }
};

class Home;

// Draws a tile as a QListView does, asking for its picture the first time it is painted.
class TileDelegate : public QStyledItemDelegate {
public:
    explicit TileDelegate(Home* home)
        : m_home(home) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    Home* m_home;
};

class Home : public QObject {
public:
    Home(const QString& base, QList<Request> requests, const QString& listKey, Manifest manifest)
        : m_base(base)
        , m_requests(std::move(requests))
        , m_listKey(listKey)
        , m_manifest(std::move(manifest))
        , m_delegate(this) {
        m_window.resize(375, 667);
        m_window.setAutoFillBackground(true);
        QPalette palette = m_window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        m_window.setPalette(palette);
        QPixmap avatar(50, 50);
        avatar.fill(Qt::transparent);
        QPainter painter(&avatar);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0xf0, 0xc0, 0x90));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(avatar.rect(), 20, 20);
        m_placeholder = QIcon(avatar);
    }

    QWidget* window() { return &m_window; }
    int rows() const { return int(m_rows.size()); }

    // Every reply in, every picture of the page and of the tiles painted so far drawn.
    bool complete() const {
        return m_filled && m_picturesWaiting == 0 && (!m_manifest.grid || m_gridPainted);
    }

    void start() {
        m_window.show();
        // The gateway first, then the login, then everything the home asks at once.
        send(0, [this] {
            send(1, [this] {
                m_waiting = int(m_requests.size()) - 2;
                if (m_waiting <= 0)
                    fill();
                for (int i = 2; i < m_requests.size(); ++i)
                    send(i, [this] {
                        if (--m_waiting == 0)
                            fill();
                    });
            });
        });
    }

    void tilePainted(int row) {
        m_gridPainted = true;
        if (row < 0 || row >= m_rows.size() || m_tileAsked.value(row))
            return;
        m_tileAsked[row] = true;
        const QUrl url(m_rows.at(row).toObject().value(QStringLiteral("headIcon")).toString());
        if (!url.isValid() || url.isEmpty())
            return;
        const QPointer<QStandardItemModel> model = m_model;
        fetch(url, {Use{QSizeF(50, 50), 20, true, 0, [model, row](const QImage& image) {
                            if (model && !image.isNull())
                                model->item(row)->setIcon(QIcon(QPixmap::fromImage(image)));
                        }}});
    }

private:
    void send(int index, std::function<void()> then) {
        const Request& r = m_requests.at(index);
        QNetworkRequest request(QUrl(m_base + QString::fromLatin1(r.target.mid(1))));
        if (!r.contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, r.contentType);
        QNetworkReply* reply = r.body.isEmpty() && r.method == "GET"
                                   ? m_manager.get(request)
                                   : m_manager.sendCustomRequest(request, r.method, r.body);
        connect(reply, &QNetworkReply::finished, this, [this, reply, then] {
            reply->deleteLater();
            const QByteArray body = reply->readAll();
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(body, &error);
            const QJsonObject envelope = document.object();
            if (reply->error() != QNetworkReply::NoError ||
                error.error != QJsonParseError::NoError ||
                !envelope.value(QStringLiteral("stateCode")).isDouble())
                ++m_failures;
            // The rows as a screen keeps them.
            const QJsonArray rows =
                largestList(envelope.value(QStringLiteral("data")), m_listKey, m_listKey.isEmpty());
            if (rows.size() > m_rows.size())
                m_rows = rows;
            // The page's pictures this reply names.
            for (const Picture& p : std::as_const(m_manifest.pictures))
                if (!m_pageAsked.contains(p.url) && body.contains(p.url.toEncoded()))
                    askForPagePicture(p.url);
            then();
        });
    }

    // Every box of the page that shows the picture at this address, from one fetch.
    void askForPagePicture(const QUrl& url) {
        m_pageAsked.insert(url);
        QList<Use> uses;
        for (const Picture& p : std::as_const(m_manifest.pictures)) {
            if (p.url != url)
                continue;
            auto* view = new PictureView(&m_window);
            view->setGeometry(p.box.toRect());
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_pageViews.append(view);
            if (p.blur > 0)
                m_blurViews.append(view);
            const QPointer<PictureView> target(view);
            uses.append({p.box.size(), p.radius, p.fills, p.blur, [target](const QImage& image) {
                             if (!target)
                                 return;
                             if (const QString blur = image.text(QStringLiteral("blur"));
                                 !blur.isEmpty()) {
                                 auto* effect = new QGraphicsBlurEffect(target);
                                 effect->setBlurRadius(blur.toDouble());
                                 target->setGraphicsEffect(effect);
                             }
                             target->pixmap = QPixmap::fromImage(image);
                             target->update();
                         }});
        }
        fetch(url, uses);
    }

    // Fetches the picture at the address once, as ours keeps one picture per address: a box
    // that asks for it again (a tile showing a picture the page shows too) is drawn from the same
    // body, decoded on Qt's pool as its boxes show it and handed over on the main thread.
    void fetch(const QUrl& url, const QList<Use>& uses) {
        ++m_picturesWaiting;
        if (const auto body = m_bodies.constFind(url); body != m_bodies.cend()) {
            decodeLater(*body, uses);
            return;
        }
        if (const auto waiting = m_inFlight.find(url); waiting != m_inFlight.end()) {
            waiting->append(uses);
            return;
        }
        m_inFlight.insert(url, {uses});
        auto* reply = m_manager.get(QNetworkRequest(url));
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
            reply->deleteLater();
            const QByteArray data = reply->readAll();
            m_bodies.insert(url, data);
            for (const QList<Use>& asked : m_inFlight.take(url))
                decodeLater(data, asked);
        });
    }

    void decodeLater(const QByteArray& data, const QList<Use>& uses) {
        const qreal ratio = m_window.devicePixelRatioF();
        const QPointer<Home> self(this);
        QThreadPool::globalInstance()->start([self, data, uses, ratio] {
            const QList<QImage> images = decode(data, uses, ratio);
            QMetaObject::invokeMethod(
                qApp,
                [self, images, uses] {
                    if (!self)
                        return;
                    for (qsizetype i = 0; i < uses.size(); ++i)
                        uses.at(i).done(images.at(i));
                    --self->m_picturesWaiting;
                },
                Qt::QueuedConnection);
        });
    }

    void fill() {
        // A picture no reply named word for word is asked for now.
        for (const Picture& p : std::as_const(m_manifest.pictures))
            if (!m_pageAsked.contains(p.url))
                askForPagePicture(p.url);
        // The page's texts, over its pictures.
        for (PictureView* view : std::as_const(m_pageViews))
            view->show();
        for (PictureView* view : std::as_const(m_blurViews))
            view->lower();
        for (const Text& t : std::as_const(m_manifest.texts)) {
            auto* label = new QLabel(&m_window);
            label->setTextFormat(Qt::PlainText);
            QFont font = label->font();
            font.setPixelSize(t.pixelSize);
            font.setBold(t.bold);
            label->setFont(font);
            label->setWordWrap(t.wraps);
            label->setAlignment(t.alignment);
            label->setText(t.text);
            label->setGeometry(t.box.toRect());
            label->show();
        }
        m_model = new QStandardItemModel(this);
        for (const QJsonValue& row : std::as_const(m_rows)) {
            const QJsonObject object = row.toObject();
            QString name = object.value(QStringLiteral("childName")).toString();
            if (name.isEmpty())
                name = object.value(QStringLiteral("className")).toString();
            m_model->appendRow(new QStandardItem(m_placeholder, name));
        }
        if (m_manifest.grid) {
            m_tileAsked.resize(m_rows.size());
            auto* grid = new QListView(&m_window);
            grid->setViewMode(QListView::IconMode);
            grid->setGridSize(QSize(88, 103));
            grid->setIconSize(QSize(50, 50));
            grid->setUniformItemSizes(true);
            grid->setMovement(QListView::Static);
            grid->setResizeMode(QListView::Adjust);
            grid->setFrameShape(QFrame::NoFrame);
            grid->setItemDelegate(&m_delegate);
            grid->setModel(m_model);
            grid->setGeometry(m_manifest.grid->toRect());
            grid->show();
        }
        m_filled = true;
        if (m_failures)
            std::fprintf(stderr, "bare_home: %d replies failed\n", m_failures);
    }

    QString m_base;
    QList<Request> m_requests;
    QString m_listKey;
    Manifest m_manifest;
    TileDelegate m_delegate;
    QNetworkAccessManager m_manager;
    QWidget m_window;
    QIcon m_placeholder;
    QJsonArray m_rows;
    QPointer<QStandardItemModel> m_model;
    QList<PictureView*> m_pageViews;
    QList<PictureView*> m_blurViews;
    QSet<QUrl> m_pageAsked;
    QHash<QUrl, QByteArray> m_bodies;
    QHash<QUrl, QList<QList<Use>>> m_inFlight;
    QList<bool> m_tileAsked;
    int m_waiting = 0;
    int m_failures = 0;
    int m_picturesWaiting = 0;
    bool m_filled = false;
    bool m_gridPainted = false;
};

void TileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    m_home->tilePainted(index.row());
    QStyledItemDelegate::paint(painter, option, index);
}
} // namespace

int main(int argc, char* argv[]) {
    FrameProbe app(argc, argv);
    QTimer::singleShot(qEnvironmentVariableIsSet("SPW_BENCH_WRAP") ? 600000 : 20000, &app,
                       &QCoreApplication::quit);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: bare_home <base address> <requests file> <list key> "
                             "<manifest>\n");
        return 2;
    }
    const QList<Request> requests = readRequests(arguments.at(2));
    if (requests.size() < 2)
        return 2;
    Home home(arguments.at(1), requests, arguments.at(3), readManifest(arguments.at(4)));
    app.window = [&home] { return home.window(); };
    app.shows = [&home] { return home.complete(); };
    app.counted = [&home](double ms) {
        std::printf("%.2f\n%d\n%s\n", ms, home.rows(), FrameProbe::usage().constData());
        std::fflush(stdout);
        if (!FrameProbe::exitsAtFrame())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    };
    home.start();
    return app.exec();
}
