#pragma once

// What the two benchmarks of the director's class page share: its replies (the school with its
// class cards, a class of `children` children each with a picture address of its own under
// `pictures`), the director logged in on its home, the app's navigation, a photo-like picture,
// its bytes and its reply, a wait on the event loop and the application that sees each painted
// pass end.

#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "school/SPWDirectorViewController.h"
#include "support/FixtureServer.h"
#include "support/ScreenTestFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace ClassPageScene {

inline const QString SchoolPath = QStringLiteral("/api/school/GetSchoolInfo");
inline const QString MessagePath = QStringLiteral("/api/common/GetPushMessageList");
inline const QString ClassPath = QStringLiteral("/api/class/getClassInfo");
inline const QString ReviewPath = QStringLiteral("/api/class/getCommentStatistics");
inline const QString LeavePath = QStringLiteral("/api/class/getTodaySubmitLeaveRecords");

// Runs the event loop (never sleeping) until `done` holds, asked every few milliseconds.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 120000) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

inline QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A picture with some detail (a gradient from `corner`, a grid of lines, a little noise), so
// that its bytes are those of a photo-like file rather than a flat colour's.
inline QImage photo(int width, int height, const QColor& corner, quint32 noiseSeed) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, corner);
    gradient.setColorAt(1, QColor(40, 90, 160));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 90));
    for (int x = 0; x < width; x += 37)
        painter.drawLine(x, 0, x, height);
    for (int y = 0; y < height; y += 41)
        painter.drawLine(0, y, width, y);
    painter.end();
    QRandomGenerator noise(noiseSeed);
    for (int y = 0; y < height; y += 3) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; x += 3)
            line[x] ^= noise.bounded(0x20) * 0x010101;
    }
    return image;
}

inline FixtureReply pictureReply(const QByteArray& body, const QByteArray& type, int status = 200) {
    FixtureReply reply;
    reply.status = status;
    reply.contentType = type;
    reply.body = body;
    return reply;
}

inline QJsonObject schoolJson(int children) {
    QJsonArray classes;
    const char* names[] = {"大一班", "中一班", "小一班"};
    for (int i = 0; i < 3; ++i)
        classes.append(QJsonObject{{"classId", QString::number(31 + i)},
                                   {"className", QString::fromUtf8(names[i])},
                                   {"childCount", QString::number(children)},
                                   {"boyCount", "40"},
                                   {"attendanceRate", 95},
                                   {"liveNotesCount", "120"},
                                   {"growNotesCount", "36"},
                                   {"avgFoodRating", "4"},
                                   {"avgSchoolBusRating", "4"},
                                   {"avgTeacherRating", "4"},
                                   {"auditStatus", 1}});
    return QJsonObject{{"schoolName", "阳光幼儿园"},
                       {"leaveCount", 4},
                       {"attendance", 96},
                       {"teacherCount", "6"},
                       {"avgFoodRating", 4},
                       {"avgSchoolBusRating", 5},
                       {"class", classes}};
}

inline QJsonObject classJson(int children, const QString& pictures) {
    QJsonArray kids;
    for (int i = 0; i < children; ++i)
        kids.append(QJsonObject{{"childId", QStringLiteral("c%1").arg(i)},
                                {"childName", QStringLiteral("孩子%1").arg(i)},
                                {"headIcon", pictures + QString::number(i)},
                                {"isLeave", i % 9 == 0 ? "1" : "0"}});
    return QJsonObject{
        {"className", "大一班"},
        {"childCount", QString::number(children)},
        {"leaveCount", "9"},
        {"teachers",
         QJsonArray{QJsonObject{{"uid", "12"}, {"name", "李老师"}, {"auditStatus", "1"}},
                    QJsonObject{{"uid", "13"}, {"name", "王老师"}, {"auditStatus", "1"}}}},
        {"children", kids}};
}

inline NavigationController* navigation() {
    return qobject_cast<NavigationController*>(Application::shared()->rootViewController());
}

// The application, watching the end of each outermost delivery that painted `window`: the time
// of the last such pass, and a check run there.
class PassWatch : public QApplication {
public:
    PassWatch(int& argc, char** argv)
        : QApplication(argc, argv) {}

    QWidget* window = nullptr;
    QElapsedTimer clock;
    std::function<void(double ms)> passEnded;

    bool notify(QObject* receiver, QEvent* event) override {
        if (!window || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (event->type() == QEvent::Paint && receiver->isWidgetType() &&
            static_cast<QWidget*>(receiver)->window() == window)
            m_painted = true;
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        if (--m_depth == 0 && std::exchange(m_painted, false) && passEnded)
            passEnded(clock.nsecsElapsed() / 1e6);
        return result;
    }

private:
    int m_depth = 0;
    bool m_painted = false;
};

inline PassWatch* watch() {
    return static_cast<PassWatch*>(qApp);
}

// Answers the director's home and the class page from `server` (the school, no messages, the
// class, its reviews and `leaves`), logs the director in and shows the home.
inline SPWDirectorViewController* showDirectorHome(FixtureServer& server, int children,
                                                   const QString& pictures,
                                                   const QJsonArray& leaves) {
    server.setReply("GET", SchoolPath, FixtureServer::envelope(0, schoolJson(children)));
    server.setReply("GET", MessagePath, FixtureServer::envelope(0, QJsonArray()));
    server.setReply("GET", ClassPath, FixtureServer::envelope(0, classJson(children, pictures)));
    server.setReply(
        "GET", ReviewPath,
        FixtureServer::envelope(
            0, QJsonObject{{"month", "11"}, {"goodCommentCount", "8"}, {"badCommentCount", "1"}}));
    server.setReply("GET", LeavePath, FixtureServer::envelope(0, leaves));

    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("7"));
    user->setIdentity(QStringLiteral("0"));
    user->setSchoolID(QStringLiteral("5"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("7"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
    auto* home = new SPWDirectorViewController;
    ScreenTestFixture::show(home);
    return home;
}

} // namespace ClassPageScene
