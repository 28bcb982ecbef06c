#include "account/SPWParentCenterViewController.h"
#include "account/SPWParentInputInviteCodeViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "account/SPWTeacherInfoViewController.h"
#include "family/SPWMessageViewController.h"
#include "family/SPWParentAuditCell.h"
#include "family/SPWParentHomeHeadCell.h"
#include "family/SPWParentHomeRows.h"
#include "family/SPWParentHomeViewController.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "records/SPWGrowRecordListViewController.h"
#include "records/SPWLeaveViewController.h"
#include "records/SPWLiveRecordListViewController.h"
#include "school/SPWBusScheduleViewController.h"
#include "school/SPWClassScheduleViewController.h"
#include "support/ArtworkCheck.h"
#include "support/Finger.h"
#include "support/FixtureServer.h"
#include "support/GrowPostCheck.h"
#include "support/PullCheck.h"
#include "support/ScreenCheck.h"
#include "support/ScreenStage.h"
#include "widgets/SPWActionControl.h"
#include "widgets/SPWActionsCell.h"
#include "widgets/SPWArtworkList.h"
#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWEmptyListView.h"

#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {
const QString Uid = QStringLiteral("1003");
const QString UserPath = QStringLiteral("/api/user/getUserInfo");
const QString MessagePath = QStringLiteral("/api/common/GetPushMessageList");
const QString ListPath = QStringLiteral("/api/School/getUserChildList");
const QString InfoPath = QStringLiteral("/api/School/getChildInfo");
const QString StatusPath = QStringLiteral("/api/child/getChildReviewState");
const QString MealPath = QStringLiteral("/api/parent/getTodayMealRecords");
const QString GrowPath = QStringLiteral("/api/message/getGrowRecords");
// The relation kinds a growth post reads its author's relation from.
const QString HoodPath = QStringLiteral("/api/comment/getParenthoodList");
const QString PicturePath = QStringLiteral("/pictures/child.png");

const QString Rejected = QStringLiteral("您的孩子没有通过老师审核,请重新申请班级.");
const QString Teacher = QStringLiteral("老师正在审核您的信息，请耐心等待");
const QString FirstParent = QStringLiteral("第一家长正在审核您的信息，请耐心等待");
// The approval not known: the row asks again when tapped.
const QString Unknown = QStringLiteral("暂未获取到审核状态，请下拉或轻点此处刷新");

using Rows = SPWParentHomeRows;
using Action = SPWParentHomeRows::Action;

// Black and white squares of 4 pixels: sharp edges everywhere until blurred.
QImage checkerboard() {
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, ((x / 4 + y / 4) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

QJsonObject child(const QString& status, const QString& parentId, const QString& relation,
                  const QString& relationStatus) {
    return QJsonObject{{"childId", "301"},
                       {"childName", "张子轩"},
                       {"aliasName", "轩轩"},
                       {"schoolId", "5"},
                       {"schoolName", "阳光幼儿园"},
                       {"classId", "11"},
                       {"className", "小一班"},
                       {"status", status},
                       {"parentId", parentId},
                       {"relation", relation},
                       {"relationStatus", relationStatus},
                       {"is_graduation", "0"},
                       {"foodProhibited", "芒果"},
                       {"teachers", QJsonArray{QJsonObject{{"uid", "12"}, {"name", "李老师"}}}}};
}

QJsonObject firstParentsChild(const QString& status = QStringLiteral("1")) {
    return child(status, Uid, "1", "1");
}

void logInParent(const QString& nowChildId) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(Uid);
    user->setIdentity(QStringLiteral("2"));
    user->setNowChildID(nowChildId);
    SPWSession::sharedInstance()->updateLoginState(Uid, QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

int requestsInFlight() {
    OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
    return queue.executingCount() + queue.waitingCount();
}

bool queueDrained() {
    return requestsInFlight() == 0;
}

// The rows as letters: H header, N notice, L life-record head, M meal, A actions, G growth head,
// P post.
QString letters(const QList<Rows::Row>& rows) {
    QString text;
    for (const Rows::Row& row : rows)
        text += QStringLiteral("HLNMAGP").at(int(row.kind));
    return text;
}

// What the leave form was told of the child's status, whichever way the form keeps it.
template <class Form>
QString statusOf(Form* form) {
    const auto status = form->childStatus();
    if constexpr (std::is_integral_v<std::decay_t<decltype(status)>>)
        return status ? QString::number(status) : QString();
    else
        return status.value_or(QString());
}

QStringList texts(QWidget* view) {
    QStringList shown;
    for (Label* label : view->findChildren<Label*>())
        if (label->isVisibleTo(view))
            shown.append(label->text());
    return shown;
}
} // namespace

Q_DECLARE_METATYPE(GrowPostCheck::Picture)

class ParentHomeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenStage> m_stage;
    QPointer<SPWParentHomeViewController> m_home;

    FixtureServer& server() { return m_stage->server(); }

    // `holdChain`: the replies of the chain (the user, the child's details, verdicts, meals and
    // posts) wait for releaseAll().
    void answer(const QJsonObject& info, const QString& reviewState,
                const QJsonArray& children = {}, const QJsonArray& posts = {},
                bool holdChain = false) {
        server().setReply("GET", MessagePath,
                          FixtureServer::envelope(
                              0, QJsonArray{QJsonObject{{"title", "通知"}, {"is_read", "0"}}}));
        const auto chainReply = [&](const QString& path, const QJsonValue& data) {
            FixtureReply reply = FixtureServer::envelope(0, data);
            reply.hold = holdChain;
            server().setReply("GET", path, reply);
        };
        chainReply(UserPath, QJsonObject{{"uid", Uid}, {"identity", "2"}});
        chainReply(InfoPath, info);
        chainReply(StatusPath, QJsonObject{{"reviewState", reviewState}});
        chainReply(ListPath, children.isEmpty() ? QJsonArray{info} : children);
        chainReply(MealPath, QJsonArray{QJsonObject{{"type", "4"}, {"condition", "2"}}});
        chainReply(GrowPath, posts);
        FixtureReply picture;
        picture.contentType = "image/png";
        picture.body = FixtureServer::png(checkerboard());
        server().setReply("GET", PicturePath, picture);
    }

    SPWParentHomeViewController* showHome() {
        m_home = new SPWParentHomeViewController;
        m_stage->show(m_home);
        return m_home;
    }

    // The home shown, its whole chain answered.
    bool showSettledHome() {
        showHome();
        return server().waitForHits("GET", UserPath, 1) &&
               QTest::qWaitFor([] { return queueDrained(); }) &&
               QTest::qWaitFor([] { return !ScreenCheck::progressShowing(); });
    }

    // The paths the chain asked for, in arrival order, without the broadcasts (asked for
    // alongside the user refresh, in no fixed order with it) and pictures.
    QStringList chain() {
        QStringList paths;
        for (const RecordedRequest& request : server().requests())
            if (request.path.startsWith("/api/") && request.path != MessagePath &&
                request.path != HoodPath)
                paths.append(request.path.mid(5));
        return paths;
    }

    SPWParentHomeHeadCell* headCell() {
        return qobject_cast<SPWParentHomeHeadCell*>(m_home->tableView()->cellForRow({0, 0}));
    }

    ViewController* top() const { return m_stage->top(); }

    // Three posts of the class teacher, each with `extra` beside its text.
    QJsonArray threeTeacherPosts(const QJsonObject& extra) {
        QJsonArray posts;
        for (int n = 1; n <= 3; ++n) {
            QJsonObject post{{"id", QString::number(n)},
                             {"parentName", "李老师"},
                             {"parentHood", "0"},
                             {"content", QStringLiteral("第%1条：今天画了一幅画。").arg(n)}};
            for (auto it = extra.begin(); it != extra.end(); ++it)
                post.insert(it.key(), it.value());
            posts.append(post);
        }
        return posts;
    }

private Q_SLOTS:
    void init() { m_stage = std::make_unique<ScreenStage>(); }

    void cleanup() {
        QTRY_VERIFY(queueDrained());
        m_stage.reset();
    }

    // What the page shows, as one function of the child, the verdict and the lists.
    void rows_data() {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<int>("audit"); // -1 not yet known, 0 no, 1 yes
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("notice"); // "-": none
        QTest::addColumn<bool>("hideChildInfo");
        QTest::addColumn<bool>("reapply");
        QTest::addColumn<int>("actions");
        const QString full = "HLMMMAGPP";
        const QString other = "1001";
        // The first parent: the review state is the verdict.
        QTest::newRow("first parent, status 0")
            << child("0", Uid, "1", "1") << 0 << "HN" << Teacher << false << false << 4;
        QTest::newRow("first parent, status 1")
            << child("1", Uid, "1", "1") << 1 << full << "-" << false << false << 4;
        QTest::newRow("first parent, status 1, review pending")
            << child("1", Uid, "1", "1") << 0 << "HN" << Teacher << false << false << 4;
        QTest::newRow("first parent, status 3")
            << child("3", Uid, "1", "1") << 1 << full << "-" << false << false << 4;
        QTest::newRow("first parent, status 4, approved")
            << child("4", Uid, "1", "1") << 1 << "HN" << Rejected << false << true << 4;
        QTest::newRow("first parent, status 4")
            << child("4", Uid, "1", "1") << 0 << "HN" << Rejected << false << true << 4;
        // A mother, approved by the first parent: the list decides.
        QTest::newRow("relative, status 0")
            << child("0", other, "2", "1") << 0 << "HN" << Teacher << false << false << 4;
        QTest::newRow("relative, status 1")
            << child("1", other, "2", "1") << 1 << full << "-" << false << false << 4;
        QTest::newRow("relative, status 3")
            << child("3", other, "2", "1") << 1 << full << "-" << false << false << 4;
        QTest::newRow("relative, status 4")
            << child("4", other, "2", "1") << 1 << "HN" << Rejected << false << false << 4;
        // A grandparent whose relation awaits the first parent.
        QTest::newRow("relation pending, status 0")
            << child("0", other, "5", "0") << 0 << "HN" << Teacher << true << false << 2;
        QTest::newRow("relation pending, status 1")
            << child("1", other, "5", "0") << 0 << "HN" << FirstParent << true << false << 2;
        QTest::newRow("relation pending, status 3")
            << child("3", other, "5", "0") << 0 << "HN" << FirstParent << true << false << 2;
        QTest::newRow("relation pending, status 4")
            << child("4", other, "5", "0") << 0 << "HN" << Rejected << true << false << 2;
        QTest::newRow("approved grandparent")
            << child("1", other, "5", "1") << 1 << full << "-" << false << false << 2;
        // No record, or none yet that says which wait it is: no text for another state, but
        // the word that the state is not known and a way to ask again.
        QTest::newRow("no child info") << QJsonObject() << 0 << ""
                                       << "-" << false << false << 0;
        QJsonObject noStatus = child("1", other, "5", "0");
        noStatus.remove("status");
        QTest::newRow("status missing") << noStatus << 0 << "HN" << Unknown << true << false << 2;
        QJsonObject noRelation = child("1", other, "2", "1");
        noRelation.remove("relationStatus");
        QTest::newRow("relation status missing")
            << noRelation << 0 << "HN" << Unknown << true << false << 4;
        QTest::newRow("relative, verdict not yet in")
            << child("1", other, "5", "0") << -1 << "HN" << Unknown << true << false << 2;
        QTest::newRow("first parent, verdict not yet in")
            << child("1", Uid, "1", "1") << -1 << "HN" << Unknown << false << false << 4;
        QTest::newRow("first parent of a rejected child, verdict not yet in")
            << child("4", Uid, "1", "1") << -1 << "HN" << Rejected << false << true << 4;
        QTest::newRow("approved relative, list not yet in")
            << child("1", other, "2", "1") << 0 << "HN" << Unknown << false << false << 4;
    }

    void rows() {
        QFETCH(QJsonObject, info);
        QFETCH(int, audit);
        QFETCH(QString, rows);
        QFETCH(QString, notice);
        QFETCH(bool, hideChildInfo);
        QFETCH(bool, reapply);
        QFETCH(int, actions);
        const std::optional<bool> isAudit =
            audit < 0 ? std::nullopt : std::optional<bool>(audit == 1);
        const Rows::Page page = Rows::page(info, isAudit, 3, 2, Uid);
        QCOMPARE(letters(page.rows), rows);
        QCOMPARE(page.notice.value_or("-"), notice);
        QCOMPARE(page.noticeAsksAgain, notice == Unknown);
        QCOMPARE(page.hideChildInfo, hideChildInfo);
        QCOMPARE(page.showsReapply, reapply);
        QCOMPARE(page.actions.size(), actions);
        QCOMPARE(page.headerHeight, rows == "HLMMMAGPP" ? 210.0 : 142.0);
        if (rows.contains('M'))
            QCOMPARE(page.rows.at(4), (Rows::Row{Rows::Kind::LifeRecord, 2}));
    }

    // While the request that decides the approval is out, an approval not yet known shows the
    // header alone; a known one, and a rejection (which needs no verdict), show as ever.
    void rowsWhileTheVerdictIsOnItsWay_data() {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<int>("audit"); // -1 not yet known, 0 no, 1 yes
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("notice"); // "-": none
        QTest::newRow("first parent, review state out") << child("1", Uid, "1", "1") << -1 << "H"
                                                        << "-";
        QTest::newRow("relative, list out") << child("1", "1001", "5", "0") << -1 << "H"
                                            << "-";
        QTest::newRow("rejected child") << child("4", Uid, "1", "1") << -1 << "HN" << Rejected;
        QTest::newRow("approval known, asked again")
            << child("1", Uid, "1", "1") << 1 << "HLMMMAGPP"
            << "-";
        QTest::newRow("refusal known, asked again")
            << child("0", Uid, "1", "1") << 0 << "HN" << Teacher;
    }
    void rowsWhileTheVerdictIsOnItsWay() {
        QFETCH(QJsonObject, info);
        QFETCH(int, audit);
        const std::optional<bool> isAudit =
            audit < 0 ? std::nullopt : std::optional<bool>(audit == 1);
        const Rows::Page page = Rows::page(info, isAudit, 3, 2, Uid, true);
        QFETCH(QString, rows);
        QCOMPARE(letters(page.rows), rows);
        QFETCH(QString, notice);
        QCOMPARE(page.notice.value_or("-"), notice);
    }

    void actionOutcome_data() {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("outcome");
        const auto info = [](const char* status, const char* className, const char* graduated,
                             const char* relation) {
            QJsonObject json = child(status, "1001", relation, "1");
            json.insert("className", className);
            json.insert("is_graduation", graduated);
            return json;
        };
        using O = Rows::Outcome;
        QTest::newRow("mother asks leave") << info("1", "小一班", "0", "2") << 0 << int(O::Open);
        QTest::newRow("grandparent asks leave")
            << info("1", "小一班", "0", "5") << 0 << int(O::RefusedNoRight);
        QTest::newRow("grandparent rates")
            << info("1", "小一班", "0", "5") << 3 << int(O::RefusedNoRight);
        QTest::newRow("graduated, leave")
            << info("1", "小一班", "1", "2") << 0 << int(O::RefusedGraduated);
        QTest::newRow("graduated, grandparent rates")
            << info("1", "小一班", "1", "5") << 3 << int(O::RefusedGraduated);
        QTest::newRow("graduated, timetable") << info("1", "小一班", "1", "2") << 1 << int(O::Open);
        QTest::newRow("removed, timetable")
            << info("3", "小一班", "0", "2") << 1 << int(O::RefusedNotInClass);
        QTest::newRow("no class, bus") << info("1", "", "0", "2") << 2 << int(O::RefusedNotInClass);
        QTest::newRow("graduated and removed, bus")
            << info("3", "小一班", "1", "2") << 2 << int(O::RefusedNotInClass);
        QTest::newRow("removed, leave opens") << info("3", "小一班", "0", "2") << 0 << int(O::Open);
    }

    void actionOutcome() {
        QFETCH(QJsonObject, info);
        QFETCH(int, action);
        QFETCH(int, outcome);
        QCOMPARE(int(Rows::outcome(info, Action(action), Uid)), outcome);
    }

    // The chain per branch, by what each request needs: the chain's replies are held, and each
    // group is what the home asks while every reply before it is held; released, the next group
    // follows. The meals and posts need only the child's id; the verdict (review state for the
    // first parent, the list for others) needs the details.
    void loadChainFollowsTheBranch_data() {
        QTest::addColumn<QString>("nowChildId");
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<QString>("reviewState");
        QTest::addColumn<QList<QStringList>>("groups");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("notice");
        const QStringList user{"user/getUserInfo"};
        const QStringList status{"child/getChildReviewState"};
        const QStringList list{"School/getUserChildList"};
        const QStringList infoAndDay{"School/getChildInfo", "message/getGrowRecords",
                                     "parent/getTodayMealRecords"};
        QTest::newRow("first parent") << "301" << firstParentsChild() << "1"
                                      << QList<QStringList>{user, infoAndDay, status} << "HLMMMAGP"
                                      << "-";
        QTest::newRow("first parent, child awaiting the teacher")
            << "301" << firstParentsChild("0") << "0"
            << QList<QStringList>{user, infoAndDay, status} << "HN" << Teacher;
        QTest::newRow("relative") << "301" << child("1", "1001", "2", "1") << "1"
                                  << QList<QStringList>{user, infoAndDay, list} << "HLMMMAGP"
                                  << "-";
        QTest::newRow("relation pending")
            << "301" << child("1", "1001", "5", "0") << "1"
            << QList<QStringList>{user, infoAndDay, list} << "HN" << FirstParent;
        QTest::newRow("no current child")
            << "0" << firstParentsChild() << "1"
            << QList<QStringList>{user, list, infoAndDay, status} << "HLMMMAGP"
            << "-";
    }

    void loadChainFollowsTheBranch() {
        QFETCH(QString, nowChildId);
        QFETCH(QJsonObject, info);
        QFETCH(QString, reviewState);
        QFETCH(QList<QStringList>, groups);
        QFETCH(QString, rows);
        QFETCH(QString, notice);
        const QStringList status{"child/getChildReviewState"};
        const QStringList list{"School/getUserChildList"};
        logInParent(nowChildId);
        QJsonObject post{{"id", "1"}, {"parentName", "李老师"}, {"content", "今天画了一幅画。"}};
        answer(info, reviewState, {}, QJsonArray{post}, true);
        showHome();

        QStringList expected;
        for (QStringList group : groups) {
            expected += group;
            for (const QString& path : group)
                QVERIFY(server().waitForHits("GET", "/api/" + path, int(expected.count(path))));
            // Everything asked so far waits on a held reply: nothing more comes until one goes.
            QTRY_VERIFY(server().heldCount() >= group.size());
            QTRY_COMPARE(requestsInFlight(), server().heldCount());
            QStringList asked = chain();
            asked.sort();
            QStringList sorted = expected;
            sorted.sort();
            QCOMPARE(asked, sorted);
            // While the answer that decides an approval not yet known is on its way, the header
            // stands alone: no notice says the approval could not be had.
            if ((group == status || group == list) && !m_home->isAudit() &&
                !m_home->page().rows.isEmpty())
                QCOMPARE(letters(m_home->page().rows), QString("H"));
            server().releaseAll();
        }
        QVERIFY(QTest::qWaitFor([] { return queueDrained(); }));
        QVERIFY(QTest::qWaitFor([] { return !ScreenCheck::progressShowing(); }));
        QStringList asked = chain();
        QVERIFY2(asked.size() == expected.size(), qPrintable(asked.join(' ')));
        for (const RecordedRequest& request : server().requests()) {
            if (request.path == InfoPath || request.path == StatusPath || request.path == MealPath)
                QCOMPARE(request.query.value("childId"), QString("301"));
            if (request.path == GrowPath) {
                QMap<QString, QString> query = request.query;
                query.remove("appkey");
                QCOMPARE(query, (QMap<QString, QString>{{"childId", "301"},
                                                        {"date", ""},
                                                        {"page", "0"},
                                                        {"pageCount", "2"},
                                                        {"uid", Uid}}));
            }
            if (request.path == MessagePath)
                QCOMPARE(request.query.value("pageCount"), QString("20"));
        }
        QCOMPARE(server().hits("GET", MessagePath), 1);

        QCOMPARE(letters(m_home->page().rows), rows);
        QCOMPARE(m_home->page().notice.value_or("-"), notice);
        // The child's school is the user's from now on, and the refreshes carry the home's tag.
        SPWSession* session = SPWSession::sharedInstance();
        QCOMPARE(session->loggedInUser()->schoolID(), OptionalString("5"));
        QCOMPARE(session->loggedInUser()->nowChildID(), OptionalString("301"));
        QCOMPARE(session->sessionIdentifier(), OptionalString("parentVerify"));
        QVERIFY(m_home->broadcastButton()->showsNewMark());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        if (notice != "-") {
            auto* cell = qobject_cast<SPWParentAuditCell*>(m_home->tableView()->cellForRow({0, 1}));
            QVERIFY(cell);
            QCOMPARE(cell->titleLabel()->text(), notice);
            QVERIFY(ScreenCheck::capture(QStringLiteral("parent-home-notice-%1").arg(reviewState)));
        }
        QVERIFY2(ScreenCheck::unreadableTexts(m_home->view()).isEmpty(),
                 qPrintable(ScreenCheck::unreadableTexts(m_home->view()).join('\n')));
    }

    // A home closed while its chain is under way: the late replies change nothing and lead to
    // no further request.
    void closedHomeIgnoresItsReplies_data() {
        QTest::addColumn<QString>("held");
        QTest::newRow("child info") << InfoPath;
        QTest::newRow("review state") << StatusPath;
        QTest::newRow("child list") << ListPath;
    }

    void closedHomeIgnoresItsReplies() {
        QFETCH(QString, held);
        logInParent(held == ListPath ? "0" : "301");
        answer(firstParentsChild(), "1");
        FixtureReply late = FixtureServer::envelope(
            0, held == StatusPath ? QJsonValue(QJsonObject{{"reviewState", "1"}})
               : held == ListPath ? QJsonValue(QJsonArray{firstParentsChild()})
                                  : QJsonValue(firstParentsChild()));
        late.hold = true;
        server().setReply("GET", held, late);
        showHome();
        QVERIFY(server().waitForHits("GET", held, 1));
        QTRY_COMPARE(server().heldCount(), 1);
        // What the home asked beside its chain (the user, the notices) has come back first.
        QTRY_COMPARE(requestsInFlight(), 1);
        QCoreApplication::processEvents();
        QTRY_COMPARE(requestsInFlight(), 1);
        const int asked = int(server().requests().size());
        Application::shared()->setRootViewController(nullptr);
        QTRY_VERIFY(!m_home);
        server().releaseAll();
        QTRY_VERIFY(queueDrained());
        QCoreApplication::processEvents();
        QCOMPARE(int(server().requests().size()), asked);
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // The header is a clear cell over the home's own copy of the child's picture; the blur
    // runs off the main thread, comes back and is set on the header's background view, which
    // stays hidden.
    void headerShowsTheTextOnTheBlurredPicture() {
        logInParent("301");
        QJsonObject info = firstParentsChild();
        info.insert("headIcon", server().baseUrl() + PicturePath.mid(1));
        answer(info, "1");
        QVERIFY(showSettledHome());
        SPWParentHomeHeadCell* cell = headCell();
        QVERIFY(cell);
        QTRY_VERIFY(!cell->gaussianImage().isNull());
        QVERIFY(!cell->backgroundImageView()->isVisibleTo(cell));
        QVERIFY(cell->backgroundImageView()->image().uprightBitmap() ==
                cell->gaussianImage().uprightBitmap());

        // The blurred copy has no hard edge left: neighbours differ little.
        const QImage blurred = cell->gaussianImage().uprightBitmap();
        int steepest = 0;
        for (int x = 1; x < blurred.width(); ++x)
            steepest = std::max(
                steepest, std::abs(qGray(blurred.pixel(x, 32)) - qGray(blurred.pixel(x - 1, 32))));
        QVERIFY2(steepest < 60, qPrintable(QString::number(steepest)));

        // On screen: right of the texts lies the home's picture under its shade (the squares,
        // darkened), not a colour of the cell's own.
        const QImage shot = ScreenCheck::render();
        const QPoint origin = cell->mapTo(Application::shared()->window(), QPoint(300, 20)) * 2;
        int darkest = 255, lightest = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) {
                const int gray = qGray(shot.pixel(origin + QPoint(x, y)));
                darkest = std::min(darkest, gray);
                lightest = std::max(lightest, gray);
            }
        QVERIFY2(darkest < 30 && lightest > 150,
                 qPrintable(QString("%1..%2").arg(darkest).arg(lightest)));
        Label* name = cell->nameLabel();
        QCOMPARE(name->text(), QString("轩轩"));
        // In white over the shaded picture: the name's box holds white glyphs.
        const QRect nameBox(
            cell->mapTo(Application::shared()->window(), name->geometry().topLeft()) * 2,
            name->size() * 2);
        int white = 0;
        for (int y = nameBox.top(); y <= nameBox.bottom(); ++y)
            for (int x = nameBox.left(); x <= nameBox.right(); ++x)
                white += qGray(shot.pixel(x, y)) > 235;
        QVERIFY(white > 20);
        QVERIFY(lightest < 235);
        QVERIFY2(ScreenCheck::unreadableTexts(cell).isEmpty(),
                 qPrintable(ScreenCheck::unreadableTexts(cell).join('\n')));
        QVERIFY(ScreenCheck::capture("parent-home-header"));

        // The same picture again keeps its blur; another address starts over.
        const Image before = cell->gaussianImage();
        cell->updateCellWithData(info);
        QCOMPARE(cell->headImageView()->imageUrl(), QUrl(info.value("headIcon").toString()));
        QVERIFY(cell->gaussianImage().uprightBitmap() == before.uprightBitmap());
    }

    // The child's picture is asked for again at the header's next fill, whatever its address
    // answered before: a portal's page or a cut file in its place (which other views take as no
    // picture for good), or nothing. Put back, the picture shows, reached by a pull or by the
    // home shown again.
    void headerAsksAgainForAPictureThatFailed_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("fill"); // how the home fills its header again
        QTest::newRow("a portal's page, pulled") << "page"
                                                 << "pull";
        QTest::newRow("a cut picture, pulled") << "cut"
                                               << "pull";
        QTest::newRow("not found, pulled") << "404"
                                           << "pull";
        QTest::newRow("a cut picture, shown again") << "cut"
                                                    << "back";
    }
    void headerAsksAgainForAPictureThatFailed() {
        QFETCH(QString, fault);
        QFETCH(QString, fill);
        logInParent("301");
        QJsonObject info = firstParentsChild();
        info.insert("headIcon", server().baseUrl() + PicturePath.mid(1));
        answer(info, "1");
        FixtureReply failed = GrowPostCheck::reply(
            fault == "404" ? GrowPostCheck::Picture::NotFound : GrowPostCheck::Picture::WebPage);
        if (fault == "cut") {
            failed.contentType = "image/png";
            failed.body = FixtureServer::png(checkerboard()).first(100);
        }
        server().setReply("GET", PicturePath, failed);
        QVERIFY(showSettledHome());
        TableView* table = m_home->tableView();
        QVERIFY(PullCheck::settled(table));
        QVERIFY(headCell());
        QVERIFY(headCell()->gaussianImage().isNull());
        const int asked = server().hits("GET", PicturePath);
        QVERIFY(asked > 0);

        FixtureReply picture;
        picture.contentType = "image/png";
        picture.body = FixtureServer::png(checkerboard());
        server().setReply("GET", PicturePath, picture);
        if (fill == "pull") {
            QVERIFY(Finger::drag(table, QPoint(5, 5), QPoint(0, 180)));
        } else {
            QVERIFY(Finger::tap(m_home->broadcastButton()));
            QTRY_VERIFY(qobject_cast<SPWMessageViewController*>(top()));
            QVERIFY(
                PullCheck::settled(qobject_cast<SPWMessageViewController*>(top())->tableView()));
            QVERIFY(Finger::tap(m_stage->navigation()->navigationBar()->backButton()));
            QTRY_VERIFY(top() == m_home);
        }
        QVERIFY(server().waitForHits("GET", PicturePath, asked + 1));
        QVERIFY(PullCheck::settled(table));
        SPWParentHomeHeadCell* cell = headCell();
        QVERIFY(cell);
        QTRY_VERIFY(!cell->gaussianImage().isNull());
        // The checkerboard itself, not the placeholder: its corner square is black.
        const QImage shown = cell->headImageView()->image().uprightBitmap();
        QVERIFY(!shown.isNull());
        QVERIFY2(qGray(shown.pixel(0, 0)) < 40, qPrintable(QString::number(shown.pixel(0, 0), 16)));
    }

    void headerTexts_data() {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("food");
        QTest::addColumn<QString>("leave");
        const qint64 may17 = QDateTime(QDate(2026, 5, 17), QTime(0, 0)).toSecsSinceEpoch();
        QTest::newRow("nothing recorded")
            << QJsonObject{{"foodProhibited", QJsonValue::Null}} << "食物禁忌：无"
            << "请假记录：无";
        QTest::newRow("\"(null)\" food")
            << QJsonObject{{"foodProhibited", "(null)"}} << "食物禁忌：无"
            << "请假记录：无";
        QTest::newRow("personal leave, unread")
            << QJsonObject{{"foodProhibited", "芒果"},
                           {"startTime", QString::number(may17)},
                           {"endTime", QString::number(may17 + 2 * 86400)},
                           {"type", "0"},
                           {"isRead", "0"}}
            << "食物禁忌：芒果"
            << "请假记录：05.17事假2天\n老师未读";
        QTest::newRow("sick leave, read")
            << QJsonObject{{"foodProhibited", "芒果"},
                           {"startTime", QString::number(may17)},
                           {"endTime", QString::number(may17 + 86400)},
                           {"type", "1"},
                           {"isRead", "1"}}
            << "食物禁忌：芒果"
            << "请假记录：05.17病假1天\n老师已读";
    }

    void headerTexts() {
        QFETCH(QJsonObject, extra);
        QFETCH(QString, food);
        QFETCH(QString, leave);
        SPWParentHomeHeadCell cell;
        QJsonObject info = firstParentsChild();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            info.insert(it.key(), it.value());
        cell.hideChildInfo(false);
        cell.updateCellWithData(info);
        QCOMPARE(cell.foodProhibitLabel()->text(), food);
        QCOMPARE(cell.leaveRecordLabel()->text(), leave);
        QCOMPARE(cell.gardenNameAndClassNameLabel()->text(), QString("阳光幼儿园 | 小一班"));

        // A relative awaiting approval: no food or leave line, the class line still filled.
        cell.hideChildInfo(true);
        cell.updateCellWithData(info);
        QVERIFY(cell.foodProhibitView()->isHidden() && cell.leaveRecordView()->isHidden());
        QCOMPARE(cell.gardenNameAndClassNameLabel()->text(), QString("阳光幼儿园 | 小一班"));
    }

    void teacherStripSkipsTeachersAwaitingApproval() {
        SPWParentHomeHeadCell cell;
        cell.resize(375, 210);
        int tapped = -1;
        cell.setCallback([&](int index) { tapped = index; });
        QJsonObject info = firstParentsChild();
        info.insert(
            "teachers",
            QJsonArray{QJsonObject{{"uid", "12"}, {"name", "李老师"}, {"auditStatus", "1"}},
                       QJsonObject{{"uid", "13"}, {"name", "王老师"}, {"auditStatus", "0"}},
                       QJsonObject{{"uid", "14"}, {"name", "赵老师"}, {"auditStatus", "1"}}});
        cell.updateCellWithData(info);
        cell.setIsAudit(true);
        const QList<SPWActionControl*>& tiles = cell.teacherViewArray();
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(ViewGeometry::left(tiles.at(0)), 14.0);
        QCOMPARE(ViewGeometry::left(tiles.at(1)), 80.0);
        QCOMPARE(ViewGeometry::tag(tiles.at(1)), 1002);
        QVERIFY(Finger::place(&cell));
        QVERIFY(Finger::tap(tiles.at(1)));
        QCOMPARE(tapped, 2);

        // Every reload of the page fills the header again: the same teachers keep their tiles
        // (and the pictures loaded into them); other teachers replace them.
        const QPointer<SPWActionControl> first = tiles.at(0);
        cell.updateCellWithData(info);
        QCOMPARE(cell.teacherViewArray().value(0), first.data());
        QJsonArray others = info.value("teachers").toArray();
        others.removeFirst();
        info.insert("teachers", others);
        cell.updateCellWithData(info);
        QVERIFY(!first);
        QCOMPARE(cell.teacherViewArray().size(), 1);
        QCOMPARE(ViewGeometry::tag(cell.teacherViewArray().at(0)), 1001);

        info.insert("teachers", QJsonArray());
        cell.updateCellWithData(info);
        QVERIFY(cell.teacherViewArray().isEmpty());
        QCOMPARE(cell.scrollView()->contentSize().width(), 2.0);

        // Rejected: no strip; removed from the class: the prompt.
        info.insert("status", "4");
        cell.updateCellWithData(info);
        QVERIFY(cell.scrollView()->isHidden() && cell.backView()->isHidden());
        info.insert("status", "1");
        cell.updateCellWithData(info);
        QVERIFY(!cell.scrollView()->isHidden());
        cell.SetChildStatus(3);
        QVERIFY(!cell.promptLabel()->isHidden());
    }

    // Taps on the action row, as a finger makes them: a refusal toast or the screen with what
    // it is handed.
    void actionRowOpensOrRefuses_data() {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("screen");
        QJsonObject removed = firstParentsChild("3");
        QJsonObject graduated = firstParentsChild();
        graduated.insert("is_graduation", "1");
        QTest::newRow("leave") << firstParentsChild() << "请假"
                               << ""
                               << "SPWLeaveViewController";
        QTest::newRow("leave, removed from the class") << removed << "请假"
                                                       << ""
                                                       << "SPWLeaveViewController";
        QTest::newRow("timetable") << firstParentsChild() << "课程表"
                                   << ""
                                   << "SPWClassScheduleViewController";
        QTest::newRow("bus") << firstParentsChild() << "班车"
                             << ""
                             << "SPWBusScheduleViewController";
        QTest::newRow("bus, removed from the class") << removed << "班车"
                                                     << "孩子已经不属于本班,不能查阅/无法提交"
                                                     << "";
        QTest::newRow("rating, graduated") << graduated << "评价"
                                           << "孩子已毕业"
                                           << "";
    }

    void actionRowOpensOrRefuses() {
        QFETCH(QJsonObject, info);
        QFETCH(QString, title);
        QFETCH(QString, toast);
        QFETCH(QString, screen);
        logInParent("301");
        answer(info, "3");
        QVERIFY(showSettledHome());
        auto* row = qobject_cast<SPWActionsCell*>(m_home->tableView()->cellForRow({0, 5}));
        QVERIFY(row);
        SPWActionControl* control = nullptr;
        for (SPWActionControl* c : row->actionControlArray())
            if (c->textLabel()->text() == title)
                control = c;
        QVERIFY(control);
        QVERIFY(Finger::tap(control));
        if (!toast.isEmpty()) {
            QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
            QCOMPARE(top(), m_home.data());
            return;
        }
        QCOMPARE(QString::fromLatin1(top()->metaObject()->className()), screen);
        if (auto* leave = qobject_cast<SPWLeaveViewController*>(top()))
            QCOMPARE(statusOf(leave), info.value("status") == "3" ? QString("3") : QString());
        if (auto* schedule = qobject_cast<SPWClassScheduleViewController*>(top()))
            QCOMPARE(schedule->classId(), OptionalString("11"));
        if (auto* bus = qobject_cast<SPWBusScheduleViewController*>(top()))
            QCOMPARE(bus->schoolID(), OptionalString("5"));
    }

    // Every other screen the home offers, reached by a finger on the home: the two group
    // heads, the broadcast button, a teacher's tile and the centre button.
    void tapsOpenWhatTheHomeOffers_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("screen");
        QTest::newRow("life records") << "生活记录"
                                      << "SPWLiveRecordListViewController";
        QTest::newRow("growth feed") << "联系册"
                                     << "SPWGrowRecordListViewController";
        QTest::newRow("broadcasts") << "broadcast"
                                    << "SPWMessageViewController";
        QTest::newRow("teacher") << "teacherTile0"
                                 << "SPWTeacherInfoViewController";
        QTest::newRow("centre") << "centre"
                                << "SPWParentCenterViewController";
    }

    void tapsOpenWhatTheHomeOffers() {
        QFETCH(QString, control);
        QFETCH(QString, screen);
        logInParent("301");
        const QJsonObject info = firstParentsChild();
        answer(info, "1");
        QVERIFY(showSettledHome());
        QWidget* target = nullptr;
        if (control == "broadcast") {
            target = m_home->broadcastButton();
        } else if (control == "centre") {
            target = m_stage->navigation()->navigationBar()->widgetForItem(m_home->centerItem());
        } else if (control.startsWith("teacher")) {
            target = headCell() ? headCell()->findChild<QWidget*>(control) : nullptr;
        } else {
            TableView* table = m_home->tableView();
            for (int row = 0; row < table->numberOfRows(0) && !target; ++row) {
                table->scrollToRow({0, row});
                TableViewCell* cell = table->cellForRow({0, row});
                if (cell && texts(cell).contains(control))
                    target = cell;
            }
        }
        QVERIFY2(target, qPrintable(control));
        QVERIFY(Finger::tap(target));
        QTRY_COMPARE(QString::fromLatin1(top()->metaObject()->className()), screen);
        if (auto* feed = qobject_cast<SPWGrowRecordListViewController*>(top()))
            QCOMPARE(feed->childInfo(), info);
        if (auto* teacher = qobject_cast<SPWTeacherInfoViewController*>(top()))
            QCOMPARE(teacher->teacherId(), OptionalString("12"));
        if (auto* centre = qobject_cast<SPWParentCenterViewController*>(top()))
            QCOMPARE(centre->childInfo(), info);
    }

    // The growth feed reached from the home, its first page failing: the failure's toast, and
    // no "暂无交流记录", since the child may well have posts.
    void theGrowthFeedAfterAFailedFirstPage() {
        logInParent("301");
        const QJsonObject info = firstParentsChild();
        answer(info, "1");
        QVERIFY(showSettledHome());
        TableView* table = m_home->tableView();
        TableViewCell* head = nullptr;
        for (int row = 0; row < table->numberOfRows(0) && !head; ++row) {
            table->scrollToRow({0, row});
            TableViewCell* cell = table->cellForRow({0, row});
            if (cell && texts(cell).contains("联系册"))
                head = cell;
        }
        QVERIFY(head);
        server().setReply("GET", GrowPath, FixtureServer::envelope(1003));
        QVERIFY(Finger::tap(head));
        QTRY_VERIFY(qobject_cast<SPWGrowRecordListViewController*>(top()));
        auto* feed = qobject_cast<SPWGrowRecordListViewController*>(top());
        QTRY_VERIFY(ProgressOverlay::recentToasts().contains("数据库操作失败"));
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QCOMPARE(feed->growRecordList().size(), 0);
        QVERIFY(!feed->emptyView() || !feed->emptyView()->isVisible());
        QVERIFY(!texts(feed->view()).contains("暂无交流记录"));
    }

    // A child info that succeeds without a child ({}, no "data", a list) is bad data: the home
    // says so, keeps the child the list gave, and the refresh ends instead of going round the
    // list and the details again.
    void childInfoWithoutAChildEndsTheRefresh_data() {
        QTest::addColumn<QJsonValue>("data");
        QTest::newRow("{}") << QJsonValue(QJsonObject());
        QTest::newRow("no data") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("[]") << QJsonValue(QJsonArray());
    }

    void childInfoWithoutAChildEndsTheRefresh() {
        QFETCH(QJsonValue, data);
        logInParent("301");
        // A relative: the details lead to the child list.
        const QJsonObject relatives = child("1", "1001", "2", "1");
        answer(relatives, "1");
        server().setReply("GET", InfoPath, FixtureServer::envelope(0, data));
        QVERIFY(showSettledHome());
        QCoreApplication::processEvents();
        QTRY_VERIFY(queueDrained());
        QVERIFY(server().hits("GET", InfoPath) <= 2);
        QCOMPARE(server().hits("GET", ListPath), 1);
        QVERIFY(ProgressOverlay::recentToasts().contains("返回数据错误"));
        QCOMPARE(m_home->childInfo(), relatives);
        QVERIFY(headCell() && texts(headCell()).contains("轩轩"));
    }

    // The home loads its rows' faces and pictures ahead, while the chain travels, from one list
    // (artwork()); every row of a loaded home, in each of its shapes and with every meal value,
    // draws only what that list holds.
    void rowsDrawOnlyWhatTheHomeLists_data() {
        QTest::addColumn<QString>("reviewState");
        QTest::addColumn<QString>("status");
        QTest::newRow("approved: meals, actions and a post") << "1"
                                                             << "1";
        QTest::newRow("awaiting the teacher: the notice") << "0"
                                                          << "1";
        QTest::newRow("graduated, removed from the class") << "1"
                                                           << "3";
    }
    void rowsDrawOnlyWhatTheHomeLists() {
        QFETCH(QString, reviewState);
        QFETCH(QString, status);
        logInParent("301");
        QJsonObject info = firstParentsChild(status);
        info.insert("is_graduation", "1");
        info.insert("startTime", "1700000000");
        info.insert("endTime", "1700086400");
        QJsonObject post{{"id", "1"}, {"parentName", "李老师"}, {"content", "今天画了一幅画。"}};
        answer(info, reviewState, {}, QJsonArray{post});
        QJsonArray meals;
        for (const char* condition : {"1", "2", "3", "4"})
            meals.append(QJsonObject{{"type", "4"}, {"condition", condition}, {"childId", "301"}});
        for (const char* condition : {"0", "1"})
            meals.append(QJsonObject{{"type", "5"}, {"condition", condition}, {"childId", "301"}});
        meals.append(QJsonObject{{"type", "6"}}); // not eaten: no value
        server().setReply("GET", MealPath, FixtureServer::envelope(0, meals));
        QVERIFY(showSettledHome());

        const SPWArtworkList listed = SPWParentHomeViewController::artwork();
        TableView* table = m_home->tableView();
        QStringList unlisted;
        int faces = 0;
        int pictures = 0;
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            table->scrollToRow({0, row});
            TableViewCell* cell = table->cellForRow({0, row});
            QVERIFY(cell);
            const ArtworkCheck::Drawn drawn = ArtworkCheck::drawnBy(cell, listed);
            for (const QString& entry : drawn.unlisted)
                unlisted.append(QStringLiteral("row %1: %2").arg(row).arg(entry));
            faces += drawn.faces;
            pictures += drawn.pictures;
        }
        QVERIFY(faces > 0 && pictures > 0); // the walk itself finds what shows
        QVERIFY2(unlisted.isEmpty(), qPrintable(unlisted.join(", ")));
    }

    // The parent's centre learns the child and whether it is approved.
    void centreGetsTheChildAndItsApproval_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("relationStatus");
        QTest::addColumn<bool>("approved");
        QTest::newRow("approved") << "1"
                                  << "1" << true;
        QTest::newRow("child awaiting the teacher") << "0"
                                                    << "1" << false;
        QTest::newRow("relation pending") << "1"
                                          << "0" << false;
    }

    void centreGetsTheChildAndItsApproval() {
        QFETCH(QString, status);
        QFETCH(QString, relationStatus);
        QFETCH(bool, approved);
        logInParent("301");
        const QJsonObject info = child(status, "1001", "2", relationStatus);
        answer(info, status);
        QVERIFY(showSettledHome());
        QVERIFY(Finger::tap(
            m_stage->navigation()->navigationBar()->widgetForItem(m_home->centerItem())));
        auto* centre = qobject_cast<SPWParentCenterViewController*>(top());
        QVERIFY(centre);
        QCOMPARE(centre->childInfo(), info);
        QCOMPARE(centre->childAuditState(), approved);
    }

    // The first parent of a rejected child applies again from the notice.
    void rejectedChildOffersTheWayBack() {
        logInParent("301");
        answer(firstParentsChild("4"), "4");
        QVERIFY(showSettledHome());
        auto* cell = qobject_cast<SPWParentAuditCell*>(m_home->tableView()->cellForRow({0, 1}));
        QVERIFY(cell);
        QCOMPARE(cell->titleLabel()->text(), Rejected);
        QVERIFY(ScreenCheck::capture("parent-home-rejected"));
        QVERIFY(Finger::tap(cell->againAssociatedButton()));
        auto* entry = qobject_cast<SPWParentInputInviteCodeViewController*>(top());
        QVERIFY(entry);
        QCOMPARE(entry->propChildId(), OptionalString("301"));
    }

    void parentWithoutChildrenSeesTheWayToAdd() {
        logInParent("0");
        answer(firstParentsChild(), "1");
        server().setReply("GET", ListPath, FixtureServer::envelope(0, QJsonArray()));
        QVERIFY(showSettledHome());
        // The user refresh of the first appearance went out once, before the page was built.
        QCOMPARE(server().hits("GET", UserPath), 1);
        QWidget* empty = m_home->emptyView();
        QVERIFY(empty && empty->isVisibleTo(m_home->view()));
        QVERIFY(!m_home->tableView()->isScrollEnabled());
        QVERIFY(texts(empty).contains("您还没有设置孩子\n请到个人中心-子女管理中设置"));
        QVERIFY(ScreenCheck::unreadableTexts(empty).isEmpty());
        QVERIFY(ScreenCheck::capture("parent-home-empty"));
        QVERIFY(Finger::tap(empty->findChild<Button*>("bindChildButton")));
        QVERIFY(qobject_cast<SPWParentInputInviteCodeViewController*>(top()));
        m_stage->navigation()->popViewController(false);
        // Back on the home, the user and the list are asked for again and the empty state
        // comes back.
        QTRY_VERIFY(empty->isVisibleTo(m_home->view()) && !ScreenCheck::progressShowing());
        QTRY_COMPARE(server().hits("GET", UserPath), 2);
        QVERIFY(Finger::tap(empty->findChild<Button*>("changeIdentityButton")));
        auto* identity = qobject_cast<SPWSelectIdentityViewController*>(top());
        QVERIFY(identity && identity->propChangeIdentify());
    }

    // Pulling the page down enlarges the child's picture behind it; letting go reloads the
    // child part.
    void pullStretchesThePictureAndReloads() {
        logInParent("301");
        answer(firstParentsChild(), "1");
        QVERIFY(showSettledHome());
        TableView* table = m_home->tableView();
        const int infos = server().hits("GET", InfoPath);
        // A finger on the page moves down and holds there, then lets go.
        QWindow* window = table->window()->windowHandle();
        const QPoint from = table->mapTo(table->window(), QPoint(5, 5));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, from + QPoint(0, 10 * step));
        const qreal pulled = -table->contentOffset().y();
        QVERIFY(pulled > 0);
        QCOMPARE(ViewGeometry::width(m_home->backImage()), 375 + pulled);
        QCOMPARE(ViewGeometry::top(m_home->backImage()), 0.0);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 100));
        QVERIFY(server().waitForHits("GET", InfoPath, infos + 1));
        QTRY_VERIFY(queueDrained() && !ScreenCheck::progressShowing());
        QCOMPARE(letters(m_home->page().rows), QString("HLMMMAG"));
    }

    // A finger's pull on each list the parent reaches, the home itself (which a failed pull
    // empties), the growth feed opened from its "联系册" head and the broadcasts, leaves the
    // list's top where it rested before, whether the pull's request succeeds or fails.
    void aPullLeavesTheListWhereItRested_data() {
        QTest::addColumn<QString>("list"); // "home", or the control on the home that opens it
        QTest::addColumn<QStringList>("failing"); // the paths that fail from the pull on
        QTest::addColumn<int>("pull");            // how far the finger moves, in points
        QTest::newRow("home, succeeds") << "home" << QStringList{} << 180;
        QTest::newRow("home, fails") << "home" << QStringList{InfoPath, ListPath} << 180;
        QTest::newRow("growth feed, succeeds") << "联系册" << QStringList{} << 180;
        QTest::newRow("growth feed, a short pull") << "联系册" << QStringList{} << 70;
        QTest::newRow("growth feed, fails") << "联系册" << QStringList{GrowPath} << 180;
        QTest::newRow("broadcasts, succeeds") << "broadcast" << QStringList{} << 180;
        QTest::newRow("broadcasts, fails") << "broadcast" << QStringList{MessagePath} << 180;
    }
    void aPullLeavesTheListWhereItRested() {
        QFETCH(QString, list);
        QFETCH(QStringList, failing);
        QFETCH(int, pull);
        logInParent("301");
        answer(firstParentsChild(), "1", {},
               threeTeacherPosts({{"weather", "晴"}, {"temperature", "8℃"}}));
        server().setReply("POST", "/api/common/ReadPushMessage", FixtureServer::envelope(0));
        QVERIFY(showSettledHome());
        TableView* table = m_home->tableView();
        if (list == "broadcast") {
            QVERIFY(Finger::tap(m_home->broadcastButton()));
            QTRY_VERIFY(qobject_cast<SPWMessageViewController*>(top()));
            table = qobject_cast<SPWMessageViewController*>(top())->tableView();
        } else if (list != "home") {
            TableViewCell* head = nullptr;
            for (int row = 0; row < table->numberOfRows(0) && !head; ++row) {
                table->scrollToRow({0, row});
                TableViewCell* cell = table->cellForRow({0, row});
                if (cell && texts(cell).contains(list))
                    head = cell;
            }
            QVERIFY(head);
            QVERIFY(Finger::tap(head));
            QTRY_VERIFY(qobject_cast<SPWGrowRecordListViewController*>(top()));
            table = qobject_cast<SPWGrowRecordListViewController*>(top())->tableView();
        }
        QVERIFY(PullCheck::settled(table));
        QVERIFY(table->cellForRow({0, 0}));
        for (const QString& path : failing)
            server().setReply("GET", path, FixtureServer::envelope(1003));
        QString failure;
        const PullCheck::FirstRow firstRow = [table] { return table->cellForRow({0, 0}); };
        QVERIFY2(PullCheck::pullKeepsTheTop(table, firstRow, &failure, pull), qPrintable(failure));
        if (!failing.isEmpty())
            QVERIFY(ProgressOverlay::recentToasts().contains("数据库操作失败"));
        if (list == "home")
            QCOMPARE(table->numberOfRows(0), failing.isEmpty() ? 10 : 0);
    }

    // A finger that goes down on a post's picture moves the home as anywhere else on it, and
    // only a tap opens the picture.
    void aDragFromAPictureMovesTheHome() {
        logInParent("301");
        answer(firstParentsChild(), "1", {},
               threeTeacherPosts({{"img", server().baseUrl() + PicturePath.mid(1)}}));
        QVERIFY(showSettledHome());
        TableView* table = m_home->tableView();
        const int infos = server().hits("GET", InfoPath);
        QString failure;
        QVERIFY2(GrowPostCheck::picturesLeaveDragsToTheList(table, &failure), qPrintable(failure));
        QCOMPARE(server().hits("GET", InfoPath), infos + 1);
    }

    // Once every reply and picture is in, the home's posts are as high as they are drawn: a long
    // text wraps at the page's width, and a post whose picture cannot be had keeps its square,
    // empty, with its text under it. When the pictures can be had again, a pull shows them whole.
    void postsAreAsHighAsTheyAreDrawn_data() { GrowPostCheck::addPictureFaults(); }
    void postsAreAsHighAsTheyAreDrawn() {
        QFETCH(GrowPostCheck::Picture, fault);
        QFETCH(bool, comesBack);
        logInParent("301");
        const QUrl unavailable(server().baseUrl() + "pictures/unavailable.png");
        const QUrl alsoUnavailable(server().baseUrl() + "pictures/unavailable-too.png");
        const QString longText =
            QStringLiteral("今天我们在幼儿园里学习了新的儿歌，小朋友们唱得非常开心。").repeated(18);
        const QJsonArray posts{
            QJsonObject{{"id", "1"},
                        {"parentName", "李老师"},
                        {"parentHood", "0"},
                        {"content", longText},
                        {"img", unavailable.toString()}},
            QJsonObject{{"id", "2"}, {"parentName", "张伟"}, {"img", alsoUnavailable.toString()}}};
        answer(firstParentsChild(), "1", {}, posts);
        for (const QUrl& address : {unavailable, alsoUnavailable})
            server().setReply("GET", address.path(), GrowPostCheck::reply(fault));
        QVERIFY(showSettledHome());
        TableView* table = m_home->tableView();
        QCOMPARE(letters(m_home->page().rows), QString("HLMMMAGPP"));
        SPW_VERIFY_POSTS_AGREE(table, {unavailable, alsoUnavailable});

        const QSet<QUrl> later =
            GrowPostCheck::putBack(server(), {unavailable, alsoUnavailable}, comesBack);
        const int asked = server().hits("GET", GrowPath);
        table->setContentOffset(QPointF());
        QVERIFY(Finger::drag(table, QPoint(5, 5), QPoint(0, 180)));
        QVERIFY(server().waitForHits("GET", GrowPath, asked + 1));
        SPW_VERIFY_POSTS_AGREE(table, later);
        QVERIFY(GrowPostCheck::settle());
        SPW_VERIFY_POSTS_AGREE(table, later);
    }

    // A failed step shows its message and the chain goes on as far as it can.
    void failedStepsToastAndGoOn_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("rows");
        // Without the child's info the list gives the first child, which the page shows.
        QTest::newRow("child info") << InfoPath << "HLMMMAG";
        QTest::newRow("review state") << StatusPath << "HN";
        QTest::newRow("meals") << MealPath << "HLAG";
    }

    void failedStepsToastAndGoOn() {
        QFETCH(QString, failing);
        QFETCH(QString, rows);
        logInParent("301");
        answer(firstParentsChild(), "1");
        server().setReply("GET", failing, FixtureServer::envelope(1003));
        QVERIFY(showSettledHome());
        QTRY_VERIFY(ProgressOverlay::recentToasts().contains("数据库操作失败"));
        QVERIFY(server().hits("GET", GrowPath) >= 1);
        QCOMPARE(letters(m_home->page().rows), rows);
    }

    // The first parent's review state fails: the notice says the state is not known, and a
    // tap on it asks again, which now shows the whole page.
    void unknownApprovalAsksAgainOnATap() {
        logInParent("301");
        answer(firstParentsChild(), "1");
        server().setReply("GET", StatusPath, FixtureServer::envelope(1003));
        QVERIFY(showSettledHome());
        QTRY_VERIFY(ProgressOverlay::recentToasts().contains("数据库操作失败"));
        QCOMPARE(letters(m_home->page().rows), QString("HN"));
        auto* cell = qobject_cast<SPWParentAuditCell*>(m_home->tableView()->cellForRow({0, 1}));
        QVERIFY(cell);
        QCOMPARE(cell->titleLabel()->text(), Unknown);
        QVERIFY(!cell->againAssociatedButton()->isVisibleTo(cell));
        QVERIFY(ScreenCheck::unreadableTexts(cell).isEmpty());
        QVERIFY(ScreenCheck::capture("parent-home-notice-unknown"));

        server().setReply("GET", StatusPath,
                          FixtureServer::envelope(0, QJsonObject{{"reviewState", "1"}}));
        const int asked = server().hits("GET", StatusPath);
        // The failure's toast covers the page until it fades.
        QTRY_VERIFY(Application::shared()->window()->findChildren<ProgressOverlay*>().isEmpty());
        QVERIFY(Finger::tap(cell));
        QVERIFY(server().waitForHits("GET", StatusPath, asked + 1));
        QTRY_VERIFY(queueDrained() && !ScreenCheck::progressShowing());
        QCOMPARE(letters(m_home->page().rows), QString("HLMMMAG"));
    }

    // A broadcast reloads the message list, then refreshes the user, which reloads the child.
    void broadcastNotificationReloadsTheHome() {
        logInParent("301");
        answer(firstParentsChild(), "1");
        QVERIFY(showSettledHome());
        const int infos = server().hits("GET", InfoPath);
        NotificationCenter::defaultCenter().post("SPWReceivedBroadcastNotification");
        QVERIFY(server().waitForHits("GET", MessagePath, 2));
        QVERIFY(server().waitForHits("GET", UserPath, 2));
        QVERIFY(server().waitForHits("GET", InfoPath, infos + 1));
    }
};

QTEST_MAIN(ParentHomeTest)
#include "tst_parenthome.moc"
