// The actions that change class data, each reached the way a teacher reaches it from the home,
// with the server answering that the teacher was removed from the class. While the screen is
// there: the user is refreshed, the navigation returns to the home and the message shows on the
// window. When the screen closed before the answer: only the user refresh happens.

#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWStateCode.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "records/SPWAddGrowRecordViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/Finger.h"
#include "support/ScreenStage.h"
#include "support/ScriptedLocationSource.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <memory>
#include <vector>

namespace {
const QString UserRoute = QStringLiteral("/api/user/getUserInfo");
const QString Removed = QStringLiteral("你已经被班级删除");

void logInTeacher() {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(QStringLiteral("1"));
    user->setClassID(QStringLiteral("11"));
    user->setAuditStatus(QStringLiteral("1"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

QJsonObject child(int n) {
    return {{"childId", QString::number(301 + n)},
            {"childName", QStringLiteral("孩子%1").arg(n)},
            {"headIcon", ""},
            {"birthday", "0"},
            {"isLeave", "0"},
            {"auditStatus", "1"},
            {"read_status", 0},
            {"classId", "11"}};
}

QJsonObject leave() {
    return {{"id", "501"},
            {"childId", "301"},
            {"childName", "孩子0"},
            {"childHeadIcon", ""},
            {"parentName", "张伟"},
            {"parentHeadIcon", ""},
            {"type", "1"},
            {"isFever", "0"},
            {"isRead", "0"},
            {"reason", "在家休息"},
            {"createTime", "1765700000"},
            {"startTime", "1765728000"},
            {"endTime", "1765814400"}};
}

// What the screens on the teacher's way read, answered as the server does.
void answerTheWay(FixtureServer& server) {
    const QJsonArray children{child(0), child(1)};
    const auto get = [&server](const char* route, const QJsonValue& data) {
        server.setReply("GET", QStringLiteral("/api/") + QLatin1String(route),
                        FixtureServer::envelope(0, data));
    };
    get("class/getClassInfo",
        QJsonObject{{"className", "大一班"},
                    {"childCount", "2"},
                    {"leaveCount", "1"},
                    {"is_graduation", 0},
                    {"teachers", QJsonArray{QJsonObject{{"uid", "12"}, {"name", "李老师"}}}},
                    {"children", children}});
    get("class/getTodaySubmitLeaveRecords", QJsonArray{leave()});
    get("common/GetPushMessageList", QJsonArray{QJsonObject{{"type", 2},
                                                            {"title", "通知"},
                                                            {"content", "明天春游"},
                                                            {"create_at", "1765700000"},
                                                            {"is_read", "1"}}});
    server.setReply("POST", QStringLiteral("/api/common/ReadPushMessage"),
                    FixtureServer::envelope(0));
    get("School/GetLeaveRecords", QJsonArray{leave()});
    get("comment/getLeaveInfo", leave());
    get("message/getLiveRecordsStatisticsOfSchool", QJsonArray());
    get("class/getChildrenList", children);
    get("message/getLiveRecordsOfSchool", QJsonArray());
    get("School/getChildInfo", child(0));
    get("child/getChildReviewState", QJsonObject{{"reviewState", "1"}});
    get("child/getLeaveList", QJsonArray());
    get("message/getGrowRecords", QJsonArray());
    get("school/GetClassTeacherInfo", QJsonObject{{"uid", "12"}, {"name", "李老师"}});
}

// One action that changes class data: the request that carries it, the taps from the home to
// its screen and the taps that send it (none where the screen asks as it opens).
struct Action {
    const char* method;
    const char* route;
    std::vector<const char*> way;
    std::function<bool(ViewController* screen)> send;
};

// The named control of the screen on top: in its view, its navigation bar or over the window.
QWidget* control(ViewController* top, const QString& name) {
    if (QWidget* found = top->view()->findChild<QWidget*>(name))
        return found;
    if (QWidget* found = top->navigationController()->navigationBar()->findChild<QWidget*>(name))
        return found;
    return Application::shared()->window()->findChild<QWidget*>(name);
}

bool tapRightBarItem(ViewController* screen) {
    BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
    return item &&
           Finger::tap(screen->navigationController()->navigationBar()->widgetForItem(item));
}

// A step of the way: a named control, "row" (the first row of the list on top), "child" (the
// first tile of the home's grid) or "centre" (the right item of the bar).
bool step(ViewController* top, const QString& what) {
    if (what == QLatin1String("centre"))
        return tapRightBarItem(top);
    if (what == QLatin1String("child")) {
        auto* home = qobject_cast<SPWTeacherHomeViewController*>(top);
        return home && Finger::tap(home->collectionView()->cellForItem(IndexPath{0, 0}));
    }
    if (what == QLatin1String("row")) {
        auto* list = qobject_cast<TableView*>(top->view());
        if (!list)
            list = top->view()->findChild<TableView*>();
        return list && Finger::tap(list->cellForRow(IndexPath{0, 0}));
    }
    return Finger::tap(control(top, what));
}

QList<Action> actions() {
    const auto typeAndSend = [](const char* field, const char* send) {
        return [field, send](ViewController* screen) {
            return Finger::tap(control(screen, QLatin1String(field))) &&
                   Finger::type(QStringLiteral("明天带水杯")) &&
                   Finger::tap(control(screen, QLatin1String(send)));
        };
    };
    return {
        {"POST",
         "/api/school/ReadLeaveRecord",
         {"leaveRow"},
         [](ViewController* screen) { return Finger::tap(control(screen, "knowButton")); }},
        {"POST",
         "/api/school/ReadLeaveRecord",
         {"leaveRow", "row"},
         [](ViewController* screen) { return Finger::tap(control(screen, "knowButton")); }},
        // The first kind of the day is breakfast.
        {"POST",
         "/api/message/addMealRecord",
         {"postLiveRecordButton", "row"},
         [](ViewController* screen) {
             return Finger::tap(control(screen, "oneButton")) && tapRightBarItem(screen);
         }},
        {"POST",
         "/api/message/addGrowRecord",
         {"postGrowRecordButton"},
         [](ViewController* screen) {
             auto* composer = qobject_cast<SPWAddGrowRecordViewController*>(screen);
             return composer &&
                    Finger::tap(composer->collectionView()->cellForItem(IndexPath{0, 0})) &&
                    Finger::tap(composer->textView()) &&
                    Finger::type(QStringLiteral("今天学会了自己穿鞋")) &&
                    Finger::tap(screen->navigationController()->navigationBar()->widgetForItem(
                        composer->sendButton()));
         }},
        {"GET",
         "/api/School/deleteChild",
         {"child"},
         [](ViewController* screen) {
             return tapRightBarItem(screen) && UiTestHooks::tapPopupButton(QStringLiteral("删除"));
         }},
        {"POST",
         "/api/common/SendPushMessage",
         {"broadcastButton", "postButton"},
         typeAndSend("contentTextView", "sendButton")},
        {"GET", "/api/School/GetInviteCode", {"centre", "inviteRow"}, nullptr},
    };
}
} // namespace

class RemovedFromClassTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenStage> m_stage;
    std::unique_ptr<ScriptedLocationSource> m_location;

private Q_SLOTS:
    void init() {
        m_stage = std::make_unique<ScreenStage>();
        m_location = std::make_unique<ScriptedLocationSource>();
        logInTeacher();
    }
    void cleanup() {
        m_stage.reset();
        m_location.reset();
    }

    void removedFromTheClass_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("closedFirst");
        const char* names[] = {"class leave list",   "leave detail",  "life record entry",
                               "growth record post", "child removal", "broadcast post",
                               "invitation code"};
        for (int i = 0; i < int(std::size(names)); ++i) {
            QTest::addRow("%s", names[i]) << i << false;
            QTest::addRow("%s, closed first", names[i]) << i << true;
        }
    }
    void removedFromTheClass() {
        QFETCH(int, index);
        QFETCH(bool, closedFirst);
        const Action action = actions().at(index);
        FixtureServer& server = m_stage->server();
        answerTheWay(server);
        // Held until the way has reached its screen: an answer may otherwise be handled while
        // the tap that sent the request still runs, and the screen be gone before it is seen.
        FixtureReply removed = FixtureServer::envelope(SPWStateCode::RemovedFromClass);
        removed.hold = true;
        server.setReply(action.method, QLatin1String(action.route), removed);
        server.setReply("GET", UserRoute, FixtureServer::envelope(1003));

        auto* home = new SPWTeacherHomeViewController;
        NavigationController* navigation = m_stage->show(home);
        for (const char* what : action.way) {
            QVERIFY(ScreenTestFixture::settled());
            QVERIFY2(step(m_stage->top(), QLatin1String(what)), what);
        }
        if (action.send) {
            QVERIFY(ScreenTestFixture::settled());
            QVERIFY(action.send(m_stage->top()));
        }
        QPointer<ViewController> screen = m_stage->top();
        QVERIFY(screen && screen != home);

        if (!closedFirst) {
            QTRY_COMPARE(server.heldCount(), 1);
            server.releaseAll();
            QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{Removed});
            QCOMPARE(navigation->viewControllers(), QList<ViewController*>{home});
            // On the window: the screens it would have shown on are leaving.
            QWidget* window = Application::shared()->window();
            const QList<ProgressOverlay*> overlays = ProgressOverlay::overlays(window);
            QVERIFY(std::any_of(overlays.begin(), overlays.end(),
                                [](ProgressOverlay* o) { return o->text() == Removed; }));
            QVERIFY(server.waitForHits("GET", UserRoute, 1));
            return;
        }
        // The teacher left the screen (the back gesture, a notification) before the answer.
        QTRY_COMPARE(server.heldCount(), 1);
        navigation->popViewController(false);
        QTRY_VERIFY(!screen);
        const QList<ViewController*> left = navigation->viewControllers();
        server.releaseAll();
        QVERIFY(server.waitForHits("GET", UserRoute, 1));
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(navigation->viewControllers(), left);
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList());
    }
};

QTEST_MAIN(RemovedFromClassTest)
#include "tst_removedfromclass.moc"
