/*
 * Drives the broadcast screens through a fixture server and simulated touches: the broadcast list,
 * its rows, the full-window cover a row opens, the composer behind the list's post button, and the
 * homes' broadcast button. Each test starts from init(), which builds a fresh fixture, answers
 * every read-mark POST and logs a teacher in. showList() then pushes the list over a bare root
 * controller, and the list's first request goes out as it appears. Replies are set per method and
 * path, queued for successive requests, or held until releaseAll() so a test can stage races
 * between them. Assertions read the recorded requests, the table's rows and the toasts the overlay
 * remembers.
 */
#include "family/SPWBroadcastCoverView.h"
#include "family/SPWMessageViewCell.h"
#include "family/SPWMessageViewController.h"
#include "family/SPWPostMessageViewController.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWBroadcastButton.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {
// The fixture server matches recorded requests against these paths exactly, both for canned
// replies and for hit counts.
const QString ListPath = QStringLiteral("/api/common/GetPushMessageList");
const QString ReadPath = QStringLiteral("/api/common/ReadPushMessage");
const QString SendPath = QStringLiteral("/api/common/SendPushMessage");
const QString UserPath = QStringLiteral("/api/user/getUserInfo");

// Stores a logged-in user with uid 12 and the given identity in the shared session. The data rows
// below use "0" for a director, "1" for a teacher and "2" for a parent.
void logIn(const QString& identity) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(identity);
    user->setClassID(QStringLiteral("7"));
    user->setAuditStatus(QStringLiteral("1"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// `count` broadcasts whose texts start at `first`.
QJsonArray page(int count, int first = 0) {
    // Entry i has type i % 3 and content carrying its index i, so page(5, 20) holds indexes 20 to
    // 24. All entries share one creation time and are marked read.
    QJsonArray list;
    for (int i = first; i < first + count; ++i)
        list.append(QJsonObject{{"type", i % 3},
                                {"title", "通知"},
                                {"content", QStringLiteral("通知%1").arg(i)},
                                {"create_at", "1765700000"},
                                {"is_read", "1"}});
    return list;
}

// A successful envelope whose reply waits at the server until releaseAll(). This lets a test order
// it against later requests.
FixtureReply held(const QJsonArray& list) {
    FixtureReply reply = FixtureServer::envelope(0, list);
    reply.hold = true;
    return reply;
}
} // namespace

// Qt Test runs init() before each private slot and cleanup() after it. The QPointers null
// themselves when their controllers are destroyed, and replyAfterTheListClosedTouchesNothing
// relies on that.
class MessagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    QPointer<NavigationController> m_navigation;
    QPointer<SPWMessageViewController> m_list;

    FixtureServer& server() { return m_fixture->server(); }

    // The list pushed over a home, as the broadcast buttons do.
    SPWMessageViewController* showList(bool graduated = false) {
        // The graduation flag is set before the push, so the list's first appearance already
        // carries it.
        m_list = qobject_cast<SPWMessageViewController*>(
            Storyboard::instantiate("Leader", "SPWMessageViewController"));
        m_list->setPropClassIsGraduation(graduated);
        // A bare ViewController as root gives the list something below it to pop back to. Setting
        // the navigation as the window's root replaces whatever the previous test left there.
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        m_navigation->pushViewController(m_list, false);
        return m_list;
    }

    // Reads the list's model, not its cells. An empty optional yields an empty list, so value() on
    // the result then gives an empty string.
    QStringList rowTexts() const {
        QStringList texts;
        for (const QJsonObject& message : m_list->messageList().value_or(QList<QJsonObject>()))
            texts.append(message.value("content").toString());
        return texts;
    }

    // Gives null once the navigation controller has been destroyed.
    ViewController* top() const {
        return m_navigation ? m_navigation->topViewController() : nullptr;
    }

    // The composer, opened with the list's post button.
    SPWPostMessageViewController* openComposer() {
        // Waits until the list shows its three rows and the progress overlay is gone before
        // tapping. If the wait or the tap fails, it returns nullptr, which callers check with
        // QVERIFY.
        server().setReply("GET", ListPath, FixtureServer::envelope(0, page(3)));
        showList();
        if (!QTest::qWaitFor([this] {
                return m_list->tableView()->numberOfRows(0) == 3 && !ScreenCheck::progressShowing();
            }) ||
            !Finger::tap(m_list->postButton()))
            return nullptr;
        // Null if the tap pushed something other than the composer.
        return qobject_cast<SPWPostMessageViewController*>(top());
    }

private Q_SLOTS:
    // A fresh fixture per test. Recent toasts are cleared so each test sees only its own, and
    // read-marks succeed unless a test overrides the reply.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        ProgressOverlay::clearRecentToasts();
        Application::shared()->window()->show();
        server().setReply("POST", ReadPath, FixtureServer::envelope(0));
        logIn("1");
    }

    void cleanup() { m_fixture.reset(); }

    // Page by page: a full page leads to the next when its last row shows; every page marks the
    // broadcasts read once; a short page ends the list.
    void pagesFollowOneAnotherAndMarkRead_data() {
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<int>("secondPage"); // -1: not asked for
        QTest::addColumn<int>("reads");
        // The list asks for 20 per page. A first page shorter than 20 ends paging at once, so only
        // index 0 is requested and one read-mark goes out; 20 rows lead on to index 1.
        QTest::newRow("empty list") << 0 << -1 << 1;
        QTest::newRow("short first page") << 7 << -1 << 1;
        QTest::newRow("full page, then a short one") << 20 << 5 << 2;
        QTest::newRow("full page, then an empty one") << 20 << 0 << 2;
    }

    void pagesFollowOneAnotherAndMarkRead() {
        QFETCH(int, firstPage);
        QFETCH(int, secondPage);
        QFETCH(int, reads);
        // The second page's indexes start at 20, so with 20 rows and then 5, the last row carries
        // index 24.
        server().queueReplies("GET", ListPath,
                              {FixtureServer::envelope(0, page(firstPage)),
                               FixtureServer::envelope(0, page(std::max(0, secondPage), 20))});
        showList();
        QTRY_COMPARE(m_list->tableView()->numberOfRows(0), firstPage);
        // Showing the last row is what makes a full page request the next one.
        if (firstPage > 0)
            m_list->tableView()->scrollToRow(IndexPath{0, firstPage - 1});
        // For example, 20 then 5 gives 25 rows, while 20 then 0 gives 20 rows. The empty second
        // page is still asked for and still marked read.
        const int total = firstPage + std::max(0, secondPage);
        QTRY_COMPARE(m_list->tableView()->numberOfRows(0), total);
        QVERIFY(server().waitForHits("POST", ReadPath, reads));
        // Scrolling to the end again asks for nothing more.
        if (total > 0)
            m_list->tableView()->scrollToRow(IndexPath{0, total - 1});
        // Lets any request the repeated scroll might send be recorded before the requests are
        // counted.
        QCoreApplication::processEvents();
        const QList<RecordedRequest> requests = server().requests();
        QStringList pages;
        for (const RecordedRequest& request : requests) {
            if (request.path == ListPath) {
                pages.append(request.query.value("index"));
                QCOMPARE(request.query.value("pageCount"), QString("20"));
            }
        }
        // The index query is the page number, not a row offset.
        QCOMPARE(pages, secondPage < 0 ? QStringList{"0"} : (QStringList{"0", "1"}));
        QCOMPARE(server().hits("POST", ReadPath), reads);
        // Paging ends after a short page and after an empty one alike.
        QCOMPARE(m_list->page(), SPWPaging::NoMorePages);
        // value() out of range gives an empty QString, which is what the empty-list row compares
        // against.
        QCOMPARE(rowTexts().value(total - 1),
                 total ? QStringLiteral("通知%1").arg(total - 1) : QString());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // An appearance followed by a pull shows the first page once: the appearance's reply, come
    // late, is dropped.
    void aPullMakesTheEarlierPageStale() {
        server().setReply("GET", ListPath, FixtureServer::envelope(0, page(3)));
        showList();
        QTRY_COMPARE(m_list->tableView()->numberOfRows(0), 3);
        QVERIFY(ScreenTestFixture::settled());
        QVERIFY(server().waitForHits("POST", ReadPath, 1));
        // Back on the list it asks again, its rows still shown; the finger pulls meanwhile.
        server().setReply("GET", ListPath, held(page(5, 100)));
        // Pushing and popping a plain controller makes the list appear again, and it then asks for
        // the first page anew.
        m_navigation->pushViewController(new ViewController, false);
        m_navigation->popViewController(false);
        QTRY_COMPARE(server().heldCount(), 1);
        // The pull's reply is held as well, and both replies are released together. The list must
        // keep only the newer one.
        server().setReply("GET", ListPath, held(page(20)));
        // A drag of three times the refresh threshold counts as a pull.
        QVERIFY(Finger::drag(m_list->tableView(), QPoint(5, 5),
                             QPoint(0, 3 * int(RefreshControl::DefaultThreshold))));
        QTRY_COMPARE(server().heldCount(), 2);
        server().releaseAll();
        QVERIFY(server().waitForHits("POST", ReadPath, 2));
        QTRY_COMPARE(m_list->tableView()->numberOfRows(0), 20);
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(m_list->tableView()->numberOfRows(0), 20);
        // Three list requests are expected: the first appearance, the re-appearance and the pull.
        // Two read-marks show the stale reply marked nothing.
        QCOMPARE(server().hits("GET", ListPath), 3);
        QCOMPARE(server().hits("POST", ReadPath), 2);
        // The first row carries index 0 from the pull's page, not index 100 from the stale reply.
        QCOMPARE(rowTexts().first(), QString("通知0"));
    }

    // A page that fails, refused by the server or answered with something that is no list,
    // leaves the rows shown, says why and marks nothing read; the same page may be asked again.
    void failedPageKeepsTheRows_data() {
        QTest::addColumn<bool>("pulled"); // the first page asked again, else the next page
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("toast");
        // A nonzero code is a refusal, and its toast is the server's message. Code 0 with data
        // that is not an array is expected to give a fixed error toast instead.
        QTest::newRow("next page refused") << false << 1099 << QJsonValue() << "服务器繁忙";
        QTest::newRow("next page is one message")
            << false << 0 << QJsonValue(page(1).first()) << "返回数据错误";
        QTest::newRow("pulled first page is a text")
            << true << 0 << QJsonValue("通知") << "返回数据错误";
        QTest::newRow("pulled first page is an object")
            << true << 0 << QJsonValue(QJsonObject{{"list", page(3)}}) << "返回数据错误";
    }

    void failedPageKeepsTheRows() {
        QFETCH(bool, pulled);
        QFETCH(int, stateCode);
        QFETCH(QJsonValue, data);
        QFETCH(QString, toast);
        // The second reply carries a message only when stateCode is nonzero.
        server().queueReplies(
            "GET", ListPath,
            {FixtureServer::envelope(0, page(20)),
             FixtureServer::envelope(stateCode, data,
                                     stateCode ? std::optional<QString>(toast) : std::nullopt)});
        showList();
        QTRY_COMPARE(m_list->tableView()->numberOfRows(0), 20);
        QVERIFY(server().waitForHits("POST", ReadPath, 1));
        // A pull asks for page 0 again, while a scroll to row 19 asks for page 1.
        if (pulled) {
            QVERIFY(ScreenTestFixture::settled());
            QVERIFY(Finger::drag(m_list->tableView(), QPoint(5, 5),
                                 QPoint(0, 3 * int(RefreshControl::DefaultThreshold))));
        } else {
            m_list->tableView()->scrollToRow(IndexPath{0, 19});
        }
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QCOMPARE(server().hits("GET", ListPath), 2);
        QCOMPARE(m_list->tableView()->numberOfRows(0), 20);
        QCOMPARE(rowTexts().first(), QString("通知0"));
        // page() stays at the page that failed, so the same request can be repeated: 0 after a
        // failed pull, 1 after a failed next page.
        QCOMPARE(m_list->page(), qint64(pulled ? 0 : 1));
        QCOMPARE(server().hits("POST", ReadPath), 1);
    }

    // The list is popped while its first reply is held. The QPointer going null shows the
    // controller is gone before the reply arrives, and afterwards neither a read-mark nor a toast
    // may appear.
    void replyAfterTheListClosedTouchesNothing() {
        server().setReply("GET", ListPath, held(page(3)));
        showList();
        QTRY_COMPARE(server().heldCount(), 1);
        m_navigation->popViewController(false);
        QTRY_VERIFY(!m_list);
        server().releaseAll();
        QCoreApplication::processEvents();
        QCOMPARE(server().hits("POST", ReadPath), 0);
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // A row shows its sender's kind; texts from the server are plain.
    void rowShowsTheKind_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("tag");
        // Only type 0 hides the school-and-class tag. Every other value shows it, including the
        // unknown 7.
        QTest::newRow("system") << 0 << false;
        QTest::newRow("director") << 1 << true;
        QTest::newRow("teacher") << 2 << true;
        QTest::newRow("unknown kind") << 7 << true;
    }

    void rowShowsTheKind() {
        QFETCH(int, type);
        QFETCH(bool, tag);
        SPWMessageViewCell cell;
        cell.resize(375, SPWMessageViewCell::RowHeight);
        // The same row showed a system notice before: nothing of it stays.
        cell.updateCellWithData(QJsonObject{{"type", 0}, {"content", "旧"}});
        // Markup in content must show literally; the PlainText format keeps the tags as text.
        cell.updateCellWithData(QJsonObject{
            {"type", type}, {"content", "<b>明天</b>放假"}, {"create_at", "1765700000"}});
        QCOMPARE(!cell.schooAndClassNameLabel()->isHidden(), tag);
        QCOMPARE(cell.messageTitleLabel()->text(), QString("<b>明天</b>放假"));
        QCOMPARE(cell.messageTitleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(cell.timeLabel()->text(), QString("25/12/14"));
    }

    // A row opens the text over the whole window; a tap puts it away. One overlay per list.
    void rowOpensTheCover() {
        // The first message gets a title and two-line content with markup, so the test can check
        // the cover shows both verbatim.
        QJsonArray list = page(2);
        QJsonObject first = list.at(0).toObject();
        first["title"] = "标题";
        first["content"] = "<i>第一行</i>\n第二行";
        list.replace(0, first);
        server().setReply("GET", ListPath, FixtureServer::envelope(0, list));
        showList();
        QTRY_COMPARE(m_list->tableView()->numberOfRows(0), 2);
        QVERIFY(Finger::tap(m_list->tableView()->cellForRow(IndexPath{0, 0})));
        SPWBroadcastCoverView* cover = m_list->coverView();
        QVERIFY(cover->isVisible());
        // The cover is a child of the window, not of the list, and fills the window's whole 375 by
        // 667 frame.
        QCOMPARE(cover->parentWidget(), Application::shared()->window());
        QCOMPARE(ViewGeometry::frame(cover), QRectF(0, 0, 375, 667));
        QCOMPARE(cover->textView()->text(), QString("<i>第一行</i>\n第二行"));
        QCOMPARE(cover->title(), QString("标题"));
        QVERIFY(ScreenCheck::capture("messages-cover"));
        QVERIFY(Finger::tap(cover));
        QVERIFY(!cover->isVisible());

        // Away and back: still the one overlay.
        auto* other = new ViewController;
        m_navigation->pushViewController(other, false);
        m_navigation->popViewController(false);
        QCoreApplication::processEvents();
        QCOMPARE(Application::shared()->window()->findChildren<SPWBroadcastCoverView*>().size(), 1);
    }

    // Parents read; directors and teachers post, unless the teacher's class has graduated.
    void postButtonByIdentity_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("graduated");
        QTest::addColumn<QString>("outcome"); // "hidden", "alert" or "composer"
        // Only the teacher row sets the graduation flag.
        QTest::newRow("director") << "0" << false << "composer";
        QTest::newRow("teacher") << "1" << false << "composer";
        QTest::newRow("teacher of a graduated class") << "1" << true << "alert";
        QTest::newRow("parent") << "2" << false << "hidden";
    }

    void postButtonByIdentity() {
        QFETCH(QString, identity);
        QFETCH(bool, graduated);
        QFETCH(QString, outcome);
        logIn(identity);
        server().setReply("GET", ListPath, FixtureServer::envelope(0, page(3)));
        showList(graduated);
        QTRY_COMPARE(m_list->tableView()->numberOfRows(0), 3);
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        // The post button is hidden only for parents.
        QCOMPARE(m_list->postButton()->isVisible(), outcome != "hidden");
        if (outcome == "hidden")
            return;
        QVERIFY(Finger::tap(m_list->postButton()));
        QCoreApplication::processEvents();
        if (outcome == "alert") {
            // A graduated teacher's tap gives exactly one popup, and the list stays on top.
            const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
            QCOMPARE(popups.size(), 1);
            QCOMPARE(popups.first().message, QString("您所在的班级已毕业"));
            QCOMPARE(top(), m_list.data());
        } else {
            QVERIFY(qobject_cast<SPWPostMessageViewController*>(top()));
        }
    }

    // The last broadcast scrolls up clear of the post button floating over the list.
    void theLastRowClearsThePostButton() {
        // lastRowScrollsClearOf checks that the last row can be scrolled out from under the
        // floating button.
        server().setReply("GET", ListPath, FixtureServer::envelope(0, page(15)));
        showList();
        QTRY_COMPARE(m_list->tableView()->numberOfRows(0), 15);
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QVERIFY(ScreenCheck::lastRowScrollsClearOf(m_list->tableView(), m_list->postButton()));
    }

    // What the composer sends, or why it sends nothing.
    void composerSendsTheTextAndTheAudience_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QStringList>("choices"); // audience buttons tapped, in order
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type"); // "-": nothing sent
        // An empty type means the request names no audience. Only directors choose one: 1 for
        // everyone, 2 for teachers, and the last button tapped wins.
        QTest::newRow("teacher") << "1" << QStringList() << "明天带水壶"
                                 << "";
        QTest::newRow("director, default") << "0" << QStringList() << "升旗"
                                           << "1";
        QTest::newRow("director, teachers only")
            << "0" << QStringList{"TeacherVisibleButton"} << "例会"
            << "2";
        QTest::newRow("director, back to everyone")
            << "0" << QStringList{"TeacherVisibleButton", "AllVisibleButton"} << "开放日"
            << "1";
        // Text made only of spaces is sent as it is; only empty text is refused.
        QTest::newRow("spaces are a text") << "1" << QStringList() << "   "
                                           << "";
        QTest::newRow("empty") << "0" << QStringList() << ""
                               << "-";
    }

    void composerSendsTheTextAndTheAudience() {
        QFETCH(QString, identity);
        QFETCH(QStringList, choices);
        QFETCH(QString, text);
        QFETCH(QString, type);
        logIn(identity);
        server().setReply("POST", SendPath, FixtureServer::envelope(0));
        SPWPostMessageViewController* composer = openComposer();
        QVERIFY(composer);
        // Only directors see the audience controls.
        const bool director = identity == "0";
        QCOMPARE(composer->AllVisibleButton()->isVisible(), director);
        QCOMPARE(composer->TeacherVisibleLabel()->isVisible(), director);
        // Buttons are found by object name, as the choices column lists them.
        for (const QString& choice : choices)
            QVERIFY(Finger::tap(composer->view()->findChild<Button*>(choice)));
        // Focusing the text view hides the placeholder prompt.
        QVERIFY(Finger::tap(composer->contentTextView()));
        QVERIFY(composer->promptLabel()->isHidden());
        if (!text.isEmpty())
            QVERIFY(Finger::type(text));
        QVERIFY(Finger::tap(composer->sendButton()));
        // Empty text gives the fixed refusal toast and no POST. processEvents gives any stray
        // request time to be recorded first.
        if (type == "-") {
            QCOMPARE(ProgressOverlay::recentToasts(), QStringList{"请输入内容"});
            QCoreApplication::processEvents();
            QCOMPARE(server().hits("POST", SendPath), 0);
            return;
        }
        QVERIFY(server().waitForHits("POST", SendPath, 1));
        RecordedRequest sent;
        // Keeps the last send request recorded.
        for (const RecordedRequest& request : server().requests()) {
            if (request.path == SendPath)
                sent = request;
        }
        QCOMPARE(sent.form.value("content"), text);
        QCOMPARE(sent.form.value("type"), type);
        // Back on the list, which starts again from the first page.
        QTRY_COMPARE(top(), m_list.data());
        QVERIFY(server().waitForHits("GET", ListPath, 2));
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // Code 1019 refreshes the user and returns to the root before the toast; other failures
    // keep the composer and its text.
    void failedPostTellsWhy_data() {
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("atRoot");
        // Both rows reply with the same server message, yet 1019 expects a different toast. That
        // code's text therefore does not come from the reply.
        QTest::newRow("removed from the class") << 1019 << "你已经被班级删除" << true;
        QTest::newRow("other failure") << 1099 << "服务器繁忙" << false;
    }

    void failedPostTellsWhy() {
        QFETCH(int, stateCode);
        QFETCH(QString, toast);
        QFETCH(bool, atRoot);
        server().setReply("POST", SendPath,
                          FixtureServer::envelope(stateCode, {}, QString("服务器繁忙")));
        // The user refresh answers with classId 0, which the 1019 path must store in the session.
        server().setReply("GET", UserPath,
                          FixtureServer::envelope(
                              0, QJsonObject{{"uid", "12"}, {"identity", "1"}, {"classId", "0"}}));
        SPWPostMessageViewController* composer = openComposer();
        QVERIFY(composer);
        // Tracks whether the composer survives the failure.
        QPointer<SPWPostMessageViewController> alive(composer);
        QVERIFY(Finger::tap(composer->contentTextView()));
        QVERIFY(Finger::type("通知内容"));
        QVERIFY(Finger::tap(composer->sendButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QVERIFY(!ScreenCheck::progressShowing());
        if (atRoot) {
            // For 1019 the navigation is back at its root, and the user has been asked for again.
            QCOMPARE(top(), m_navigation->viewControllers().first());
            QVERIFY(server().waitForHits("GET", UserPath, 1));
            QTRY_COMPARE(SPWSession::sharedInstance()->loggedInUser()->classID(),
                         std::optional<QString>("0"));
        } else {
            // Other codes keep the composer on top with its typed text, and no user request goes
            // out.
            QCOMPARE(top(), alive.data());
            QCOMPARE(composer->contentTextView()->text(), QString("通知内容"));
            QCOMPARE(server().hits("GET", UserPath), 0);
        }
    }

    // The homes' button: where the dot sits, and a tap that puts it out and opens the list.
    void broadcastButtonDot_data() {
        QTest::addColumn<bool>("director");
        QTest::addColumn<QPointF>("origin");
        // Directors and the others get different dot origins. The negative y puts the dot outside
        // the picture, yet the dot must still lie within the widget's rect.
        QTest::newRow("director") << true << QPointF(35, 5);
        QTest::newRow("teacher or parent") << false << QPointF(20, -3);
    }

    void broadcastButtonDot() {
        QFETCH(bool, director);
        QFETCH(QPointF, origin);
        SPWBroadcastButton button;
        QVERIFY(!button.showsNewMark());
        button.setIsDirector(director);
        int touched = 0;
        // Counts calls of the touch callback; showBroadcast must call it exactly once.
        button.setButtonTouched([&touched](SPWBroadcastButton*) { ++touched; });
        button.showNewBroadcast();
        QVERIFY(button.showsNewMark());
        QCOMPARE(button.redDotOrigin(), origin);
        const QRectF dot = ViewGeometry::frame(button.redDot());
        QCOMPARE(dot.size(), QSizeF(5, 5));
        // Inside the widget, even where it stands out of the picture.
        QVERIFY(QRectF(button.rect()).contains(dot));
        // showBroadcast clears the mark and reports the touch, as a tap on the button would.
        button.showBroadcast();
        QVERIFY(!button.showsNewMark());
        QCOMPARE(touched, 1);
    }

    // A director is logged in, so the composer also shows its audience controls. Both screens are
    // captured, and ScreenCheck must find no unreadable text on either.
    void screensCanBeRead() {
        logIn("0");
        SPWPostMessageViewController* composer = openComposer();
        QVERIFY(composer);
        QVERIFY(ScreenCheck::capture("messages-composer"));
        QCOMPARE(ScreenCheck::unreadableTexts(composer->view()), QStringList());
        m_navigation->popViewController(false);
        QTRY_COMPARE(top(), m_list.data());
        QVERIFY(ScreenCheck::capture("messages-list"));
        QCOMPARE(ScreenCheck::unreadableTexts(m_list->view()), QStringList());
    }
};

// QTEST_MAIN creates the application and runs every private slot in order.
QTEST_MAIN(MessagesTest)
#include "tst_messages.moc"
