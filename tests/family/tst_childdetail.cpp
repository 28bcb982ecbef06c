/*
 * Tests the child detail screen: which controls a review state and viewer give, the rows and
 * requests that fill the page, review and removal decisions and their failures, post and parent
 * row heights, paging and the month filter, empty or failed posts, and window overlays. Each test
 * logs a user in, scripts the fixture server route by route through answer or setReply, and opens
 * the screen with open, which waits until the session's handler queue is idle. The test then reads
 * widgets and the recorded requests through hitsOf. m_answered is shared by answer and open so
 * that open's default leave and post replies never overwrite ones the test set, and init empties
 * it.
 */
#include "family/SPWChildDetailControls.h"
#include "family/SPWChildDetailViewController.h"
#include "family/SPWChildHeadCell.h"
#include "family/SPWChildLeaveCell.h"
#include "family/SPWParentListViewController.h"
#include "models/SPWGrowRecord.h"
#include "models/SPWLeaveInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "records/SPWAddGrowRecordViewController.h"
#include "records/SPWGrowRecordCell.h"
#include "records/SPWLeaveRecordViewController.h"
#include "records/SPWNoGrowRecordCell.h"
#include "support/Finger.h"
#include "support/GrowPostCheck.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWChooseTimeFilterView.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWPersonCell.h"
#include "widgets/ZVCheckBigImageView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <algorithm>

// Lets both types be used as QFETCH columns.
Q_DECLARE_METATYPE(SPWChildDetailControls)
Q_DECLARE_METATYPE(GrowPostCheck::Picture)

namespace {
// Each route is used both to script replies and to look up recorded requests through hitsOf.
const QString InfoRoute = QStringLiteral("/api/School/getChildInfo");
const QString StatusRoute = QStringLiteral("/api/child/getChildReviewState");
const QString LeaveRoute = QStringLiteral("/api/child/getLeaveList");
const QString PostsRoute = QStringLiteral("/api/message/getGrowRecords");
const QString ReviewRoute = QStringLiteral("/api/child/updateChildReviewState");
const QString DeleteRoute = QStringLiteral("/api/School/deleteChild");

// The default child sends its birthday as a string of seconds. Any key in changes replaces or adds
// to the defaults.
QJsonObject childInfo(const QJsonObject& changes = {}) {
    QJsonObject json{{"childId", "301"}, {"childName", "张子轩"},    {"aliasName", "轩轩"},
                     {"headIcon", ""},   {"birthday", "1450368000"}, {"foodProhibited", "芒果"},
                     {"gender", "1"},    {"classId", "11"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// Posts differ only in id (900+n) and content, so paging tests can tell them apart.
QJsonObject post(int n) {
    return {{"id", QString::number(900 + n)},
            {"content", QStringLiteral("今天学会了折纸飞机 %1").arg(n)},
            {"create_at", "1765674000"},
            {"name", "李晓静"},
            {"headIcon", ""},
            {"parentHood", "老师"}};
}

// Posts numbered first to first+count-1. For example, posts(50, 1) is a single post with id 950.
FixtureReply posts(int first, int count) {
    QJsonArray list;
    for (int n = first; n < first + count; ++n)
        list.append(post(n));
    return FixtureServer::envelope(0, list);
}

// The review state is sent as a string.
FixtureReply status(int state) {
    return FixtureServer::envelope(0, QJsonObject{{"reviewState", QString::number(state)}});
}

// The class id "11" matches childInfo's classId, which the decision tests expect to see sent back.
void logIn(const QString& identity) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("1002"));
    user->setIdentity(identity);
    user->setClassID(QStringLiteral("11"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("1002"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Arguments follow the field order: status, more, post, filter.
SPWChildDetailControls controls(bool status, bool more, bool post, bool filter) {
    SPWChildDetailControls c;
    c.statusButton = status;
    c.moreButton = more;
    c.postButton = post;
    c.timeFilterButton = filter;
    return c;
}
} // namespace

class ChildDetailTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // Replaced by each open(). The QPointer nulls itself if the controller is destroyed.
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }

    // Requests for one path in the order they were recorded, whatever the method.
    QList<RecordedRequest> hitsOf(const QString& route) {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : server().requests())
            if (request.path == route)
                found << request;
        return found;
    }

    // Routes the current test has scripted itself, so open() leaves them alone.
    QSet<QString> m_answered;

    // The answers of a route, one after the other (the last one stays).
    void answer(const QString& route, const QList<FixtureReply>& replies) {
        // All replies but the last are queued and each is served once, in order; the last becomes
        // the standing reply. For example, four replies serve the first three once each and the
        // fourth for every later request. At least one reply is needed.
        server().queueReplies("GET", route, replies.mid(0, replies.size() - 1));
        server().setReply("GET", route, replies.last());
        m_answered.insert(route);
    }

    // The child's page over the class page, loaded: info, leave, status and posts answered
    // (two posts and no leave unless the test answered them itself).
    SPWChildDetailViewController* open(int state) {
        // Info and status are always overwritten here, so the status state is set only through
        // open's argument.
        server().setReply("GET", InfoRoute, FixtureServer::envelope(0, childInfo()));
        server().setReply("GET", StatusRoute, status(state));
        // The defaults are no leave and two posts, used only when the test has not answered these
        // routes.
        if (!m_answered.contains(LeaveRoute))
            answer(LeaveRoute, {FixtureServer::envelope(0, QJsonArray())});
        if (!m_answered.contains(PostsRoute))
            answer(PostsRoute, {posts(1, 2)});
        auto* screen = new SPWChildDetailViewController;
        screen->setChildId(QStringLiteral("301"));
        // The stack is root, plain controller, screen, three deep. Leaving the screen leaves two
        // controllers, going back to the root leaves one, and staying keeps three, as the decision
        // tests count.
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        // The window is shown so that isVisible checks in shown() reflect what the screen
        // displays.
        Application::shared()->makeKeyAndVisible();
        m_navigation->pushViewController(new ViewController, false);
        m_navigation->pushViewController(screen, false);
        // Settled when every request has been answered: a chained one is queued before the
        // reply that starts it lets go of its place.
        if (!QTest::qWaitFor(
                [] {
                    // Both counts must be zero. A queue with nothing executing can still hold a
                    // chained request that has not started yet.
                    OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
                    return queue.executingCount() == 0 && queue.waitingCount() == 0;
                },
                5000))
            QTest::qFail("requests still running after the screen opened", __FILE__, __LINE__);
        return screen;
    }

    // Returns null if the head row is missing or is not a head cell.
    static SPWChildHeadCell* head(SPWChildDetailViewController* screen) {
        return qobject_cast<SPWChildHeadCell*>(
            screen->tableView()->cellForRow(IndexPath{0, SPWChildDetailViewController::HeadRow}));
    }

    // The more-actions button as the navigation bar shows it.
    QWidget* moreButton(SPWChildDetailViewController* screen) const {
        return m_navigation->navigationBar()->widgetForItem(
            screen->navigationItem()->rightBarButtonItem());
    }

    // Brings a wheel of the month panel to rest on the row titled `title`.
    static bool pick(SPWChooseTimeFilterView* panel, int component, const QString& title) {
        // Scans the given component for a row with this title and returns whether pickRow
        // succeeded. Returns false if no row has that title.
        PickerView* wheels = panel->pickerView();
        for (int row = 0; row < wheels->numberOfRows(component); ++row)
            if (wheels->titleForRow(row, component) == title)
                return wheels->pickRow(row, component);
        return false;
    }

    // What the screen shows of the controls.
    static SPWChildDetailControls shown(SPWChildDetailViewController* screen) {
        // The more control counts as shown when a right bar item exists; the other three are
        // judged by widget visibility.
        return controls(head(screen)->statusButton()->isVisible(),
                        screen->navigationItem()->rightBarButtonItem() != nullptr,
                        screen->postRecordButton()->isVisible(),
                        screen->timeSequenceButton()->isVisible());
    }

private Q_SLOTS:
    // Clears recent toasts so each comparison sees only this test's toasts.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        ProgressOverlay::clearRecentToasts();
        m_answered.clear();
    }
    void cleanup() {
        m_fixture.reset();
        ProgressOverlay::clearRecentToasts();
    }

    // The controls are one function of the child's status and the viewer.
    void controlsByStatusAndViewer_data() {
        // The row names give state 0 as waiting, 1 in class, 3 removed and 4 rejected, and
        // identity "1" as teacher, "0" as director and "2" as parent. Only a waiting child viewed
        // by a teacher shows the status button. A child in class gives the teacher more, post and
        // filter, and the director only the filter. Every other combination shows nothing.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<SPWChildDetailControls>("expected");
        QTest::newRow("waiting, teacher") << 0 << "1" << controls(true, false, false, false);
        QTest::newRow("waiting, director") << 0 << "0" << controls(false, false, false, false);
        QTest::newRow("in class, teacher") << 1 << "1" << controls(false, true, true, true);
        QTest::newRow("in class, director") << 1 << "0" << controls(false, false, false, true);
        QTest::newRow("removed, teacher") << 3 << "1" << controls(false, false, false, false);
        QTest::newRow("rejected, director") << 4 << "0" << controls(false, false, false, false);
        QTest::newRow("unknown state, teacher") << 7 << "1" << controls(false, false, false, false);
        QTest::newRow("in class, parent") << 1 << "2" << controls(false, false, false, false);
        QTest::newRow("in class, nobody") << 1 << "" << controls(false, false, false, false);
    }
    void controlsByStatusAndViewer() {
        QFETCH(int, state);
        QFETCH(QString, identity);
        QFETCH(SPWChildDetailControls, expected);
        // An empty identity becomes no identity, which is the "nobody" row.
        const OptionalString who = identity.isEmpty() ? std::nullopt : OptionalString(identity);
        QCOMPARE(SPWChildDetailControls::forChild(state, SPWChildDetailControls::viewerOf(who)),
                 expected);
        // The screen shows exactly these.
        if (identity == QLatin1String("1") || identity == QLatin1String("0")) {
            logIn(identity);
            SPWChildDetailViewController* screen = open(state);
            QCOMPARE(shown(screen), expected);
        }
    }

    // The head row, the leave row and the posts, and the requests that fill them.
    void thePageOfAChild() {
        logIn("1");
        // A single leave record, which the leave row below must summarize as a start date, type
        // and day count.
        answer(LeaveRoute,
               {FixtureServer::envelope(0, QJsonArray{QJsonObject{{"id", "55"},
                                                                  {"type", "1"},
                                                                  {"startTime", "1765728000"},
                                                                  {"endTime", "1765900800"},
                                                                  {"createTime", "1765674000"}}})});
        SPWChildDetailViewController* screen = open(1);
        QCOMPARE(hitsOf(InfoRoute).value(0).query.value("childId"), QString("301"));
        QCOMPARE(hitsOf(StatusRoute).value(0).query.value("childId"), QString("301"));
        const RecordedRequest leave = hitsOf(LeaveRoute).value(0);
        // Only the most recent leave is asked for: page 0 with one item.
        QCOMPARE(leave.query.value("page"), QString("0"));
        QCOMPARE(leave.query.value("pageCount"), QString("1"));
        const RecordedRequest first = hitsOf(PostsRoute).value(0);
        QCOMPARE(first.query.value("page"), QString("0"));
        // Posts are fetched 20 per page, and an empty date means no month filter.
        QCOMPARE(first.query.value("pageCount"), QString("20"));
        QCOMPARE(first.query.value("date"), QString());
        // Two posts on top of three rows that are not posts.
        QCOMPARE(screen->tableView()->numberOfRows(0), 2 + 3);
        SPWChildHeadCell* cell = head(screen);
        QVERIFY(cell->nameLabel()->text().contains("张子轩"));
        QVERIFY(cell->nameLabel()->text().contains("轩轩"));
        // The name in the system font at 16, the nickname at 14.
        QVERIFY(cell->nameLabel()->text().contains("font-size:16px\">张子轩<"));
        QVERIFY(cell->nameLabel()->text().contains("font-size:14px\"> 轩轩<"));
        // The birthday is read from the seconds string and shown as month.day.
        QCOMPARE(cell->birthdayLabel()->text(), QString("生日：12.18"));
        QCOMPARE(cell->foodProhibitLabel()->text(), QString("食物禁忌：芒果"));
        QVERIFY(cell->childGenderImg()->isVisible());
        auto* leaveRow = qobject_cast<SPWChildLeaveCell*>(
            screen->tableView()->cellForRow(IndexPath{0, SPWChildDetailViewController::LeaveRow}));
        QCOMPARE(leaveRow->leaveDetailLabel()->text(), QString("12.15病假2天"));
        QVERIFY(ScreenCheck::unreadableTexts(screen->view()).isEmpty());

        // The leave row opens the child's leave history, the parents button the parents.
        QVERIFY(Finger::tap(leaveRow));
        auto* history =
            qobject_cast<SPWLeaveRecordViewController*>(m_navigation->topViewController());
        QVERIFY(history);
        QCOMPARE(history->childId(), OptionalString("301"));
        m_navigation->popViewController(false);
        QVERIFY(Finger::tap(head(screen)->parentInfoButton()));
        auto* parents =
            qobject_cast<SPWParentListViewController*>(m_navigation->topViewController());
        QVERIFY(parents);
        QCOMPARE(parents->childId(), OptionalString("301"));
        QCOMPARE(parents->childName(), OptionalString("张子轩"));
    }

    void nameAndNickname_data() {
        QTest::addColumn<QJsonValue>("alias");
        QTest::addColumn<QString>("name");
        // The literal text "(null)" counts as no nickname, the same as an empty or missing one.
        QTest::newRow("nickname") << QJsonValue("轩轩") << "张子轩 轩轩";
        QTest::newRow("empty") << QJsonValue("") << "张子轩";
        QTest::newRow("(null)") << QJsonValue("(null)") << "张子轩";
        QTest::newRow("none") << QJsonValue(QJsonValue::Undefined) << "张子轩";
    }
    void nameAndNickname() {
        QFETCH(QJsonValue, alias);
        QFETCH(QString, name);
        QJsonObject info = childInfo();
        info.remove("aliasName");
        if (!alias.isUndefined())
            info.insert("aliasName", alias);
        // nameText works on the info JSON directly and joins name and nickname with a space.
        QCOMPARE(SPWChildHeadCell::nameText(info), name);
    }

    // Approval shows the controls of a child in class at once; rejection and removal leave.
    void decisions_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("reviewState");
        QTest::addColumn<bool>("leaves");
        // Approve sends reviewState 1 and stays; reject sends 2 and leaves. Remove uses the delete
        // route, sends no reviewState and leaves.
        QTest::newRow("approve") << "通过" << ReviewRoute << "1" << false;
        QTest::newRow("reject") << "不通过" << ReviewRoute << "2" << true;
        QTest::newRow("remove") << "删除" << DeleteRoute << "" << true;
    }
    void decisions() {
        QFETCH(QString, button);
        QFETCH(QString, route);
        QFETCH(QString, reviewState);
        QFETCH(bool, leaves);
        logIn("1");
        server().setReply("GET", route, FixtureServer::envelope(0));
        const bool removal = route == DeleteRoute;
        // Removal starts from a child in class (state 1), because only then does the more button
        // exist. The review buttons start from a waiting child (state 0), which shows the status
        // button.
        SPWChildDetailViewController* screen = open(removal ? 1 : 0);
        if (removal)
            QVERIFY(Finger::tap(moreButton(screen)));
        else
            QVERIFY(Finger::tap(head(screen)->statusButton()));
        QVERIFY(UiTestHooks::tapPopupButton(button));
        QTRY_COMPARE(hitsOf(route).size(), 1);
        const RecordedRequest sent = hitsOf(route).first();
        QCOMPARE(sent.query.value("childId"), QString("301"));
        QCOMPARE(sent.query.value("classId"), QString("11"));
        if (!reviewState.isEmpty())
            QCOMPARE(sent.query.value("reviewState"), reviewState);
        if (leaves) {
            // Leaving pops the screen, so two controllers remain.
            QTRY_COMPARE(m_navigation->viewControllers().size(), 2);
        } else {
            // After approval the in-class controls must appear without another status fetch, which
            // is why the status request count must not change.
            const int statusFetches = hitsOf(StatusRoute).size();
            QTRY_COMPARE(shown(screen), controls(false, true, true, true));
            QCOMPARE(hitsOf(StatusRoute).size(), statusFetches);
            QCOMPARE(m_navigation->topViewController(), screen);
        }
        // A successful decision shows no toast.
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // Removed from the class meanwhile: the user is refreshed and the app returns to its root
    // before the toast; another failure only says so.
    void decisionFailures_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("screensLeft");
        QTest::addColumn<QString>("toast");
        // With 1019 the app returns to its root (one controller left) and refetches the user once.
        // With 1003 all three controllers stay and nothing is refetched.
        QTest::newRow("approve, 1019") << 1019 << "通过" << 1 << "你已经被班级删除";
        QTest::newRow("remove, 1019") << 1019 << "删除" << 1 << "你已经被班级删除";
        QTest::newRow("reject, 1003") << 1003 << "不通过" << 3 << "数据库操作失败";
    }
    void decisionFailures() {
        QFETCH(int, code);
        QFETCH(QString, button);
        QFETCH(int, screensLeft);
        QFETCH(QString, toast);
        logIn("1");
        const bool removal = button == QStringLiteral("删除");
        server().setReply("GET", removal ? DeleteRoute : ReviewRoute,
                          FixtureServer::envelope(code));
        SPWChildDetailViewController* screen = open(removal ? 1 : 0);
        if (removal)
            QVERIFY(Finger::tap(moreButton(screen)));
        else
            QVERIFY(Finger::tap(head(screen)->statusButton()));
        QVERIFY(UiTestHooks::tapPopupButton(button));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QCOMPARE(m_navigation->viewControllers().size(), screensLeft);
        // The user refetch is asynchronous, hence QTRY even for the expected count of 0.
        QTRY_COMPARE(server().hits("GET", "/api/user/getUserInfo"), code == 1019 ? 1 : 0);
    }

    // Once every reply and picture is in, posts are as high as they are drawn: a long text wraps
    // at the page's width, and a post whose picture cannot be had keeps its square, empty, with
    // its text under it. When the pictures can be had again, a pull shows them whole.
    void postsAreAsHighAsTheyAreDrawn_data() { GrowPostCheck::addPictureFaults(); }
    // The fault column sets how the unavailable picture is answered; comesBack decides whether
    // putBack makes it available again.
    void postsAreAsHighAsTheyAreDrawn() {
        QFETCH(GrowPostCheck::Picture, fault);
        QFETCH(bool, comesBack);
        logIn("1");
        // Two picture URLs on the fixture server: one answered according to the fault row, the
        // other always served.
        const QUrl unavailable(server().baseUrl() + "pictures/unavailable.png");
        const QUrl shown(server().baseUrl() + "pictures/shown.png");
        QJsonObject first = post(1);
        // The sentence is repeated 18 times so the text must wrap over many lines at the page's
        // width.
        const QString longText =
            QStringLiteral("今天我们在幼儿园里学习了新的儿歌，小朋友们唱得非常开心。").repeated(18);
        first.insert("content", longText);
        first.insert("img", unavailable.toString());
        QJsonObject second = post(2);
        // This post has no content, so it is only the failing picture.
        second.remove("content");
        second.insert("img", unavailable.toString());
        QJsonObject third = post(3);
        third.insert("img", shown.toString());
        // Four posts: long text with a failing picture, a failing picture alone, text with a
        // working picture, and plain text.
        answer(PostsRoute, {FixtureServer::envelope(0, QJsonArray{first, second, third, post(4)})});
        server().setReply("GET", unavailable.path(), GrowPostCheck::reply(fault));
        server().setReply("GET", shown.path(), GrowPostCheck::reply(GrowPostCheck::Picture::Shown));
        SPWChildDetailViewController* screen = open(1);
        TableView* table = screen->tableView();
        // Row 3 is taken to be the first post row here. shownText equal to the full text means
        // nothing was cut off.
        auto* cell = qobject_cast<SPWGrowRecordCell*>(table->cellForRow(IndexPath{0, 3}));
        QTRY_VERIFY(cell && cell->growTextLabel()->text() == longText);
        QCOMPARE(cell->growTextLabel()->shownText(), longText);
        SPW_VERIFY_POSTS_AGREE(table, {unavailable});

        // putBack returns the set of URLs that still fail after this step, which the height checks
        // after the pull must agree with.
        const QSet<QUrl> later = GrowPostCheck::putBack(server(), {unavailable}, comesBack);
        const int asked = hitsOf(PostsRoute).size();
        // Back at the top, a downward drag counts as a pull, and the pull asks for the posts once
        // more.
        table->setContentOffset(QPointF());
        QVERIFY(Finger::drag(table, QPoint(5, 5), QPoint(0, 180)));
        QTRY_COMPARE(hitsOf(PostsRoute).size(), asked + 1);
        SPW_VERIFY_POSTS_AGREE(table, later);
        // Checked again after everything settles, so pictures that arrive late must also leave the
        // heights right.
        QVERIFY(GrowPostCheck::settle());
        SPW_VERIFY_POSTS_AGREE(table, later);
    }

    // A finger that goes down on a post's picture moves the page as anywhere else on it, and
    // only a tap opens the picture: a pull from it asks for the posts once more.
    void aDragFromAPictureMovesThePage() {
        logIn("1");
        QJsonArray list;
        // All three posts share one picture URL, so each post row has a picture to start a drag
        // from.
        for (int n = 1; n <= 3; ++n) {
            QJsonObject withPicture = post(n);
            withPicture.insert("img", server().baseUrl() + "pictures/1.png");
            list.append(withPicture);
        }
        answer(PostsRoute, {FixtureServer::envelope(0, list)});
        SPWChildDetailViewController* screen = open(1);
        TableView* table = screen->tableView();
        const int asked = int(hitsOf(PostsRoute).size());
        QString failure;
        // The helper writes its reason into failure. Its drags must cause exactly one more posts
        // request, from the pull.
        QVERIFY2(GrowPostCheck::picturesLeaveDragsToTheList(table, &failure), qPrintable(failure));
        QCOMPARE(int(hitsOf(PostsRoute).size()), asked + 1);
    }

    // A parent's row is as tall as what it draws, however long the address: the address shows
    // whole under the phone, as far above the row's foot as the name is below its top; a row
    // without a usable address shows none. So once every avatar is in, too.
    void parentRowsAreAsTallAsTheyAreDrawn() {
        logIn("1");
        // A 40×40 dark cyan PNG. The responder answers only /avatars/ paths.
        const QByteArray png = FixtureServer::png(QSize(40, 40), Qt::darkCyan);
        server().setResponder([png](const RecordedRequest& request) -> std::optional<FixtureReply> {
            if (!request.path.startsWith(QLatin1String("/avatars/")))
                return std::nullopt;
            FixtureReply reply;
            reply.contentType = "image/png";
            reply.body = png;
            return reply;
        });
        const QString longAddress =
            QStringLiteral("北京市海淀区中关村南大街十二号院三号楼二单元五〇一室").repeated(4);
        // relation sets both the relation and the avatar file name. address is left out when
        // Undefined.
        const auto person = [this](int relation, const QJsonValue& address) {
            QJsonObject json{
                {"name", "张伟"},
                {"relation", relation},
                {"mobile", "13800000003"},
                {"headIcon", server().baseUrl() + QStringLiteral("avatars/%1.png").arg(relation)}};
            if (!address.isUndefined())
                json.insert("address", address);
            return json;
        };
        // Four parents: a long address, a short one, no address key, and the text "(null)".
        const QJsonArray people{person(1, longAddress), person(2, "北京市海淀区"),
                                person(3, QJsonValue::Undefined), person(4, "(null)")};
        server().setReply("GET", "/api/school/getParentsInfoList",
                          FixtureServer::envelope(0, people));
        SPWChildDetailViewController* screen = open(1);
        QVERIFY(Finger::tap(head(screen)->parentInfoButton()));
        auto* list = qobject_cast<SPWParentListViewController*>(m_navigation->topViewController());
        QVERIFY(list);
        TableView* table = list->tableView();
        QTRY_COMPARE(table->numberOfRows(0), int(people.size()));
        const auto cellAt = [table](int row) {
            return qobject_cast<SPWPersonCell*>(table->cellForRow(IndexPath{0, row}));
        };
        const auto asTallAsDrawn = [&] {
            for (int row = 0; row < people.size(); ++row) {
                SPWPersonCell* cell = cellAt(row);
                QVERIFY(cell);
                const QString address = people.at(row)[QStringLiteral("address")].toString();
                // An address is shown only when it is non-empty and not "(null)". Otherwise the
                // phone label is the row's last line.
                const bool shown = !address.isEmpty() && address != QLatin1String("(null)");
                Label* last = shown ? cell->addressLabel() : cell->phoneLabel();
                QCOMPARE(cell->addressLabel()->isVisibleTo(cell), shown);
                QCOMPARE(last->shownText(), shown ? address : QStringLiteral("13800000003"));
                // above is the gap over the name and below is the row height minus the bottom of
                // the last line's text. Both must be within 1 of each other, and above must be in
                // (0, 20].
                const qreal above = cell->nameLabel()->geometry().top();
                const qreal below = table->rectForRow(IndexPath{0, row}).height() -
                                    (last->y() + last->textRect().bottom());
                QVERIFY2(above > 0 && above <= 20 && qAbs(above - below) <= 1,
                         qPrintable(QStringLiteral("row %1: %2 above the name, %3 below its "
                                                   "last line")
                                        .arg(row)
                                        .arg(above)
                                        .arg(below)));
            }
        };
        asTallAsDrawn();
        // QVERIFY and QCOMPARE inside the lambda return only from the lambda, so the test checks
        // for failure here to stop.
        if (QTest::currentTestFailed())
            return;
        // Every avatar in first, however long a busy machine takes to decode them.
        QVERIFY(ScreenTestFixture::settled());
        // An avatar counts as in when its centre pixel is the PNG's dark cyan.
        QTRY_VERIFY(std::ranges::all_of(QList<int>{0, 1, 2, 3}, [&](int row) {
            const QImage shown =
                cellAt(row) ? cellAt(row)->headIcon()->image().toImage() : QImage();
            return !shown.isNull() &&
                   shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(Qt::darkCyan);
        }));
        // Heights are measured again after the avatars are drawn.
        QVERIFY(ScreenTestFixture::settled());
        asTallAsDrawn();
    }

    // Twenty posts ask for one more page when the last shows; an empty one ends the paging.
    void postsPageAndFilterByMonth() {
        logIn("1");
        // Replies in order: 20 posts, an empty page, one post for the month filter, three posts
        // when the screen is shown again.
        answer(PostsRoute, {posts(1, 20), FixtureServer::envelope(0, QJsonArray()), posts(50, 1),
                            posts(60, 3)});
        SPWChildDetailViewController* screen = open(1);
        QCOMPARE(screen->growRecordList().size(), 20);
        // With 20 posts after three fixed rows, row 22 is the last post, which triggers page 1.
        screen->tableView()->scrollToRow(IndexPath{0, 22});
        QTRY_COMPARE(hitsOf(PostsRoute).size(), 2);
        QCOMPARE(hitsOf(PostsRoute).at(1).query.value("page"), QString("1"));
        // The empty page ends paging and adds nothing.
        QTRY_COMPARE(screen->page(), SPWPaging::NoMorePages);
        QCOMPARE(screen->growRecordList().size(), 20);
        // The last post scrolls up clear of both floating buttons.
        QVERIFY(
            ScreenCheck::lastRowScrollsClearOf(screen->tableView(), screen->timeSequenceButton()));

        // A month clears the list at once and asks page 0 of that month.
        QVERIFY(Finger::tap(screen->timeSequenceButton()));
        QVERIFY(screen->timeFilterView()->isOpen());
        // December 2025 must be sent as the date seconds checked below.
        QVERIFY(pick(screen->timeFilterView(), 0, QStringLiteral("2025")));
        QVERIFY(pick(screen->timeFilterView(), 1, QStringLiteral("12")));
        QVERIFY(Finger::tap(screen->timeFilterView()->confirmButton()));
        // The list is emptied on confirm, before the month's reply arrives.
        QCOMPARE(screen->growRecordList().size(), 0);
        QTRY_COMPARE(hitsOf(PostsRoute).size(), 3);
        QCOMPARE(hitsOf(PostsRoute).at(2).query.value("date"), QString("1764518400"));
        QCOMPARE(hitsOf(PostsRoute).at(2).query.value("page"), QString("0"));
        QTRY_COMPARE(screen->growRecordList().size(), 1);
        QVERIFY(!screen->timeFilterView()->isOpen());

        // Shown again, the page lists every post.
        m_navigation->pushViewController(new ViewController, false);
        m_navigation->popViewController(false);
        QTRY_COMPARE(hitsOf(PostsRoute).size(), 4);
        QCOMPARE(hitsOf(PostsRoute).at(3).query.value("date"), QString());
        QTRY_COMPARE(screen->growRecordList().size(), 3);
    }

    // No post: the no-post row and the overlay, which a later post removes. A first page that
    // failed says so in its toast and nothing else: posts may well exist, so neither the
    // overlay nor the no-post row's text says there are none.
    void aChildWithoutPosts_data() {
        // An empty list with code 0 against a failed first page.
        QTest::addColumn<int>("stateCode");
        QTest::newRow("no post") << 0;
        QTest::newRow("failed") << 1003;
    }
    void aChildWithoutPosts() {
        QFETCH(int, stateCode);
        // Signed in as a director.
        logIn("0");
        answer(PostsRoute, {FixtureServer::envelope(stateCode, QJsonArray())});
        SPWChildDetailViewController* screen = open(1);
        // With no posts the page has three rows, and row 2 is the no-post cell.
        QCOMPARE(screen->tableView()->numberOfRows(0), 3);
        auto* noPost =
            qobject_cast<SPWNoGrowRecordCell*>(screen->tableView()->cellForRow(IndexPath{0, 2}));
        QVERIFY(noPost);
        if (stateCode) {
            QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"数据库操作失败"});
            // The empty view may not exist at all. Either way it must not be showing.
            QVERIFY(!screen->emptyView() || !screen->emptyView()->isVisible());
            QVERIFY(!noPost->messageLabel()->isVisibleTo(noPost));
        } else {
            QTRY_VERIFY(screen->emptyView() && screen->emptyView()->isVisible());
            QCOMPARE(screen->emptyView()->findChild<Label*>()->text(),
                     QString("小朋友还没有交流记录。"));
        }
        // Replaces the standing posts reply, so the next fetch returns one post.
        answer(PostsRoute, {posts(1, 1)});
        m_navigation->pushViewController(new ViewController, false);
        m_navigation->popViewController(false);
        QTRY_COMPARE(screen->growRecordList().size(), 1);
        QVERIFY(!screen->emptyView() || !screen->emptyView()->isVisible());
    }

    // The status of a child that waits is not known until it comes: built as waiting; a
    // failed child info leaves the page as it was: before the child is known its rows are the
    // posts and one.
    void beforeAndWithoutAnswers() {
        logIn("1");
        // The info request fails, and the status is never requested, as checked below.
        server().setReply("GET", InfoRoute, FixtureServer::envelope(1011));
        server().setReply("GET", PostsRoute, posts(1, 2));
        auto* screen = new SPWChildDetailViewController;
        screen->setChildId(QStringLiteral("301"));
        // The screen is the root itself and the window is not made key. controls() is compared as
        // built, with no status answer, rather than through shown().
        m_navigation = new NavigationController(screen);
        Application::shared()->setRootViewController(m_navigation);
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"孩子不存在"});
        // Two posts plus one other row, since the child is not known.
        QTRY_COMPARE(screen->tableView()->numberOfRows(0), 2 + 1);
        QCOMPARE(hitsOf(StatusRoute).size(), 0);
        QCOMPARE(screen->controls(), controls(true, false, false, false));
    }

    // The month panel and a picture opened from a post are on the window; both go with the
    // screen.
    void windowOverlaysGoWithTheScreen() {
        logIn("1");
        QJsonObject withPicture = post(1);
        withPicture.insert("img", server().baseUrl() + "pictures/1.png");
        answer(PostsRoute, {FixtureServer::envelope(0, QJsonArray{withPicture})});
        SPWChildDetailViewController* screen = open(1);
        // The panel's parent is the window, not the screen. The QPointer shows when it is deleted.
        QPointer<SPWChooseTimeFilterView> panel = screen->timeFilterView();
        QVERIFY(panel && panel->parentWidget() == Application::shared()->window());
        const IndexPath first{0, SPWChildDetailViewController::FirstPostRow};
        screen->tableView()->scrollToRow(first);
        SPWGrowRecordCell* cell = nullptr;
        // Waits until the first post's cell exists and holds its record before tapping its
        // picture.
        QTRY_VERIFY(
            (cell = qobject_cast<SPWGrowRecordCell*>(screen->tableView()->cellForRow(first))) &&
            cell->record());
        // The picture viewer is found on the window, not under the screen.
        QVERIFY(Finger::tap(cell->growImageView()));
        QPointer<ZVCheckBigImageView> viewer =
            Application::shared()->window()->findChild<ZVCheckBigImageView*>();
        QVERIFY(viewer && viewer->isVisible());
        // Popping the screen must take both the panel and the viewer with it.
        m_navigation->popViewController(false);
        QTRY_VERIFY(!panel);
        QVERIFY(!viewer);
    }
};

QTEST_MAIN(ChildDetailTest)
#include "tst_childdetail.moc"
