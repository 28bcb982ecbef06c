/*
 * Tests the leave record screens: the teacher's class list, the parent's child history and the
 * leave detail, plus the presentation helpers they share. Each test logs in with the identity it
 * needs, sets or queues fixture-server replies on the routes below, and opens the screen through a
 * fresh navigation controller. It then checks labels, cells and the requests the server recorded.
 * Leave JSON comes from leave(n), whose number fixes its id, kind, fever flag and read state.
 * page() strings consecutive leaves into one list reply, so row i of a list is leave first+i.
 */
#include "common/SPWPaging.h"
#include "models/SPWLeaveInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "records/SPWLeaveDetailViewController.h"
#include "records/SPWLeaveListCell.h"
#include "records/SPWLeaveListViewController.h"
#include "records/SPWLeavePages.h"
#include "records/SPWLeavePresentation.h"
#include "records/SPWLeaveRecordCell.h"
#include "records/SPWLeaveRecordViewController.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWEmptyListView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {
// Route for the class list, a GET request carrying classId.
const QString ClassRoute = QStringLiteral("/api/School/GetLeaveRecords");
// Route for one child's history, a GET request carrying childId.
const QString ChildRoute = QStringLiteral("/api/child/getLeaveList");
// Route for the detail of one leave, a GET request carrying id.
const QString DetailRoute = QStringLiteral("/api/comment/getLeaveInfo");
// Route for acknowledging a leave, a POST request with recordId and uid.
const QString ReadRoute = QStringLiteral("/api/school/ReadLeaveRecord");

// Midnight of a day in December 2026, in the clock's current zone, as seconds. createTime
// midnight(14) + 8 * 3600 therefore reads as 2026.12.14 08:00 on screen.
qint64 midnight(int day) {
    return QDateTime(QDate(2026, 12, day), QTime(0, 0), Clock::timeZone()).toSecsSinceEpoch();
}

// Leave n: sick with fever when n is odd, unread when n is not a multiple of 3; two days from
// the 15th at midnight.
QJsonObject leave(int n, const QJsonObject& changes = {}) {
    // For leave(1): id "501", sick with fever, unread. For leave(3): id "503", sick with fever,
    // read. For leave(2): personal with flag "1", unread. Every leave runs from the 15th to the
    // 17th, which the screens show as 2天.
    QJsonObject json{{"id", QString::number(500 + n)},
                     {"childId", "301"},
                     {"childName", "张子轩"},
                     {"childHeadIcon", ""},
                     {"parentName", "张伟"},
                     {"parentHeadIcon", "(null)"},
                     {"type", n % 2 ? "1" : "0"},
                     {"isFever", n % 2 ? "0" : "1"},
                     {"isRead", n % 3 ? "0" : "1"},
                     {"reason", "发烧38度，在家休息"},
                     {"createTime", QString::number(midnight(14) + 8 * 3600)},
                     {"startTime", QString::number(midnight(15))},
                     {"endTime", QString::number(midnight(17))}};
    // insert replaces existing keys, so any change overrides the base value for that key.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// Leaves first through first+count-1 in a code-0 envelope. page(1, 3) holds ids 501 to 503, and a
// count of 0 gives an empty list.
FixtureReply page(int first, int count) {
    QJsonArray list;
    for (int n = first; n < first + count; ++n)
        list.append(leave(n));
    return FixtureServer::envelope(0, list);
}

// Parses the JSON and returns the leave by value, so a test can build cells from copies.
SPWLeaveInfo model(const QJsonObject& json) {
    return *JsonModel::model<SPWLeaveInfo>(json);
}

// uid 1002, class 11 and child 301 are the values that the later request checks expect. Identity
// "1" is the teacher, "0" the director and "2" the parent, as the test rows name them.
void logIn(const QString& identity) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("1002"));
    user->setIdentity(identity);
    user->setClassID(QStringLiteral("11"));
    user->setNowChildID(QStringLiteral("301"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("1002"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}
} // namespace

class LeaveScreensTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // Reads as null if the navigation controller is deleted, instead of dangling.
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }

    // Replaces the root, makes the window key and visible, and pushes the screen animated above a
    // blank root. Going back to that root leaves exactly one controller in the stack.
    void show(ViewController* screen) {
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        Application::shared()->makeKeyAndVisible();
        m_navigation->pushViewController(screen, true);
    }

    // The reply is set before the screen exists, so the detail's first fetch already receives this
    // JSON, and the id passed in is the one that fetch asks for.
    SPWLeaveDetailViewController* openDetail(const QJsonObject& json) {
        server().setReply("GET", DetailRoute, FixtureServer::envelope(0, json));
        auto* detail = qobject_cast<SPWLeaveDetailViewController*>(
            Storyboard::instantiate("Parent", "SPWLeaveDetailViewController"));
        detail->setLeaveId(json.value("id").toString());
        show(detail);
        return detail;
    }

    // The class list is made from the teacher storyboard and bound to class 11, the id its
    // requests must carry.
    SPWLeaveListViewController* openClassList() {
        auto* list = qobject_cast<SPWLeaveListViewController*>(
            Storyboard::instantiate("Teacher", "SPWLeaveListViewController"));
        list->setClassId(QStringLiteral("11"));
        show(list);
        return list;
    }

    // Recorded requests to one route, in the order the server received them.
    QList<RecordedRequest> hitsOf(const QString& route) {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : server().requests())
            if (request.path == route)
                found << request;
        return found;
    }

    // The list cell at a row of section 0. Tests poll it until the table has built that row.
    static SPWLeaveListCell* row(SPWLeaveListViewController* list, int index) {
        return static_cast<SPWLeaveListCell*>(list->tableView()->cellForRow(IndexPath{0, index}));
    }

private Q_SLOTS:
    // A fresh fixture and empty toast history per test. Each test logs in itself, because the
    // identity varies.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        ProgressOverlay::clearRecentToasts();
    }
    void cleanup() {
        m_fixture.reset();
        ProgressOverlay::clearRecentToasts();
    }

    // Every row starts from leave(2), a personal, unread leave, and overrides only the listed
    // fields.
    void rowsReadTheLeave_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("feverMark");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("reason");
        // Sick with flag "0" is the one case that adds the fever suffix and the mark.
        QTest::newRow("sick with fever")
            << QJsonObject{{"type", "1"}, {"isFever", "0"}} << "病假(发烧)" << true << "2天"
            << "发烧38度，在家休息";
        // Flag "0" on a personal leave shows no fever at all.
        QTest::newRow("personal, flag 0")
            << QJsonObject{{"type", "0"}, {"isFever", "0"}} << "事假" << false << "2天"
            << "发烧38度，在家休息";
        QTest::newRow("sick without fever")
            << QJsonObject{{"type", "1"}, {"isFever", "1"}} << "病假" << false << "2天"
            << "发烧38度，在家休息";
        // 43200 seconds is noon, so midnight of the 15th to noon reads as a morning.
        QTest::newRow("a morning")
            << QJsonObject{{"type", "0"}, {"endTime", QString::number(midnight(15) + 43200)}}
            << "事假" << false << "上午"
            << "发烧38度，在家休息";
        // Noon of the 15th to midnight of the 16th reads as an afternoon, and an empty reason
        // shows as 无.
        QTest::newRow("an afternoon, no reason")
            << QJsonObject{{"type", "0"},
                           {"startTime", QString::number(midnight(15) + 43200)},
                           {"endTime", QString::number(midnight(16))},
                           {"reason", ""}}
            << "事假" << false << "下午"
            << "无";
        // The literal text "(null)" is treated as no reason.
        QTest::newRow("reason (null)")
            << QJsonObject{{"type", "0"}, {"reason", "(null)"}} << "事假" << false << "2天"
            << "无";
    }
    // One leave is run through every helper and both cell types, so the list, the history and the
    // presentation helpers must agree.
    void rowsReadTheLeave() {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, kind);
        QFETCH(bool, feverMark);
        QFETCH(QString, length);
        QFETCH(QString, reason);
        const SPWLeaveInfo info = model(leave(2, changes));
        QCOMPARE(SPWLeavePresentation::kindWithFever(info), kind);
        QCOMPARE(SPWLeavePresentation::hasFever(info), feverMark);
        QCOMPARE(SPWLeavePresentation::length(info), length);
        QCOMPARE(SPWLeavePresentation::reason(info), reason);
        // The list line joins the raw type field, the length and the creation date: 12.14 comes
        // from createTime, not from the start date.
        QCOMPARE(SPWLeavePresentation::listLine(info),
                 QStringLiteral("%1 %2 12.14").arg(info.type(), length));
        // Both lists show the fever mark by the same rule.
        SPWLeaveListCell listCell;
        listCell.updateCellWithData(std::make_shared<SPWLeaveInfo>(info), false);
        QCOMPARE(!listCell.isFeverButton()->isHidden(), feverMark);
        SPWLeaveRecordCell recordCell;
        recordCell.updateCellWithData(std::make_shared<SPWLeaveInfo>(info));
        QCOMPARE(!recordCell.isFeverImage()->isHidden(), feverMark);
        // The history cell also dates the leave by its creation day.
        QCOMPARE(recordCell.timeLabel()->text(), QString("2026.12.14"));
    }

    // Only a teacher acknowledges, and only what is unread; a director never gets the button.
    void whoMayAcknowledge_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("isRead");
        QTest::addColumn<bool>("offered");
        QTest::newRow("teacher, unread") << "1"
                                         << "0" << true;
        QTest::newRow("teacher, read") << "1"
                                       << "1" << false;
        QTest::newRow("director, unread") << "0"
                                          << "0" << false;
        QTest::newRow("parent, unread") << "2"
                                        << "0" << false;
    }
    // The detail is loaded for leave 501 with the row's read flag. The teacher's button and the
    // read-status view take turns being visible. The status text follows the read flag alone, and
    // no read time is shown yet.
    void whoMayAcknowledge() {
        QFETCH(QString, identity);
        QFETCH(QString, isRead);
        QFETCH(bool, offered);
        logIn(identity);
        SPWLeaveDetailViewController* detail = openDetail(leave(1, {{"isRead", isRead}}));
        QTRY_VERIFY(detail->leaveInfo());
        QCOMPARE(detail->knowButton()->isVisible(), offered);
        QCOMPARE(detail->teacheStatusView()->isVisible(), !offered);
        QCOMPARE(detail->teacherNameLabel()->text(),
                 isRead == "1" ? QString("老师已读") : QString("老师未读"));
        QVERIFY(detail->teacherReadTimeLabel()->text().isEmpty());
    }

    // As director, with a reason repeated eight times so that the memo row has to grow.
    void theDetailShowsTheLeave() {
        logIn("0");
        const QString reason = QString("孩子发烧，需要在家观察两天。").repeated(8);
        SPWLeaveDetailViewController* detail = openDetail(leave(1, {{"reason", reason}}));
        // The table has no rows until the fetched leave arrives, and then has four.
        QCOMPARE(detail->tableView()->numberOfRows(0), 0);
        QTRY_COMPARE(detail->tableView()->numberOfRows(0), 4);
        QCOMPARE(hitsOf(DetailRoute).first().query.value("id"), QString("501"));
        QCOMPARE(detail->nameLabel()->text(), QString("张子轩"));
        // The detail dates the leave by its start day, the 15th, unlike the cells, which use the
        // creation day.
        QCOMPARE(detail->timeLabel()->text(), QString("2026.12.15"));
        QCOMPARE(detail->leaveTimeLabel()->text(), QString("2天"));
        QCOMPARE(detail->reasonLabel()->text(), QString("病假(发烧)"));
        // The creation time, 08:00 on the 14th, shown with its minutes.
        QCOMPARE(detail->parentCreateTimeLabel()->text(), QString("2026.12.14 08:00"));
        QVERIFY(detail->memoHeight() > 40);
        // The memo row is its text height plus 54, and the row after it is a fixed 124.
        QCOMPARE(detail->tableView()->rectForRow(IndexPath{0, 2}).height(),
                 detail->memoHeight() + 54);
        QCOMPARE(detail->tableView()->rectForRow(IndexPath{0, 3}).height(), 124.0);
        QVERIFY(ScreenCheck::capture("director-LeaveDetail"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }

    // One tap, one request, however often the finger lands while it runs; then the read state.
    void aTeacherAcknowledgesOnce() {
        logIn("1");
        SPWLeaveDetailViewController* detail = openDetail(leave(1));
        QTRY_VERIFY(detail->knowButton()->isVisible());
        // A held reply stays unanswered until releaseAll, which keeps the first request in flight
        // during the second tap.
        FixtureReply held = FixtureServer::envelope(0);
        held.hold = true;
        server().setReply("POST", ReadRoute, held);
        QVERIFY(Finger::tap(detail->knowButton()));
        QWidget* window = Application::shared()->window();
        // The second tap lands on the window point where the button was, not through the button
        // itself.
        QVERIFY(Finger::tapAt(
            detail->knowButton()->mapTo(window, detail->knowButton()->rect().center())));
        // Only one request reaches the server despite the two taps.
        QTRY_COMPARE(server().heldCount(), 1);
        server().releaseAll();
        // Once the reply comes back, the button gives way to the read status, with a read time now
        // filled in.
        QTRY_VERIFY(!detail->knowButton()->isVisible());
        QCOMPARE(hitsOf(ReadRoute).size(), 1);
        QCOMPARE(hitsOf(ReadRoute).first().form.value("recordId"), QString("501"));
        QCOMPARE(hitsOf(ReadRoute).first().form.value("uid"), QString("1002"));
        QVERIFY(detail->teacheStatusView()->isVisible());
        QCOMPARE(detail->teacherNameLabel()->text(), QString("老师已读"));
        QCOMPARE(detail->teacherReadTimeLabel()->text(), QString("2026.12.14 09:30"));
    }

    void removedFromTheClassGoesHome_data() {
        QTest::addColumn<bool>("fromList");
        QTest::newRow("in the detail") << false;
        QTest::newRow("in the class list") << true;
    }
    // A 1019 reply to the read request, from either screen, shows the removal toast. It pops back
    // to the root and fetches the user's info once.
    void removedFromTheClassGoesHome() {
        QFETCH(bool, fromList);
        logIn("1");
        server().setReply("POST", ReadRoute, FixtureServer::envelope(1019));
        if (fromList) {
            // Row 0 is leave 501, which is unread, so the teacher gets its button.
            server().setReply("GET", ClassRoute, page(1, 3));
            SPWLeaveListViewController* list = openClassList();
            QTRY_VERIFY(row(list, 0) && row(list, 0)->knowButton()->isVisible());
            QVERIFY(Finger::tap(row(list, 0)->knowButton()));
        } else {
            SPWLeaveDetailViewController* detail = openDetail(leave(1));
            QTRY_VERIFY(detail->knowButton()->isVisible());
            QVERIFY(Finger::tap(detail->knowButton()));
        }
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"你已经被班级删除"});
        QCOMPARE(m_navigation->viewControllers().size(), 1);
        QTRY_COMPARE(server().hits("GET", "/api/user/getUserInfo"), 1);
    }

    // 45 requests come as 20, 20 and 5; exactly 20 ask a second, empty page and keep their rows.
    void listsPage_data() {
        QTest::addColumn<bool>("ofClass");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("class, 45") << true << QList<int>{20, 20, 5};
        QTest::newRow("class, exactly 20") << true << QList<int>{20, 0};
        QTest::newRow("child, 45") << false << QList<int>{20, 20, 5};
        QTest::newRow("child, 3") << false << QList<int>{3};
    }
    // Replies are queued in order. After each one the test waits for that request, checks the page
    // counter, and scrolls to the last loaded row to ask for more. A full page of 20 advances the
    // counter to i + 1, and a short page sets NoMorePages. With "exactly 20", the second request
    // returns 0 rows and leaves 20 in the list.
    void listsPage() {
        QFETCH(bool, ofClass);
        QFETCH(QList<int>, sizes);
        logIn(ofClass ? "1" : "2");
        const QString route = ofClass ? ClassRoute : ChildRoute;
        QList<FixtureReply> replies;
        int first = 1;
        int total = 0;
        for (int size : sizes) {
            replies << page(first, size);
            first += size;
            total += size;
        }
        server().queueReplies("GET", route, replies);
        SPWLeavePages* pages = nullptr;
        TableView* table = nullptr;
        if (ofClass) {
            SPWLeaveListViewController* list = openClassList();
            pages = list->pages();
            table = list->tableView();
        } else {
            auto* history = new SPWLeaveRecordViewController;
            show(history);
            pages = history->pages();
            table = history->tableView();
        }
        for (int i = 0; i < sizes.size(); ++i) {
            QTRY_COMPARE(hitsOf(route).size(), i + 1);
            QTRY_COMPARE(pages->page(), sizes.at(i) >= 20 ? i + 1 : SPWPaging::NoMorePages);
            table->scrollToRow(IndexPath{0, int(pages->leaveRecordList().size()) - 1});
            QCoreApplication::processEvents();
        }
        QCOMPARE(pages->leaveRecordList().size(), total);
        const QList<RecordedRequest> hits = hitsOf(route);
        QCOMPARE(hits.size(), sizes.size());
        for (int i = 0; i < sizes.size(); ++i) {
            const RecordedRequest& request = hits.at(i);
            // Pages are requested from 0, twenty at a time, for class 11 or child 301.
            QCOMPARE(request.query.value("page"), QString::number(i));
            QCOMPARE(request.query.value("pageCount"), QString("20"));
            QCOMPARE(request.query.value(ofClass ? "classId" : "childId"),
                     ofClass ? QString("11") : QString("301"));
        }
    }

    // An empty list reply brings up the empty view with its text.
    void anEmptyListSaysSo() {
        logIn("1");
        server().setReply("GET", ClassRoute, FixtureServer::envelope(0, QJsonArray()));
        SPWLeaveListViewController* list = openClassList();
        QTRY_VERIFY(list->pages()->emptyView() && list->pages()->emptyView()->isVisible());
        QCOMPARE(list->pages()->emptyView()->label()->text(), QString("暂无请假记录"));
    }

    // The row's button is for a teacher, on every row: tapped, the leave is read and its star
    // goes, the button stays and acknowledges again. A director sees the stars, never the button.
    void aRowIsAcknowledgedAgainWhenTapped_data() {
        QTest::addColumn<QString>("identity");
        QTest::newRow("teacher") << "1";
        QTest::newRow("director") << "0";
    }
    // page(1, 6) puts leave i+1 on row i. The star marks rows 0, 1, 3 and 4, where the leave is
    // unread, and rows 2 and 5 are read. The button appears on every row for the teacher and on
    // none for the director.
    void aRowIsAcknowledgedAgainWhenTapped() {
        QFETCH(QString, identity);
        logIn(identity);
        server().setReply("GET", ClassRoute, page(1, 6));
        server().setReply("POST", ReadRoute, FixtureServer::envelope(0));
        SPWLeaveListViewController* list = openClassList();
        QTRY_VERIFY(row(list, 5));
        for (int i = 0; i < 6; ++i) {
            const bool unread = (i + 1) % 3 != 0;
            QCOMPARE(!row(list, i)->xingSign()->isHidden(), unread);
            QCOMPARE(!row(list, i)->knowButton()->isHidden(), identity == "1");
        }
        if (identity != "1")
            return;
        SPWLeaveListCell* first = row(list, 0);
        // The held reply keeps the first acknowledgement in flight.
        FixtureReply held = FixtureServer::envelope(0);
        held.hold = true;
        server().setReply("POST", ReadRoute, held);
        QVERIFY(Finger::tap(first->knowButton()));
        // A second tap while the first runs, where the button was, whatever lies on it now: it
        // neither asks again nor opens the row under the progress.
        QWidget* window = Application::shared()->window();
        QVERIFY(Finger::tapAt(
            first->knowButton()->mapTo(window, first->knowButton()->rect().center())));
        // The second tap neither opened the detail nor sent a second request.
        QCOMPARE(m_navigation->topViewController(), list);
        QTRY_COMPARE(server().heldCount(), 1);
        // Later reads are answered at once, so the repeat tap below is not held.
        server().setReply("POST", ReadRoute, FixtureServer::envelope(0));
        server().releaseAll();
        QTRY_VERIFY(row(list, 0)->xingSign()->isHidden());
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(list->view()));
        QCOMPARE(hitsOf(ReadRoute).size(), 1);
        QVERIFY(!row(list, 0)->knowButton()->isHidden());
        QVERIFY(Finger::tap(row(list, 0)->knowButton())); // and once it came back
        QTRY_COMPARE(hitsOf(ReadRoute).size(), 2);
        // Both acknowledgements name leave 501, the tapped row.
        for (const RecordedRequest& read : hitsOf(ReadRoute))
            QCOMPARE(read.form.value("recordId"), QString("501"));
        // Row 1 keeps its star: only the tapped row changes.
        QCOMPARE(row(list, 1)->xingSign()->isHidden(), false);
    }

    // A tap opens the detail; coming back starts the list over, so it shows the read states.
    void theClassListOpensTheDetailAndReloads() {
        logIn("1");
        server().setReply("GET", ClassRoute, page(1, 3));
        SPWLeaveListViewController* list = openClassList();
        QTRY_COMPARE(list->pages()->leaveRecordList().size(), 3);
        server().setReply("GET", DetailRoute, FixtureServer::envelope(0, leave(2)));
        // Row 1 is leave 502, so the detail asks for that id.
        list->tableView()->tapRow(IndexPath{0, 1});
        auto* detail =
            qobject_cast<SPWLeaveDetailViewController*>(m_navigation->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->leaveId(), OptionalString("502"));
        QTRY_VERIFY(detail->leaveInfo());
        // Popping back starts the list over from page 0 and replaces the rows instead of adding to
        // them, so the count stays at 3.
        m_navigation->popViewController(false);
        QTRY_COMPARE(hitsOf(ClassRoute).size(), 2);
        QCOMPARE(hitsOf(ClassRoute).last().query.value("page"), QString("0"));
        QTRY_COMPARE(list->pages()->leaveRecordList().size(), 3);
        QVERIFY(ScreenCheck::capture("teacher-LeaveList"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }

    // As a parent, the history is bound to the session's child, 301.
    void theChildHistoryOpensTheDetail() {
        logIn("2");
        server().setReply("GET", ChildRoute, page(1, 4));
        auto* history = qobject_cast<SPWLeaveRecordViewController*>(
            Storyboard::instantiate("Parent", "SPWLeaveRecordViewController"));
        show(history);
        QTRY_COMPARE(history->pages()->leaveRecordList().size(), 4);
        QCOMPARE(history->childId(), OptionalString("301"));
        auto* cell =
            static_cast<SPWLeaveRecordCell*>(history->tableView()->cellForRow(IndexPath{0, 2}));
        // Row 2 is leave 503: read, and sick without the fever suffix in this label.
        QCOMPARE(cell->statusLabel()->text(), QString("老师已读"));
        QCOMPARE(cell->leaveTypeLabel()->text(), QString("病假"));
        server().setReply("GET", DetailRoute, FixtureServer::envelope(0, leave(4)));
        // Row 3 is leave 504.
        history->tableView()->tapRow(IndexPath{0, 3});
        auto* detail =
            qobject_cast<SPWLeaveDetailViewController*>(m_navigation->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->leaveId(), OptionalString("504"));
        m_navigation->popViewController(false);
        QCoreApplication::processEvents();
        // Coming back does not reload the history, unlike the class list.
        QCOMPARE(hitsOf(ChildRoute).size(), 1); // loaded once
        QVERIFY(ScreenCheck::capture("parent-LeaveRecord"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }

    void aFailedPageIsAskedAgain() {
        logIn("1");
        // A full first page, then a failure with code 3000 and its message, then two more leaves.
        server().queueReplies(
            "GET", ClassRoute,
            {page(1, 20), FixtureServer::envelope(3000, {}, QString("服务器忙")), page(21, 2)});
        SPWLeaveListViewController* list = openClassList();
        QTRY_COMPARE(list->pages()->page(), 1);
        // Scrolling to the end asks for page 1, which fails. The server's message is shown as a
        // toast, and both the rows and the counter stay as they were.
        list->tableView()->scrollToRow(IndexPath{0, 19});
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"服务器忙"});
        QCOMPARE(list->pages()->leaveRecordList().size(), 20);
        QCOMPARE(list->pages()->page(), 1);
        // Scrolling away and back to the end asks for page 1 again. This time the two leaves
        // arrive and are appended, giving 22.
        list->tableView()->scrollToRow(IndexPath{0, 0});
        QCoreApplication::processEvents();
        list->tableView()->scrollToRow(IndexPath{0, 19});
        QTRY_COMPARE(list->pages()->leaveRecordList().size(), 22);
        QCOMPARE(hitsOf(ClassRoute).last().query.value("page"), QString("1"));
    }
};

// Generates main() to run every private slot of this class as a test.
QTEST_MAIN(LeaveScreensTest)
#include "tst_leavescreens.moc"
