// The bare side of the start-up benchmarks: a plain Qt Widgets program, linked with nothing of the
// app, that does the visible work of a start with nothing around it.
//
//   bare_qt login
//       the login's texts, fields and button on a 375×667 window; prints the first frame's time
//       and, 1.5 s later, the resident memory in kB.
//   bare_qt home <base address> <requests file> [<list key>]
//       sends the requests of a logged-in start (the gateway, the login, then the home's requests
//       at once), reads each reply whole, parses it, checks its envelope and takes out its rows
//       (the largest list under the key, else the largest list of objects), then shows them as a
//       grid of tiles; prints the time of the first frame of the filled grid and the number of
//       tiles.
//
// Times are milliseconds on the monotonic clock since SPW_BENCH_T0_NS, the launcher's reading of
// the same clock just before it started this process.
#include "LaunchClock.h"
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {
// Reports the first paint inside `target` once `ready()` holds, then runs `after`.
class FramePrinter : public QObject {
public:
    QWidget* target = nullptr;
    std::function<bool()> ready = [] { return true; };
    std::function<void()> after;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == target && ready()) {
            done = true;
            std::printf("%.2f\n", LaunchClock::sinceLaunch());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, after);
        }
        return false;
    }
    bool done = false;
};

QLabel* label(QWidget* parent, const QString& text, int pixelSize, bool bold, QColor colour,
              QRect frame) {
    auto* l = new QLabel(text, parent);
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(frame);
    return l;
}

int login(QApplication& app) {
    QWidget window;
    window.resize(375, 667);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x5b, 0xc0, 0x8a));
    window.setPalette(palette);
    label(&window, QStringLiteral("欢迎回来"), 24, true, Qt::white, {0, 180, 375, 34});
    label(&window, QStringLiteral("家园共育，从登录开始"), 14, false, Qt::white, {0, 220, 375, 20});
    auto* phone = new QLineEdit(&window);
    phone->setPlaceholderText(QStringLiteral("请输入手机号"));
    phone->setGeometry(40, 280, 295, 44);
    auto* password = new QLineEdit(&window);
    password->setPlaceholderText(QStringLiteral("请输入密码"));
    password->setEchoMode(QLineEdit::Password);
    password->setGeometry(40, 334, 295, 44);
    auto* button = new QPushButton(QStringLiteral("登 录"), &window);
    button->setGeometry(40, 399, 295, 48);
    label(&window, QStringLiteral("还没有账号？立即注册"), 14, false, Qt::white, {0, 470, 375, 20});
    label(&window, QStringLiteral("忘记密码？"), 14, false, Qt::white, {0, 500, 375, 20});

    FramePrinter printer;
    printer.target = &window;
    printer.after = [] {
        QTimer::singleShot(1500, qApp, [] {
            std::printf("%.0f\n", LaunchClock::residentKilobytes());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    };
    app.installEventFilter(&printer);
    window.show();
    return app.exec();
}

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

struct Tile {
    QString name;
    QString picture;
};

class Home : public QObject {
public:
    Home(const QString& base, QList<Request> requests, const QString& listKey)
        : m_base(base)
        , m_requests(std::move(requests))
        , m_listKey(listKey) {
        m_window.resize(375, 667);
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(QStringLiteral("首页"), &m_window);
        title->setAlignment(Qt::AlignCenter);
        title->setFixedHeight(64);
        layout->addWidget(title);
        m_grid.setViewMode(QListView::IconMode);
        m_grid.setGridSize(QSize(88, 95));
        m_grid.setIconSize(QSize(60, 60));
        m_grid.setUniformItemSizes(true);
        m_grid.setMovement(QListView::Static);
        m_grid.setResizeMode(QListView::Adjust);
        layout->addWidget(&m_grid);
        QPixmap avatar(60, 60);
        avatar.fill(Qt::transparent);
        QPainter painter(&avatar);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0xf0, 0xc0, 0x90));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(avatar.rect());
        m_avatar = QIcon(avatar);
    }

    QWidget* window() { return &m_window; }
    bool filled() const { return m_filled; }
    int tiles() const { return int(m_tiles.size()); }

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
            if (rows.size() > m_tiles.size()) {
                m_tiles.clear();
                m_tiles.reserve(rows.size());
                for (const QJsonValue& row : rows) {
                    const QJsonObject object = row.toObject();
                    QString name = object.value(QStringLiteral("childName")).toString();
                    if (name.isEmpty())
                        name = object.value(QStringLiteral("className")).toString();
                    m_tiles.append({name, object.value(QStringLiteral("headIcon")).toString()});
                }
            }
            then();
        });
    }

    void fill() {
        auto* model = new QStandardItemModel(&m_grid);
        for (const Tile& tile : std::as_const(m_tiles))
            model->appendRow(new QStandardItem(m_avatar, tile.name));
        m_grid.setModel(model);
        m_filled = true;
        if (m_failures)
            std::fprintf(stderr, "bare_qt: %d replies failed\n", m_failures);
    }

    QString m_base;
    QList<Request> m_requests;
    QString m_listKey;
    QNetworkAccessManager m_manager;
    QWidget m_window;
    QListView m_grid;
    QIcon m_avatar;
    QList<Tile> m_tiles;
    int m_waiting = 0;
    int m_failures = 0;
    bool m_filled = false;
};

int home(QApplication& app, const QString& base, const QString& requestsFile,
         const QString& listKey) {
    const QList<Request> requests = readRequests(requestsFile);
    if (requests.size() < 2)
        return 2;
    Home screen(base, requests, listKey);
    FramePrinter printer;
    printer.target = screen.window();
    printer.ready = [&screen] { return screen.filled(); };
    printer.after = [&screen] {
        std::printf("%d\n", screen.tiles());
        std::fflush(stdout);
        QCoreApplication::quit();
    };
    app.installEventFilter(&printer);
    screen.start();
    return app.exec();
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1String("login"))
        return login(app);
    if (arguments.value(1) == QLatin1String("home") && arguments.size() >= 4)
        return home(app, arguments.at(2), arguments.at(3), arguments.value(4));
    std::fprintf(stderr,
                 "usage: bare_qt login | home <base address> <requests file> [<list key>]\n");
    return 2;
}
