#include "family/SPWChildDetailViewController.h"
#include "family/SPWMessageViewController.h"
#include "models/SPWLeaveInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JsonModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "records/SPWNoGrowRecordCell.h"
#include "school/SPWTeacherHomeViewController.h"
#include "school/SPWTeacherHomeViewModel.h"
#include "support/Finger.h"
#include "support/PullCheck.h"
#include "support/ScreenCheck.h"
#include "support/ScreenStage.h"
#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWChildAvatarView.h"
#include "widgets/SPWTeacherAvatarView.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {
const QString ClassPath = QStringLiteral("/api/class/getClassInfo");
const QString LeavePath = QStringLiteral("/api/class/getTodaySubmitLeaveRecords");
const QString MessagePath = QStringLiteral("/api/common/GetPushMessageList");
const QString UserPath = QStringLiteral("/api/user/getUserInfo");
const QString GraduatedMessage = QStringLiteral("您所在的班级已毕业");

void logInTeacher(const QString& classId, const std::optional<QString>& audit) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(QStringLiteral("1"));
    user->setClassID(classId);
    user->setAuditStatus(audit);
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

QJsonObject userJson(const QString& classId, const QString& audit) {
    return QJsonObject{{"uid", "12"},          {"identity", "1"}, {"classId", classId},
                       {"auditStatus", audit}, {"token", "tok"},  {"name", "李老师"}};
}

QJsonArray children(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"childId", QStringLiteral("c%1").arg(i)},
                                {"childName", QStringLiteral("孩子%1").arg(i)},
                                {"headIcon", ""},
                                {"birthday", "0"},
                                {"isLeave", i == 1 ? "1" : "0"},
                                {"auditStatus", i == 2 ? "0" : "1"},
                                {"read_status", i == 0 ? 1 : 0}});
    return list;
}

QJsonObject classJson(int childCount, bool graduated = false) {
    return QJsonObject{{"className", "大一班"},
                       {"childCount", QString::number(childCount)},
                       {"leaveCount", childCount > 0 ? "1" : "0"},
                       {"is_graduation", graduated ? 1 : 0},
                       {"teachers", QJsonArray{QJsonObject{{"uid", "12"}, {"name", "李老师"}},
                                               QJsonObject{{"uid", "13"}, {"name", "王老师"}}}},
                       {"children", children(childCount)}};
}

QJsonArray leaves(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", QString::number(500 + i)},
                                {"childName", QStringLiteral("孩子%1").arg(i)},
                                {"type", "1"}});
    return list;
}

QList<std::shared_ptr<SPWLeaveInfo>> leaveModels(int count) {
    QList<std::shared_ptr<SPWLeaveInfo>> list;
    for (const QJsonValue& leave : leaves(count))
        list.append(JsonModel::model<SPWLeaveInfo>(leave.toObject()));
    return list;
}

QStringList texts(QWidget* view) {
    QStringList shown;
    if (!view)
        return shown;
    for (Label* label : view->findChildren<Label*>())
        shown.append(label->text());
    return shown;
}
} // namespace

class TeacherHomeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenStage> m_stage;
    QPointer<SPWTeacherHomeViewController> m_home;

    FixtureServer& server() { return m_stage->server(); }

    void answer(const QJsonObject& classInfo, int leaveCount = 0, const QJsonArray& messages = {}) {
        server().setReply("GET", ClassPath, FixtureServer::envelope(0, classInfo));
        server().setReply("GET", LeavePath, FixtureServer::envelope(0, leaves(leaveCount)));
        server().setReply("GET", MessagePath, FixtureServer::envelope(0, messages));
    }

    // What the page of the class's first child asks for, but its posts.
    void answerChildPage() {
        server().setReply(
            "GET", "/api/School/getChildInfo",
            FixtureServer::envelope(
                0, QJsonObject{{"childId", "c0"}, {"childName", "孩子0"}, {"classId", "7"}}));
        server().setReply("GET", "/api/child/getChildReviewState",
                          FixtureServer::envelope(0, QJsonObject{{"reviewState", 1}}));
        server().setReply("GET", "/api/child/getLeaveList",
                          FixtureServer::envelope(0, QJsonArray()));
    }

    // The home as the root of the teacher's navigation, shown.
    SPWTeacherHomeViewController* showHome() {
        m_home = new SPWTeacherHomeViewController;
        m_stage->show(m_home);
        return m_home;
    }

    // A home shown with the class loaded (or its failure handled).
    bool showLoadedHome() {
        showHome();
        return server().waitForHits("GET", MessagePath, 1) &&
               QTest::qWaitFor([this] { return !ScreenCheck::progressShowing(); });
    }

    // The home with its view loaded, a view model filled by hand and the header built, without a
    // request: for what the header shows.
    SPWTeacherHomeViewController* headerFor(int childCount, int leaveCount,
                                            bool graduated = false) {
        logInTeacher(QStringLiteral("0"), QStringLiteral("1"));
        server().setReply("GET", MessagePath, FixtureServer::envelope(0, QJsonArray()));
        showHome();
        m_home->viewModel()->setClassInfo(classJson(childCount, graduated));
        m_home->viewModel()->setLeaveList(leaveModels(leaveCount));
        m_home->setupClassHeader();
        return m_home;
    }

    ViewController* top() const { return m_stage->top(); }

private Q_SLOTS:
    void init() { m_stage = std::make_unique<ScreenStage>(); }

    void cleanup() { m_stage.reset(); }

    // The two-request chain and the state the stored user decides.
    void stateFollowsTheStoredUserAndTheClass_data() {
        QTest::addColumn<QString>("classId");
        QTest::addColumn<QString>("audit"); // "-" for none
        QTest::addColumn<QJsonObject>("classInfo");
        QTest::addColumn<QString>("notice"); // the first line shown instead of the grid
        QTest::addColumn<int>("tiles");
        QTest::addColumn<bool>("graduated");
        const QJsonObject full = classJson(20);
        QTest::newRow("no class") << "0"
                                  << "1" << full << "您还没有关联幼儿园" << 0 << false;
        QTest::newRow("class id missing") << ""
                                          << "1" << full << "您还没有关联幼儿园" << 0 << false;
        QTest::newRow("awaiting approval")
            << "7"
            << "0" << full << "园长正在审核您的信息，请耐心等待" << 0 << false;
        QTest::newRow("no audit status")
            << "7"
            << "-" << full << "园长正在审核您的信息，请耐心等待" << 0 << false;
        QTest::newRow("class with children") << "7"
                                             << "1" << full << "" << 20 << false;
        QTest::newRow("class without children") << "7"
                                                << "1" << classJson(0) << "" << 0 << false;
        QTest::newRow("graduated class") << "7"
                                         << "1" << classJson(3, true) << "" << 3 << true;
    }

    void stateFollowsTheStoredUserAndTheClass() {
        QFETCH(QString, classId);
        QFETCH(QString, audit);
        QFETCH(QJsonObject, classInfo);
        QFETCH(QString, notice);
        QFETCH(int, tiles);
        QFETCH(bool, graduated);
        logInTeacher(classId, audit == "-" ? std::nullopt : std::optional<QString>(audit));
        answer(classInfo, 2);
        QVERIFY(showLoadedHome());

        // The broadcasts are asked for in every state: page 0 of 20.
        for (const RecordedRequest& request : server().requests()) {
            if (request.path == MessagePath) {
                QCOMPARE(request.query.value("index"), QString("0"));
                QCOMPARE(request.query.value("pageCount"), QString("20"));
            }
        }
        if (!notice.isEmpty()) {
            QCOMPARE(server().hits("GET", ClassPath), 0);
            QVERIFY(m_home->emptyView() && m_home->emptyView()->isVisible());
            QCOMPARE(texts(m_home->emptyView()).value(0), notice);
            QVERIFY(!m_home->collectionView()->isVisible());
            QCOMPARE(ViewGeometry::backgroundColor(m_home->view()), QColor(247, 248, 247));
            return;
        }
        QTRY_VERIFY(m_home->header());
        // The class first, then today's leave of that class.
        QStringList order;
        for (const RecordedRequest& request : server().requests()) {
            if (request.path == ClassPath || request.path == LeavePath) {
                order.append(request.path);
                QCOMPARE(request.query.value("classId"), QString("7"));
            }
        }
        QCOMPARE(order, (QStringList{ClassPath, LeavePath}));
        QCOMPARE(m_home->collectionView()->numberOfItems(0), tiles);
        QCOMPARE(m_home->viewModel()->IsGraduation(), graduated);
        QCOMPARE(m_home->viewModel()->leaveCount(), 2);
        auto* invitation = m_home->header()->findChild<QWidget*>("invitationBlock");
        QCOMPARE(invitation != nullptr, tiles == 0);
        if (invitation) // an empty class: the invitation fills the screen
            QCOMPARE(ViewGeometry::height(m_home->header()),
                     qreal(m_home->collectionView()->height()));
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // The note: who is due today up to 15 days ahead (local days, no wrap over the year's end),
    // in month-and-day order with ties in the class's order. Local days in a zone with summer
    // time too: a birthday at a summer midnight is that day, not the one before.
    void birthdayNote_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("children"); // "name yyyy-MM-dd HH:mm", the zone's time
        QTest::addColumn<QString>("note");         // "-" for none
        const QByteArray shanghai = "Asia/Shanghai";
        QTest::newRow("window and order")
            << shanghai << QDate(2026, 12, 14)
            << QStringList{"A 2015-12-29 08:00", "B 2016-12-30 08:00", "C 2017-12-14 08:00",
                           "D 2018-12-13 08:00", "E 2016-12-20 08:00"}
            << "C-12.14生日; E-12.20生日; A-12.29生日";
        QTest::newRow("ties keep the class's order")
            << shanghai << QDate(2026, 3, 1)
            << QStringList{"X 2015-03-05 09:00", "Y 2016-03-05 23:30", "Z 2014-03-02 00:10",
                           "W 2013-03-05 00:00"}
            << "Z-3.02生日; X-3.05生日; Y-3.05生日; W-3.05生日";
        QTest::newRow("no wrap at the year's end")
            << shanghai << QDate(2026, 12, 25)
            << QStringList{"J 2015-01-02 08:00", "K 2016-12-31 08:00"} << "K-12.31生日";
        QTest::newRow("29 February in a common year")
            << shanghai << QDate(2027, 2, 20)
            << QStringList{"L 2016-02-29 12:00", "M 2016-03-08 12:00"} << "L-2.29生日";
        QTest::newRow("local day, not the UTC one")
            << shanghai << QDate(2026, 12, 14)
            << QStringList{"N 2015-12-15 00:30", "O 2015-12-14 23:00"}
            << "O-12.14生日; N-12.15生日";
        QTest::newRow("nobody due")
            << shanghai << QDate(2026, 6, 1)
            << QStringList{"P 2015-05-31 08:00", "Q 2015-06-17 08:00"} << "-";
        QTest::newRow("summer and winter midnights")
            << QByteArray("Europe/Berlin") << QDate(2026, 3, 25)
            << QStringList{"S 2015-04-01 00:00", "T 2019-03-24 23:59", "U 2010-03-31 00:00",
                           "V 1985-04-09 00:00", "R 2016-03-27 03:00"}
            << "R-3.27生日; U-3.31生日; S-4.01生日; V-4.09生日";
        QTest::newRow("a zone without changes")
            << QByteArray("UTC") << QDate(2026, 7, 1)
            << QStringList{"F 1969-07-02 00:00", "G 2020-06-30 23:59", "H 2001-07-16 00:00"}
            << "F-7.02生日; H-7.16生日";
    }

    void birthdayNote() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, today);
        QFETCH(QStringList, children);
        QFETCH(QString, note);
        const QTimeZone local(zone);
        QVERIFY(local.isValid());
        Clock::setTimeZone(local);
        Clock::pin(QDateTime(today, QTime(9, 30), local));
        QJsonArray list;
        for (const QString& child : children) {
            const QStringList parts = child.split(' ');
            const QDateTime birthday(QDate::fromString(parts.at(1), "yyyy-MM-dd"),
                                     QTime::fromString(parts.at(2), "HH:mm"), local);
            list.append(QJsonObject{{"childName", parts.at(0)},
                                    {"birthday", QString::number(birthday.toSecsSinceEpoch())}});
        }
        SPWTeacherHomeViewModel model;
        model.setClassInfo(QJsonObject{{"children", list}});
        QCOMPARE(model.birthdayNote().value_or("-"), note);
    }

    void viewModelReadsTheClassLeniently() {
        SPWTeacherHomeViewModel model;
        QCOMPARE(model.countOfChildren(), 0);
        QCOMPARE(model.currentChildCount(), QString("0/0"));
        QVERIFY(!model.birthdayNote());
        QVERIFY(model.avatarForLeaveChildIndex(0).isEmpty());

        QJsonObject info = classJson(3);
        info["childCount"] = 3;   // a number as well as a text
        info["leaveCount"] = "4"; // more away than in the class
        QJsonArray list = info["children"].toArray();
        QJsonObject bare{{"childId", "x"}}; // no audit status, no read status
        list.append(bare);
        // Born on the 20th of December: within the window from the pinned 14 December.
        QJsonObject birthday = list.at(0).toObject();
        birthday["birthday"] =
            double(QDateTime(QDate(2019, 12, 20), QTime(8, 0)).toSecsSinceEpoch());
        list.replace(0, birthday);
        info["children"] = list;
        model.setClassInfo(info);
        model.setLeaveList(leaveModels(1));
        QCOMPARE(model.currentChildCount(), QString("-1/3"));
        QVERIFY(model.isAuditingForChildrenIndex(3));
        QVERIFY(model.parentsSentGrowthRecord(3));
        QVERIFY(!model.parentsSentGrowthRecord(0));
        QVERIFY(model.isLeaveForChildrenIndex(1));
        QCOMPARE(model.birthdayNote(), std::optional<QString>("孩子0-12.20生日"));
        QCOMPARE(model.nameForTeacherIndex(1), QString("王老师"));
        QVERIFY(model.avatarForLeaveChildIndex(1).isEmpty());
    }

    // A failed leave reply keeps the class and the leave of the load before, as a failed class
    // reply does, and is shown; the class-deleted answer also refreshes the user.
    void failuresKeepWhatCameAndTheDeletedClassAsksForTheUser() {
        logInTeacher("7", "1");
        answer(classJson(4), 1);
        QVERIFY(showLoadedHome());
        QTRY_VERIFY(m_home->header());

        server().setReply("GET", ClassPath, FixtureServer::envelope(0, classJson(6)));
        server().setReply("GET", LeavePath, FixtureServer::envelope(1099, {}, QString("忙")));
        NotificationCenter::defaultCenter().post("updateTeacherAndParendInfo");
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"忙"});
        QCOMPARE(m_home->viewModel()->countOfChildren(), 4);
        QCOMPARE(m_home->viewModel()->leaveCount(), 1);

        ProgressOverlay::clearRecentToasts();
        server().setReply("GET", ClassPath, FixtureServer::envelope(1018));
        server().setReply("GET", UserPath, FixtureServer::envelope(0, userJson("0", "1")));
        NotificationCenter::defaultCenter().post("updateTeacherAndParendInfo");
        QTRY_COMPARE(ProgressOverlay::recentToasts(),
                     QStringList{"您所在的班级已被删除，请重新关联"});
        QCOMPARE(m_home->viewModel()->countOfChildren(), 4);
        QVERIFY(server().waitForHits("GET", UserPath, 1));
        // The refreshed user has no class: the notice follows.
        QTRY_VERIFY(m_home->emptyView() && m_home->emptyView()->isVisible());
        QCOMPARE(texts(m_home->emptyView()).value(0), QString("您还没有关联幼儿园"));
        QVERIFY(!ScreenCheck::progressShowing());
    }

    // Today's leave that fails, here a reply of leave that cannot be read, after the class
    // came: the toast, and the header and grid of the last load that succeeded stay, which on
    // a first load is none. The home never says there is no leave it could not read, nor
    // counts the class that came with it.
    void aFailedLeaveLoadKeepsThePreviousHeader() {
        logInTeacher("7", "1");
        answer(classJson(4), 1);
        const FixtureReply unreadable =
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"id", QJsonArray{1}}}});
        server().setReply("GET", LeavePath, unreadable);
        QVERIFY(showLoadedHome());
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"返回数据错误"});
        QVERIFY(!m_home->header() || !m_home->header()->isVisible());
        QCOMPARE(m_home->collectionView()->numberOfItems(0), 0);
        // The toast covers the page until it fades.
        QTRY_VERIFY(Application::shared()->window()->findChildren<ProgressOverlay*>().isEmpty());

        // A pull that loads both shows them; the next pull brings another class whose leave
        // fails again: the header still shows the class and leave of the load before.
        answer(classJson(4), 1);
        QVERIFY(Finger::drag(m_home->collectionView(), QPoint(150, 100), QPoint(0, 200)));
        QVERIFY(server().waitForHits("GET", LeavePath, 2));
        QTRY_VERIFY(m_home->header() && m_home->header()->isVisible());
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QCOMPARE(m_home->collectionView()->numberOfItems(0), 4);
        const QStringList before = texts(m_home->header());
        QVERIFY(before.contains("今日有1张请假条"));
        QVERIFY(before.contains("3/4"));
        QTRY_VERIFY(Application::shared()->window()->findChildren<ProgressOverlay*>().isEmpty());

        QJsonObject other = classJson(0);
        other.remove("childCount");
        other.insert("leaveCount", "9");
        server().setReply("GET", ClassPath, FixtureServer::envelope(0, other));
        server().setReply("GET", LeavePath, unreadable);
        ProgressOverlay::clearRecentToasts();
        QVERIFY(Finger::drag(m_home->collectionView(), QPoint(150, 100), QPoint(0, 200)));
        QVERIFY(server().waitForHits("GET", LeavePath, 3));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"返回数据错误"});
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QCOMPARE(texts(m_home->header()), before);
        QVERIFY(!texts(m_home->header()).contains("今日没有假条需要批阅"));
        QCOMPARE(m_home->collectionView()->numberOfItems(0), 4);

        // The tiles still drawn open the children they show: the class that came without its
        // leave was not kept behind them.
        QTRY_VERIFY(Application::shared()->window()->findChildren<ProgressOverlay*>().isEmpty());
        server().setReply("GET", "/api/School/getChildInfo",
                          FixtureServer::envelope(0, QJsonObject{{"childId", "c0"}}));
        QVERIFY(Finger::tap(m_home->view()->findChild<QWidget*>("childTile0")));
        QTRY_VERIFY(qobject_cast<SPWChildDetailViewController*>(top()));
        QVERIFY(server().waitForHits("GET", "/api/School/getChildInfo", 1));
        for (const RecordedRequest& request : server().requests()) {
            if (request.path == "/api/School/getChildInfo")
                QCOMPARE(request.query.value("childId"), QString("c0"));
        }
    }

    // A finger's pull on each list the teacher reaches, the class home, a child's page opened
    // from its tile and the broadcasts, leaves the list's top where it rested before, whether the
    // pull's requests succeed or fail.
    void aPullLeavesTheListWhereItRested_data() {
        QTest::addColumn<QString>("list"); // "home", or the control on the home that opens it
        QTest::addColumn<QStringList>("failing"); // the paths that fail from the pull on
        const QString childInfo = QStringLiteral("/api/School/getChildInfo");
        const QString posts = QStringLiteral("/api/message/getGrowRecords");
        QTest::newRow("home, succeeds") << "home" << QStringList{};
        QTest::newRow("home, fails") << "home" << QStringList{ClassPath, LeavePath};
        QTest::newRow("child page, succeeds") << "childTile0" << QStringList{};
        QTest::newRow("child page, fails") << "childTile0" << QStringList{childInfo, posts};
        QTest::newRow("broadcasts, succeeds") << "broadcast" << QStringList{};
        QTest::newRow("broadcasts, fails") << "broadcast" << QStringList{MessagePath};
    }
    void aPullLeavesTheListWhereItRested() {
        QFETCH(QString, list);
        QFETCH(QStringList, failing);
        logInTeacher("7", "1");
        QJsonArray messages;
        for (int n = 0; n < 3; ++n)
            messages.append(QJsonObject{{"title", "通知"},
                                        {"content", QStringLiteral("第%1条通知").arg(n)},
                                        {"is_read", "1"}});
        answer(classJson(4), 1, messages);
        server().setReply("POST", "/api/common/ReadPushMessage", FixtureServer::envelope(0));
        QJsonArray posts;
        for (int n = 1; n <= 3; ++n)
            posts.append(
                QJsonObject{{"id", QString::number(n)},
                            {"parentName", "张伟"},
                            {"parentHood", "1"},
                            {"content", QStringLiteral("第%1条：今天画了一幅画。").arg(n)}});
        answerChildPage();
        server().setReply("GET", "/api/message/getGrowRecords", FixtureServer::envelope(0, posts));
        QVERIFY(showLoadedHome());
        QTRY_VERIFY(m_home->header());
        ScrollView* view = m_home->collectionView();
        PullCheck::FirstRow firstRow = [this] {
            return m_home->view()->findChild<QWidget*>("childTile0");
        };
        if (list == "broadcast") {
            QVERIFY(Finger::tap(m_home->broadcastButton()));
            QTRY_VERIFY(qobject_cast<SPWMessageViewController*>(top()));
            TableView* table = qobject_cast<SPWMessageViewController*>(top())->tableView();
            view = table;
            firstRow = [table] { return table->cellForRow({0, 0}); };
        } else if (list != "home") {
            QVERIFY(PullCheck::settled(view));
            QVERIFY(Finger::tap(m_home->view()->findChild<QWidget*>(list)));
            QTRY_VERIFY(qobject_cast<SPWChildDetailViewController*>(top()));
            TableView* table = qobject_cast<SPWChildDetailViewController*>(top())->tableView();
            view = table;
            firstRow = [table] { return table->cellForRow({0, 0}); };
        }
        QVERIFY(PullCheck::settled(view));
        QVERIFY(firstRow());
        for (const QString& path : failing)
            server().setReply("GET", path, FixtureServer::envelope(1003));
        ProgressOverlay::clearRecentToasts();
        QString failure;
        QVERIFY2(PullCheck::pullKeepsTheTop(view, firstRow, &failure), qPrintable(failure));
        if (!failing.isEmpty())
            QVERIFY(ProgressOverlay::recentToasts().contains("数据库操作失败"));
    }

    // The home is pulled from its header's controls as from its own parts: the teacher strip
    // (which keeps its sideways drags), the birthday and leave rows and the action row. The pull
    // refreshes once, leaves the list where it rested and opens nothing.
    void aPullFromTheHeadersControls_data() {
        QTest::addColumn<QString>("grip");
        QTest::newRow("the teacher strip") << "teacherScroll";
        QTest::newRow("the birthday row") << "birthdayRow";
        QTest::newRow("the leave row") << "leaveRow";
        QTest::newRow("the action row") << "postLiveRecordButton";
    }
    void aPullFromTheHeadersControls() {
        QFETCH(QString, grip);
        logInTeacher("7", "1");
        answer(classJson(4), 1);
        QVERIFY(showLoadedHome());
        QTRY_VERIFY(m_home->header());
        ViewController* home = top();
        const PullCheck::FirstRow firstRow = [this] {
            return m_home->view()->findChild<QWidget*>("childTile0");
        };
        QString failure;
        QVERIFY2(PullCheck::pullKeepsTheTop(
                     m_home->collectionView(), firstRow, &failure, 180,
                     [this, grip] { return m_home->header()->findChild<QWidget*>(grip); }),
                 qPrintable(failure));
        QCOMPARE(top(), home);
        QVERIFY(!UiTestHooks::isPopupVisible());
    }

    // A pull let go below the window comes to rest: from a tile of the half-visible bottom row,
    // whose cell leaves the list while the finger still moves, and a long one from the first row.
    // The page asks for its class again and rests at its top.
    void aPullLetGoBelowTheWindow_data() {
        QTest::addColumn<bool>("bottomRow"); // else the first
        QTest::addColumn<int>("distance");
        QTest::newRow("from the bottom row") << true << 100;
        QTest::newRow("from the first row") << false << 300;
    }
    void aPullLetGoBelowTheWindow() {
        QFETCH(bool, bottomRow);
        QFETCH(int, distance);
        logInTeacher("7", "1");
        answer(classJson(20), 1);
        QVERIFY(showLoadedHome());
        CollectionView* grid = m_home->collectionView();
        QVERIFY(PullCheck::settled(grid));
        QWidget* window = grid->window();
        // The tile under the finger: the first, or one the window's bottom edge cuts.
        QWidget* tile = nullptr;
        for (QWidget* candidate : grid->findChildren<SPWChildAvatarView*>()) {
            const QRect frame(candidate->mapTo(window, QPoint()), candidate->size());
            if (candidate->isVisible() &&
                (bottomRow ? frame.top() < window->height() && frame.bottom() >= window->height()
                           : candidate->objectName() == "childTile0"))
                tile = candidate;
        }
        QVERIFY(tile);
        const int asked = server().hits("GET", ClassPath);
        const QPoint from = Finger::shownMiddle(tile);
        QVERIFY(tile->mapTo(window, from).y() + distance > window->height());
        QVERIFY(Finger::drag(tile, from, QPoint(0, distance), 15));
        QVERIFY(server().waitForHits("GET", ClassPath, asked + 1));
        QVERIFY(PullCheck::settled(grid));
        QCOMPARE(grid->contentOffset(), grid->minimumContentOffset());
    }

    // A child's page opened from its tile, its first page of posts failing: the failure's toast,
    // and neither the overlay nor the no-post row says the child has no post.
    void childPageAfterAFailedFirstPageOfPosts() {
        logInTeacher("7", "1");
        answer(classJson(4), 1);
        QVERIFY(showLoadedHome());
        answerChildPage();
        server().setReply("GET", "/api/message/getGrowRecords", FixtureServer::envelope(1003));
        QTRY_VERIFY(m_home->header());
        QCoreApplication::processEvents();
        QVERIFY(Finger::tap(m_home->view()->findChild<QWidget*>("childTile0")));
        QTRY_VERIFY(qobject_cast<SPWChildDetailViewController*>(top()));
        auto* detail = qobject_cast<SPWChildDetailViewController*>(top());
        QTRY_VERIFY(ProgressOverlay::recentToasts().contains("数据库操作失败"));
        QVERIFY(server().waitForHits("GET", "/api/child/getChildReviewState", 1));
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QTRY_COMPARE(detail->tableView()->numberOfRows(0), 3);
        QVERIFY(!detail->emptyView() || !detail->emptyView()->isVisible());
        QVERIFY(!texts(detail->view()).contains("小朋友还没有交流记录。"));
        auto* noPost = qobject_cast<SPWNoGrowRecordCell*>(detail->tableView()->cellForRow({0, 2}));
        QVERIFY(noPost && !noPost->messageLabel()->isVisibleTo(noPost));
    }

    // A class reply that holds no class has no message of its own: the home says so in general
    // terms and keeps what it showed.
    void aClassThatIsNoObjectFailsInGeneralTerms() {
        logInTeacher("7", "1");
        answer(classJson(4), 1);
        QVERIFY(showLoadedHome());
        QTRY_VERIFY(m_home->header());
        server().setReply("GET", ClassPath, FixtureServer::envelope(0, QJsonArray{classJson(6)}));
        NotificationCenter::defaultCenter().post("updateTeacherAndParendInfo");
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"加载失败，请重新尝试"});
        QCOMPARE(m_home->viewModel()->countOfChildren(), 4);
    }

    // "点击刷新": an approval shows the class; a failure takes the indicator down and says so.
    void askingAgainShowsTheClassOrTheFailure_data() {
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<QString>("audit");
        QTest::newRow("approved") << 0 << "1";
        QTest::newRow("still waiting") << 0 << "0";
        QTest::newRow("refresh fails") << 1099 << "";
    }

    void askingAgainShowsTheClassOrTheFailure() {
        QFETCH(int, stateCode);
        QFETCH(QString, audit);
        logInTeacher("7", "0");
        answer(classJson(5), 0, QJsonArray{QJsonObject{{"content", "新"}, {"is_read", "0"}}});
        showHome();
        // The broadcasts' reply has come (it takes an indicator down too) once the dot shows.
        QTRY_VERIFY(m_home->broadcastButton()->showsNewMark());
        QVERIFY(!ScreenCheck::progressShowing());
        FixtureReply held = stateCode == 0
                                ? FixtureServer::envelope(0, userJson("7", audit))
                                : FixtureServer::envelope(stateCode, {}, QString("服务器繁忙"));
        held.hold = true;
        server().setReply("GET", UserPath, held);
        QVERIFY(Finger::tap(m_home->emptyView()->findChild<Button*>("refreshButton")));
        QTRY_COMPARE(server().heldCount(), 1);
        QTRY_VERIFY(ScreenCheck::progressShowing());
        server().releaseAll();
        const bool approved = audit == "1";
        QTRY_COMPARE(m_home->collectionView()->isVisible(), approved);
        if (approved)
            QTRY_COMPARE(m_home->collectionView()->numberOfItems(0), 5);
        else
            QVERIFY(m_home->emptyView()->isVisible());
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QTRY_COMPARE(ProgressOverlay::recentToasts(),
                     stateCode ? QStringList{"服务器繁忙"} : QStringList());
    }

    // Replies that find the home gone, or in a state without a header, change nothing.
    void lateRepliesChangeNothing() {
        logInTeacher("7", "1");
        answer(classJson(5));
        FixtureReply held = FixtureServer::envelope(0, classJson(5));
        held.hold = true;
        server().setReply("GET", ClassPath, held);
        showHome();
        QTRY_COMPARE(server().heldCount(), 1);
        // Meanwhile the teacher's approval was withdrawn.
        logInTeacher("7", "0");
        NotificationCenter::defaultCenter().post("updateTeacherAndParendInfo");
        server().releaseAll();
        QVERIFY(server().waitForHits("GET", LeavePath, 1));
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QVERIFY(!m_home->header());
        QVERIFY(!m_home->collectionView()->isVisible());

        logInTeacher("7", "1");
        server().setReply("GET", ClassPath, held);
        NotificationCenter::defaultCenter().post("updateTeacherAndParendInfo");
        QTRY_COMPARE(server().heldCount(), 1);
        Application::shared()->setRootViewController(new ViewController);
        QTRY_VERIFY(!m_home);
        server().releaseAll();
        QVERIFY(server().waitForHits("GET", LeavePath, 2));
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // The dot lights when any of the first 20 broadcasts is unread; only a tap puts it out.
    void broadcastDotFollowsTheFirstPage_data() {
        QTest::addColumn<QJsonArray>("messages");
        QTest::addColumn<bool>("dot");
        QJsonArray read;
        for (int i = 0; i < 20; ++i)
            read.append(QJsonObject{{"content", "通知"}, {"is_read", "1"}});
        QJsonArray lastUnread = read;
        lastUnread.replace(19, QJsonObject{{"content", "新"}, {"is_read", "0"}});
        QTest::newRow("all read") << read << false;
        QTest::newRow("20th unread") << lastUnread << true;
        QTest::newRow("none") << QJsonArray() << false;
    }

    void broadcastDotFollowsTheFirstPage() {
        QFETCH(QJsonArray, messages);
        QFETCH(bool, dot);
        logInTeacher("7", "1");
        answer(classJson(2, true), 0, messages);
        QVERIFY(showLoadedHome());
        QTRY_COMPARE(m_home->broadcastButton()->showsNewMark(), dot);

        // A broadcast arriving asks again; a failure keeps the dot as it was.
        server().setReply("GET", MessagePath, FixtureServer::envelope(1099, {}, QString("忙")));
        NotificationCenter::defaultCenter().post("SPWReceivedBroadcastNotification");
        QVERIFY(server().waitForHits("GET", MessagePath, 2));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"忙"});
        QCOMPARE(m_home->broadcastButton()->showsNewMark(), dot);

        QTRY_VERIFY(m_home->header());
        QVERIFY(Finger::tap(m_home->broadcastButton()));
        QVERIFY(!m_home->broadcastButton()->showsNewMark());
        auto* list = qobject_cast<SPWMessageViewController*>(top());
        QVERIFY(list);
        QVERIFY(list->propClassIsGraduation());
    }

    // The header's stack at 375 points.
    void headerStacksItsRows_data() {
        QTest::addColumn<int>("childCount");
        QTest::addColumn<int>("leaveCount");
        QTest::addColumn<qreal>("height"); // 0: as tall as the grid
        QTest::newRow("children, leave today")
            << 20 << 2 << qreal(42 + 94 + 37 + 11 + 46 + 81 + 39);
        QTest::newRow("children, no leave") << 20 << 0 << qreal(42 + 94 + 37 + 11 + 40 + 81 + 39);
        QTest::newRow("no children") << 0 << 1 << qreal(0);
    }

    void headerStacksItsRows() {
        QFETCH(int, childCount);
        QFETCH(int, leaveCount);
        QFETCH(qreal, height);
        headerFor(childCount, leaveCount);
        QWidget* header = m_home->header();
        QCOMPARE(ViewGeometry::width(header), 375.0);
        QCOMPARE(ViewGeometry::height(header),
                 height > 0 ? height : qreal(m_home->collectionView()->height()));
        QCOMPARE(ViewGeometry::frame(header->findChild<QWidget*>("classNameRow")),
                 QRectF(0, 0, 375, 42));
        QCOMPARE(ViewGeometry::frame(header->findChild<QWidget*>("teacherStrip")),
                 QRectF(0, 42, 375, 94));
        QCOMPARE(ViewGeometry::frame(header->findChild<QWidget*>("birthdayRow")),
                 QRectF(0, 136, 375, 37));
        QCOMPARE(ViewGeometry::frame(header->findChild<QWidget*>("leaveRow")),
                 QRectF(0, 184, 375, leaveCount > 0 ? 45 : 40));
        // The posting actions' labels start at the left of their halves, from x 10.
        if (childCount > 0) {
            for (const QString& text : {QString("发表生活记录"), QString("发表交流记录")}) {
                const Label* label = nullptr;
                for (const Label* each : header->findChildren<Label*>()) {
                    if (each->text() == text)
                        label = each;
                }
                QVERIFY(label);
                QCOMPARE(ViewGeometry::left(label), 10.0);
                QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignLeft));
            }
        }
    }

    // Four birthdays make a note longer than its label: it keeps bold 12 and is cut at the
    // label's end instead of shrinking.
    void longBirthdayNoteKeepsItsFont() {
        logInTeacher(QStringLiteral("0"), QStringLiteral("1"));
        server().setReply("GET", MessagePath, FixtureServer::envelope(0, QJsonArray()));
        showHome();
        QJsonObject info = classJson(4);
        QJsonArray list = info["children"].toArray();
        for (int i = 0; i < 4; ++i) {
            QJsonObject child = list.at(i).toObject();
            child["birthday"] =
                double(QDateTime(QDate(2019, 12, 15 + i), QTime(8, 0)).toSecsSinceEpoch());
            list.replace(i, child);
        }
        info["children"] = list;
        m_home->viewModel()->setClassInfo(info);
        m_home->setupClassHeader();
        auto* note = m_home->header()->findChild<Label*>("birthdayNoteLabel");
        QVERIFY(note);
        QVERIFY(note->text().count(QStringLiteral("生日")) >= 4);
        QVERIFY(QFontMetricsF(note->font()).horizontalAdvance(note->text()) > note->width());
        QCOMPARE(note->displayFont().pixelSize(), 12);
        QVERIFY(note->displayFont().bold());
        QCOMPARE(ViewGeometry::height(note), 12.0);
    }

    // Tiles at their documented frames, whatever frame they were made with.
    void tilesHaveTheirFrames_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("teacher tile") << "teacher" << QRectF(136, 15, 77, 95);
        QTest::newRow("teacher avatar") << "teacher.avatar" << QRectF(16, 0, 45, 45);
        // The name keeps to the avatar pitch, clear of the neighbouring tile.
        QTest::newRow("teacher name") << "teacher.name" << QRectF(6.5, 52, 64, 12);
        QTest::newRow("child cell") << "child" << QRectF(0, 0, 87.5, 95);
        QTest::newRow("child avatar") << "child.avatar" << QRectF(18.75, 20, 50, 50);
        QTest::newRow("child name") << "child.name" << QRectF(0, 80, 87.5, 12);
        QTest::newRow("child red dot") << "child.dot" << QRectF(68, 65, 5, 5);
    }

    void tilesHaveTheirFrames() {
        QFETCH(QString, part);
        QFETCH(QRectF, frame);
        QWidget strip;
        SPWTeacherAvatarView teacher(QRectF(136, 15, 300, 10), &strip);
        SPWChildAvatarView child;
        const QHash<QString, QWidget*> parts = {{"teacher", &teacher},
                                                {"teacher.avatar", teacher.avatar()},
                                                {"teacher.name", teacher.nameLabel()},
                                                {"child", &child},
                                                {"child.avatar", child.avatar()},
                                                {"child.name", child.nameLabel()},
                                                {"child.dot", child.redDotView()}};
        QCOMPARE(ViewGeometry::frame(parts.value(part)), frame);
        QVERIFY(child.redDotView()->isHidden());
        QVERIFY(!child.flag()->isHidden());
    }

    // The leave row's mark against the count stored under "LeaveCount".
    void leaveMarkComparesCounts_data() {
        QTest::addColumn<QVariant>("stored"); // invalid: absent
        QTest::addColumn<int>("today");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<qint64>("storedAfter");
        QTest::addColumn<QString>("title");
        QTest::newRow("first start") << QVariant() << 2 << true << qint64(0) << "今日有2张请假条";
        QTest::newRow("already seen")
            << QVariant(2) << 2 << false << qint64(2) << "今日有2张请假条";
        QTest::newRow("a new day, fewer")
            << QVariant(3) << 1 << false << qint64(1) << "今日有1张请假条";
        QTest::newRow("one more") << QVariant(2) << 3 << true << qint64(2) << "今日有3张请假条";
        QTest::newRow("none today")
            << QVariant(4) << 0 << false << qint64(0) << "今日没有假条需要批阅";
        QTest::newRow("five") << QVariant(1) << 5 << true << qint64(1) << "今日有5张请假条";
    }

    void leaveMarkComparesCounts() {
        QFETCH(QVariant, stored);
        QFETCH(int, today);
        QFETCH(bool, mark);
        QFETCH(qint64, storedAfter);
        QFETCH(QString, title);
        if (stored.isValid())
            UserDefaults::standard().setValue("LeaveCount", stored);
        headerFor(10, today);
        QWidget* row = m_home->header()->findChild<QWidget*>("leaveRow");
        QCOMPARE(row->findChild<Label*>("leaveTitleLabel")->text(), title);
        QCOMPARE(!m_home->redDotView()->isHidden(), mark);
        QCOMPARE(UserDefaults::standard().value("LeaveCount").toLongLong(), storedAfter);
        // At most three avatars, and the "more" picture from four requests on.
        int avatars = 0;
        while (row->findChild<ImageView*>(QStringLiteral("leaveAvatar%1").arg(avatars)))
            ++avatars;
        QCOMPARE(avatars, std::min(today, 3));
        QCOMPARE(row->findChild<ImageView*>("leaveMore") != nullptr, today >= 4);
        if (mark) {
            // The mark is drawn red where the layout put it, after the title.
            const QImage drawn = m_home->header()->grab().toImage();
            const QPointF centre = m_home->redDotView()->mapTo(m_home->header(), QPointF(3, 3));
            const QColor pixel = drawn.pixelColor((centre * drawn.devicePixelRatio()).toPoint());
            QVERIFY2(pixel.red() > 200 && pixel.green() < 80, qPrintable(pixel.name()));
            QVERIFY(ViewGeometry::left(m_home->redDotView()) > 120);
        }
    }

    // What the header's controls and the tiles open, as a graduated or empty class allows.
    void tapsOpenOrRefuse_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("childCount");
        QTest::addColumn<bool>("graduated");
        QTest::addColumn<QString>("opens");  // class name of the pushed screen
        QTest::addColumn<QString>("answer"); // alert message or toast
        QTest::newRow("tile") << "childTile0" << 3 << false << "SPWChildDetailViewController"
                              << "";
        QTest::newRow("tile, graduated") << "childTile0" << 3 << true << "" << GraduatedMessage;
        QTest::newRow("leave row") << "leaveRow" << 3 << false << "SPWLeaveListViewController"
                                   << "";
        QTest::newRow("leave row, graduated") << "leaveRow" << 3 << true << "" << GraduatedMessage;
        QTest::newRow("life record, graduated")
            << "postLiveRecordButton" << 3 << true << "" << GraduatedMessage;
        QTest::newRow("life record, no children") << "postLiveRecordButton" << 0 << false << ""
                                                  << "班级还没有学生，不能发布生活记录";
        QTest::newRow("growth record")
            << "postGrowRecordButton" << 3 << false << "SPWAddGrowRecordViewController"
            << "";
        QTest::newRow("growth record, no children") << "postGrowRecordButton" << 0 << false << ""
                                                    << "班级还没有学生，不能发布交流记录";
        QTest::newRow("teacher tile, graduated")
            << "teacherTile1" << 3 << true << "SPWTeacherInfoViewController"
            << "";
        QTest::newRow("invitation")
            << "invitationButton" << 0 << true << "SPWInviteCodeViewController"
            << "";
    }

    void tapsOpenOrRefuse() {
        QFETCH(QString, control);
        QFETCH(int, childCount);
        QFETCH(bool, graduated);
        QFETCH(QString, opens);
        QFETCH(QString, answer);
        UserDefaults::standard().setValue("LeaveCount", 0);
        logInTeacher("7", "1");
        this->answer(classJson(childCount, graduated), 2);
        QVERIFY(showLoadedHome());
        QTRY_VERIFY(m_home->header());
        QCoreApplication::processEvents();
        QWidget* target = m_home->view()->findChild<QWidget*>(control);
        QVERIFY2(target, qPrintable(control));
        auto* tile = qobject_cast<SPWChildAvatarView*>(target);
        if (tile)
            QVERIFY(!tile->redDotView()->isHidden());
        QVERIFY(Finger::tap(target));
        QCoreApplication::processEvents();

        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        if (answer == GraduatedMessage) {
            QCOMPARE(popups.size(), 1);
            QCOMPARE(popups.first().title, QString("提示"));
            QCOMPARE(popups.first().message, GraduatedMessage);
            QCOMPARE(popups.first().buttonTitles, QStringList{"知道了"});
        } else if (!answer.isEmpty()) {
            QVERIFY(popups.isEmpty());
            QCOMPARE(ProgressOverlay::recentToasts(), QStringList{answer});
        }
        QCOMPARE(QString::fromLatin1(top()->metaObject()->className()),
                 opens.isEmpty() ? QString("SPWTeacherHomeViewController") : opens);
        if (tile) // the dot goes only when the detail opens
            QCOMPARE(tile->redDotView()->isHidden(), !graduated);
        if (auto* detail = qobject_cast<SPWChildDetailViewController*>(top()))
            QCOMPARE(detail->childId(), std::optional<QString>("c0"));
        if (control == "leaveRow") {
            QVERIFY(m_home->redDotView()->isHidden() || graduated);
            QCOMPARE(UserDefaults::standard().value("LeaveCount").toInt(), graduated ? 0 : 2);
        }
    }

    void screensCanBeRead() {
        logInTeacher("7", "1");
        answer(classJson(20), 5);
        QVERIFY(showLoadedHome());
        QTRY_VERIFY(m_home->header());
        QVERIFY(ScreenCheck::capture("teacher-home"));
        QCOMPARE(ScreenCheck::unreadableTexts(m_home->view()), QStringList());

        logInTeacher("0", "1");
        m_home->refresh();
        QVERIFY(ScreenCheck::capture("teacher-home-no-class"));
        QCOMPARE(ScreenCheck::unreadableTexts(m_home->view()), QStringList());
    }

    // A scroll step moves what the grid has drawn and paints only the tiles it uncovers: every
    // tile on screen repainting at every step is what made the grid of a large class lag. A
    // tile scrolled to answers a tap as before.
    void scrollingPaintsOnlyTheTilesItUncovers() {
        UserDefaults::standard().setValue("LeaveCount", 0);
        logInTeacher("7", "1");
        answer(classJson(200));
        QVERIFY(showLoadedHome());
        QTRY_VERIFY(m_home->header());
        CollectionView* grid = m_home->collectionView();
        grid->setContentOffset(QPointF(0, 600));
        QCoreApplication::processEvents();

        struct TilePaints : QObject {
            int count = 0;
            bool eventFilter(QObject* watched, QEvent* event) override {
                count +=
                    event->type() == QEvent::Paint && qobject_cast<SPWChildAvatarView*>(watched);
                return false;
            }
        } painted;
        constexpr int Steps = 20;
        qApp->installEventFilter(&painted);
        for (int i = 0; i < Steps; ++i) {
            grid->drag(QPointF(0, -30));
            QCoreApplication::processEvents();
        }
        qApp->removeEventFilter(&painted);
        grid->endDrag();
        QCoreApplication::processEvents();
        // A 30-point step uncovers a row of four tiles, at times two rows; one full repaint of
        // the screen is allowed on top. Repainting every tile at every step is some 27 a step.
        const int onScreen = int(grid->indexPathsForVisibleItems().size());
        QVERIFY2(painted.count <= Steps * 8 + onScreen,
                 qPrintable(QStringLiteral("%1 tiles painted in %2 steps, %3 on screen")
                                .arg(painted.count)
                                .arg(Steps)
                                .arg(onScreen)));

        const QRectF shown(grid->contentOffset(), QSizeF(grid->size()));
        const QList<IndexPath> visible = grid->indexPathsForVisibleItems();
        const auto whole = std::find_if(visible.begin(), visible.end(), [&](const IndexPath& path) {
            return shown.contains(grid->rectForItem(path));
        });
        QVERIFY(whole != visible.end());
        QVERIFY(Finger::tap(grid->cellForItem(*whole)));
        QTRY_COMPARE(QString::fromLatin1(top()->metaObject()->className()),
                     QString("SPWChildDetailViewController"));
    }
};

QTEST_MAIN(TeacherHomeTest)
#include "tst_teacherhome.moc"
