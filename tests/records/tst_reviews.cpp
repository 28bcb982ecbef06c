// The monthly rating form, the review history of teachers and parents, the director's two review
// lists and the reply, driven against the fixture server as their users drive them.

#include "models/SPWReview.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "records/SPWDirectorNoReplyReviewTableCell.h"
#include "records/SPWDirectorReviewListViewController.h"
#include "records/SPWDirectorReviewTableCell.h"
#include "records/SPWEvaluateListViewController.h"
#include "records/SPWPostReplyViewController.h"
#include "records/SPWRatingViewController.h"
#include "records/SPWReviewListViewController.h"
#include "records/SPWReviewTableCell.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWChooseMonthView.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWPickerPanel.h"
#include "widgets/SPWSortTitleView.h"
#include "widgets/SPWStarRatingView.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {
// The creation and reply moments below are built in this zone, and the expected row dates such as
// "2026.11.03 20:15" and "2026.11.04 08:05" are those same wall times. Building the moments in
// another zone would shift every one of those strings.
const QTimeZone Shanghai("Asia/Shanghai");

// Replaces the session's user with a fixed one that differs only by identity. Later checks expect
// the uid, school, class and child set here to come back unchanged: "12" as uid and targetUid, "9"
// as schoolId, "4" as classId and "301" as childId. The name set here is the one the history rows
// show.
void logIn(const QString& identity) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setName(QStringLiteral("李静"));
    user->setIdentity(identity);
    user->setSchoolID(QStringLiteral("9"));
    user->setClassID(QStringLiteral("4"));
    user->setNowChildID(QStringLiteral("301"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Builds one review as the server sends it, with ratings and the creation time as strings (seconds
// since epoch). The default, an undefined reply, leaves out both "reply" and "reply_time". Any
// other value adds both keys, even an empty string or a null QJsonValue(). For example,
// review("2", QJsonValue(), "7") carries "reply": null and relation "7".
QJsonObject review(const QString& id, const QJsonValue& reply = QJsonValue(QJsonValue::Undefined),
                   const QString& relation = QStringLiteral("1")) {
    QJsonObject object{
        {"eid", id},
        {"childName", "张子轩"},
        {"className", "大一班"},
        {"parentName", "张伟"},
        {"relation", relation},
        {"teacherRating", "4"},
        {"mealRating", "3.5"},
        {"schoolBusRating", "3.456"},
        {"suggestion", "老师很耐心，午饭可以再清淡一些。"},
        {"creat_at",
         QString::number(
             QDateTime(QDate(2026, 11, 3), QTime(20, 15), Shanghai).toSecsSinceEpoch())}};
    // Only an undefined value is tested here, so the tests can send a reply key that exists but
    // holds "" or null and check that such rows still count as unanswered.
    if (!reply.isUndefined()) {
        object.insert("reply", reply);
        object.insert("reply_time",
                      QString::number(
                          QDateTime(QDate(2026, 11, 4), QTime(8, 5), Shanghai).toSecsSinceEpoch()));
    }
    return object;
}

// Gives `count` unanswered reviews with consecutive ids, so reviews(3, 900) yields "900", "901"
// and "902". The paging tests use exactly 20 so that the first page comes back full.
QJsonArray reviews(int count, int firstId = 1) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(review(QString::number(firstId + i)));
    return list;
}

} // namespace

// Drives the review screens through a fresh fixture per test. `m_navigation` is a guarded pointer,
// so it turns null once the fixture tears its screens down in cleanup.
class ReviewsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }

    // Remembers the navigation controller the fixture pushed the screen onto, so the tests can ask
    // which screen is on top after a send or a tap.
    void show(ViewController* screen) { m_navigation = m_fixture->showPushed(screen); }

    // Returns the recorded requests for the path in the order they were made. The tests read
    // `.first()` for the opening request and `.last()` for the latest one.
    QList<RecordedRequest> requestsTo(const QString& path) { return server().requestsTo(path); }

    // A toast is over the window for two seconds; the user waits it out, the test takes it away.
    static void dismissToasts() { ProgressOverlay::hideNow(Application::shared()->window()); }

    // The star index is zero-based, so tapStars(view, 4) taps the centre of the fourth star, and
    // the test then expects the view's value to be 4.
    static bool tapStars(SPWStarRatingView* stars, int count) {
        return Finger::tap(stars, stars->starCentre(count - 1));
    }

private Q_SLOTS:
    // A new fixture and an empty toast record per test, so that every recentToasts() comparison
    // sees only the toasts of the running test.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        ProgressOverlay::clearRecentToasts();
    }
    void cleanup() { m_fixture.reset(); }

    // Each row pins a moment and expects last month's number and the calendar day, in Shanghai, of
    // the moment the list sends for it. The January row has to wrap back to December of the year
    // before. The last row uses the environment's pinned time, which these rows expect to read as
    // December, so its last month is 11.
    void lastMonth_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("momentDay");
        QTest::newRow("January offers December")
            << QDateTime(QDate(2027, 1, 14), QTime(9, 30), Shanghai) << 12 << QDate(2026, 12, 30);
        QTest::newRow("February") << QDateTime(QDate(2027, 2, 1), QTime(0, 10), Shanghai) << 1
                                  << QDate(2027, 1, 30);
        QTest::newRow("March after a short February")
            << QDateTime(QDate(2027, 3, 1), QTime(23, 0), Shanghai) << 2 << QDate(2027, 2, 27);
        QTest::newRow("December") << TestEnvironment::pinnedNow() << 11 << QDate(2026, 11, 29);
    }
    // The rating form's GetLastMonth takes no argument and reads the clock, which is why the clock
    // is pinned first. The list's version takes `now` explicitly, and both must give the same
    // month.
    void lastMonth() {
        QFETCH(QDateTime, now);
        QFETCH(int, month);
        QFETCH(QDate, momentDay);
        Clock::pin(now);
        QCOMPARE(SPWRatingViewController::GetLastMonth(), month);
        QCOMPARE(SPWEvaluateListViewController::GetLastMonth(now), month);
        const qint64 moment = SPWEvaluateListViewController::lastMonthMoment(now);
        // Only the date is compared, read back in Shanghai. The time of day of the moment is left
        // open.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(moment, Shanghai).date(), momentDay);
    }

    // The checks run in a fixed order and the first one that fails names the toast. A child status
    // of 2 or 3 refuses whatever the stars say. After that come the teacher, the meals, the bus
    // and finally the suggestion. A single star counts as rated, and a suggestion of spaces only
    // is accepted.
    void ratingChecks_data() {
        QTest::addColumn<qint64>("childStatus");
        QTest::addColumn<QList<int>>("ratings");
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("toast"); // empty: the review goes
        const QList<int> all{5, 4, 3};
        QTest::newRow("not in class, whatever the stars") << qint64(3) << all << "好"
                                                          << "孩子已经不属于本班,不能查阅/无法提交";
        QTest::newRow("removed from class") << qint64(2) << all << "好"
                                            << "孩子已经不属于本班,不能查阅/无法提交";
        QTest::newRow("nothing filled: the teacher first") << qint64(0) << QList<int>{0, 0, 0} << ""
                                                           << "请对老师进行评价";
        QTest::newRow("meals") << qint64(0) << QList<int>{1, 0, 0} << ""
                               << "请对食物进行评价";
        QTest::newRow("bus") << qint64(0) << QList<int>{1, 1, 0} << ""
                             << "请对班车进行评价";
        QTest::newRow("no suggestion") << qint64(0) << all << ""
                                       << "请输入评价内容";
        QTest::newRow("spaces are a suggestion") << qint64(0) << all << "   "
                                                 << "";
        QTest::newRow("complete") << qint64(1) << QList<int>{1, 1, 1} << "好"
                                  << "";
    }
    // value_or(QString()) turns "no refusal" (an empty optional) into the empty string that the
    // toast column uses for a review that goes out.
    void ratingChecks() {
        QFETCH(qint64, childStatus);
        QFETCH(QList<int>, ratings);
        QFETCH(QString, suggestion);
        QFETCH(QString, toast);
        QCOMPARE(SPWRatingViewController::check(childStatus, ratings[0], ratings[1], ratings[2],
                                                suggestion)
                     .value_or(QString()),
                 toast);
    }

    // The stars hold whole values only, so what shows is what goes; a refusal keeps the form
    // filled in for another try, an acceptance closes it.
    void ratingSendsTheReview() {
        // Identity "2" is the parent, the identity that fills in the monthly form.
        logIn(QStringLiteral("2"));
        // A pinned third of January makes the form offer December, hence "12月评分".
        Clock::pin(QDateTime(QDate(2027, 1, 3), QTime(9, 0), Shanghai));
        // Two queued replies: the first carries code 1017, which the form shows as the
        // out-of-dates toast, and the second carries 0 and is accepted.
        server().queueReplies("POST", "/api/School/sendEvaluation",
                              {FixtureServer::envelope(1017), FixtureServer::envelope(0)});
        auto* form = new SPWRatingViewController;
        show(form);
        QCOMPARE(form->monthLabel()->text(), QString("12月评分"));

        // Meals are rated but the teacher is not, so the check stops at the teacher and no request
        // goes out at all.
        form->foodRatingView()->setValue(3);
        QVERIFY(Finger::tap(form->commitButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请对老师进行评价"});
        QVERIFY(requestsTo("/api/School/sendEvaluation").isEmpty());
        dismissToasts();

        QVERIFY(tapStars(form->teacherRatingView(), 4));
        QVERIFY(tapStars(form->busRatingView(), 5));
        // Nine stars are more than the view holds, and the value stays at 5, the most it takes.
        form->busRatingView()->setValue(9);
        QCOMPARE(form->busRatingView()->value(), 5);
        QVERIFY(Finger::tap(form->ratingContentView()));
        // The text holds '+', '&' and '=' so that the sent form shows that these characters reach
        // the server unchanged once the value is percent-decoded.
        QVERIFY(Finger::type(QStringLiteral("午饭 +1 & 好=")));
        QVERIFY(Finger::tap(form->commitButton()));
        QVERIFY(server().waitForHits("POST", "/api/School/sendEvaluation", 1));
        QVERIFY(ScreenTestFixture::settled());
        QTRY_VERIFY(
            ProgressOverlay::recentToasts().contains("超出评价日期(每月1-5号才可提交评价)"));
        // A refusal leaves the form on top with its stars and text kept, and the second tap below
        // sends them again without refilling anything.
        QCOMPARE(m_navigation->topViewController(), form);
        QVERIFY(ScreenCheck::capture("rating"));
        QCOMPARE(form->teacherRatingView()->value(), 4);
        QCOMPARE(form->ratingContentView()->text(), QString("午饭 +1 & 好="));
        dismissToasts();

        QVERIFY(Finger::tap(form->commitButton()));
        QVERIFY(server().waitForHits("POST", "/api/School/sendEvaluation", 2));
        QTRY_VERIFY(m_navigation->topViewController() != form);
        const RecordedRequest sent = requestsTo("/api/School/sendEvaluation").last();
        QCOMPARE(sent.form.value("uid"), QString("12"));
        QCOMPARE(sent.form.value("childId"), QString("301"));
        QCOMPARE(sent.form.value("teacherRating"), QString("4"));
        // "3" was set with setValue(3) and is sent as a whole number, just as it shows.
        QCOMPARE(sent.form.value("mealRating"), QString("3"));
        QCOMPARE(sent.form.value("schoolBusRating"), QString("5"));
        QCOMPARE(QUrl::fromPercentEncoding(sent.form.value("suggestion").toUtf8()),
                 QString("午饭 +1 & 好="));
    }

    // While the keyboard shows, a tap above it closes it and touches no row beneath.
    void ratingKeyboardCover() {
        logIn(QStringLiteral("2"));
        auto* form = new SPWRatingViewController;
        show(form);
        QVERIFY(Finger::tap(form->ratingContentView()));
        QCOMPARE(Finger::keyboardFocus(), form->ratingContentView());
        // The keyboard is announced by hand. The cover then spans the view above a keyboard 216
        // high, as the geometry check below expects.
        Keyboard::postShown();
        QWidget* cover = form->clearView();
        QVERIFY(cover->isVisible());
        QCOMPARE(cover->geometry(),
                 QRect(0, 0, form->view()->width(), form->view()->height() - 216));
        // The tap on the cover hides it and takes focus from the text view. The three star values
        // still add up to 0, which shows that the tap never reached a star row.
        QVERIFY(Finger::tap(cover));
        QVERIFY(!cover->isVisible());
        QVERIFY(Finger::keyboardFocus() != form->ratingContentView());
        QCOMPARE(form->teacherRatingView()->value() + form->foodRatingView()->value() +
                     form->busRatingView()->value(),
                 0);
        // Announces the keyboard as hidden again, so that no later test starts with it showing.
        Keyboard::postHidden();
    }

    // Teachers get their class's reviews by classId and parents their own by targetUid. The
    // director, identity "0", gets no history handler, and the test then opens no screen.
    void historyRequest_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("path"); // empty: nothing is sent
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("teacher: the class") << "1"
                                            << "/api/school/GetEvaluationByClassId"
                                            << "classId"
                                            << "4";
        QTest::newRow("parent: own reviews") << "2"
                                             << "/api/School/GetEvaluationListByParentId"
                                             << "targetUid"
                                             << "12";
        QTest::newRow("director: nothing") << "0"
                                           << ""
                                           << ""
                                           << "";
    }
    void historyRequest() {
        QFETCH(QString, identity);
        QFETCH(QString, path);
        QFETCH(QString, key);
        QFETCH(QString, value);
        logIn(identity);
        // Asks for the handler of page 0. A null handler is the director's case.
        const std::shared_ptr<SPWBaseHandler> handler =
            SPWReviewListViewController::reviewListHandler(0);
        QCOMPARE(bool(handler), !path.isEmpty());
        if (path.isEmpty())
            return;
        // An empty list on the first page must show the empty view with its own text.
        server().setReply("GET", path, FixtureServer::envelope(0, QJsonArray()));
        auto* list = new SPWReviewListViewController;
        show(list);
        QVERIFY(server().waitForHits("GET", path, 1));
        const RecordedRequest sent = requestsTo(path).first();
        QCOMPARE(sent.query.value(key), value);
        // The history asks for pages from 0, 20 at a time, unlike the school list further down,
        // which starts at 1.
        QCOMPARE(sent.query.value("page"), QString("0"));
        QCOMPARE(sent.query.value("pageCount"), QString("20"));
        QVERIFY(ScreenTestFixture::settled());
        QTRY_VERIFY(list->emptyView() && list->emptyView()->isHidden() == false);
        QCOMPARE(list->emptyView()->label()->text(), QString("暂无评价记录"));
    }

    // Rows by reply, the viewer's own name on each, ratings with one decimal, pages from 0 on.
    void historyRowsAndPaging() {
        logIn(QStringLiteral("2"));
        // Twenty reviews fill the first page, ids 100 to 119. The first two are then replaced by
        // one with a reply and one whose reply is an empty string.
        QJsonArray first = reviews(20, 100);
        first[0] = review("1", "谢谢您的建议，我们会改进。");
        // A reply key holding "" still makes a row without a reply, as the cell check further down
        // expects.
        first[1] = review("2", "");
        server().queueReplies(
            "GET", "/api/School/GetEvaluationListByParentId",
            {FixtureServer::envelope(0, first), FixtureServer::envelope(0, QJsonArray())});
        auto* list = new SPWReviewListViewController;
        show(list);
        QVERIFY(server().waitForHits("GET", "/api/School/GetEvaluationListByParentId", 1));
        QVERIFY(ScreenTestFixture::settled());
        QTRY_COMPARE(list->tableView()->numberOfRows(0), 20);
        TableView* table = list->tableView();
        auto* replied = qobject_cast<SPWReviewTableCell*>(table->cellForRow(IndexPath{0, 0}));
        QVERIFY(replied);
        QCOMPARE(replied->reply()->text(), QString("谢谢您的建议，我们会改进。"));
        // The reply time comes from "reply_time", and the month and creation date come from
        // "creat_at", all read in Shanghai.
        QCOMPARE(replied->replyDate()->text(), QString("2026.11.04 08:05"));
        QCOMPARE(replied->month()->text(), QString("2026年11月"));
        QCOMPARE(replied->createDate()->text(), QString("2026.11.03 20:15"));
        // The name shown is the logged-in viewer's, not the "parentName" carried by the record.
        QCOMPARE(replied->name()->text(), QString("李静"));
        // Ratings show one decimal: "4" becomes 4.0 and "3.456" rounds to 3.5.
        QCOMPARE(QStringList({replied->teacherRating()->text(), replied->foodRating()->text(),
                              replied->busRating()->text()}),
                 (QStringList{"老师 4.0", "伙食 3.5", "校车 3.5"}));
        QVERIFY(ScreenCheck::capture("reviewhistory"));
        const QStringList unreadable =
            ScreenCheck::unreadableTexts(Application::shared()->window());
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join('\n')));
        // The unanswered row has to be the no-reply cell and must not also be the replied cell
        // class, which the two casts tell apart.
        auto* empty = table->cellForRow(IndexPath{0, 1});
        QVERIFY(qobject_cast<SPWReviewNoReplyCell*>(empty) &&
                !qobject_cast<SPWReviewTableCell*>(empty));

        // Reaching the last row of a full page asks for the next page, which here is page 1.
        table->scrollToRow(IndexPath{0, 19});
        QVERIFY(server().waitForHits("GET", "/api/School/GetEvaluationListByParentId", 2));
        QCOMPARE(requestsTo("/api/School/GetEvaluationListByParentId").last().query.value("page"),
                 QString("1"));
        QVERIFY(ScreenTestFixture::settled());
        // An empty second page ends the paging. The 20 rows already shown stay, so the empty view
        // stays hidden.
        QVERIFY(!list->paging().hasMorePages());
        QCOMPARE(table->numberOfRows(0), 20);
        QVERIFY(list->emptyView()->isHidden());
    }

    // Each appearance goes back to last month in order 2; a sort or a month asks for their first
    // page, and a page of the order or month left behind never lands in the list.
    void schoolListSortsAndMonths() {
        // Identity "0" is the director, who sees the school-wide list.
        logIn(QStringLiteral("0"));
        const QString path = QStringLiteral("/api/school/GetEvaluationBySchoolId");
        // The first request gets three reviews. The second reply is held, so the request made when
        // the screen appears again stays open until releaseAll().
        server().queueReplies("GET", path,
                              {FixtureReply{FixtureServer::envelope(0, reviews(3, 900))}});
        FixtureReply held = FixtureServer::envelope(0, reviews(2, 900));
        held.hold = true;
        server().queueReplies("GET", path, {held});
        auto* list = new SPWEvaluateListViewController;
        show(list);
        QVERIFY(server().waitForHits("GET", path, 1));
        RecordedRequest sent = requestsTo(path).first();
        QCOMPARE(sent.query.value("schoolId"), QString("9"));
        QCOMPARE(sent.query.value("sortBy"), QString("2"));
        // The school list counts pages from 1, asks for 20 at a time and sends last month's moment
        // as `date`.
        QCOMPARE(sent.query.value("page"), QString("1"));
        QCOMPARE(sent.query.value("pageCount"), QString("20"));
        QCOMPARE(sent.query.value("date"),
                 QString::number(SPWEvaluateListViewController::lastMonthMoment(Clock::now())));
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(list->titleBar()->buttons().first()->title(), QString("11月份"));
        QCOMPARE(list->tableView()->numberOfRows(0), 3);

        // Back on the list it asks again; its progress covers the bar until the page is in.
        m_navigation->pushViewController(new ViewController, false);
        m_navigation->popViewController(false);
        QVERIFY(server().waitForHits("GET", path, 2));
        QVERIFY(ScreenCheck::progressShowing());
        // Any reply after the held one gives the single review "700". The held one, released here,
        // brings its two rows.
        server().setReply("GET", path, FixtureServer::envelope(0, reviews(1, 700)));
        server().releaseAll();
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(list->tableView()->numberOfRows(0), 2);
        // "伙食排序" asks the first page of that order.
        QVERIFY(Finger::tap(list->titleBar()->buttons().at(1)));
        QVERIFY(server().waitForHits("GET", path, 3));
        const QString mealOrder = QString::number(list->titleBar()->sortBy());
        // A tap on the sort button may give either code for the meal order. The check only
        // requires the list and its title bar to agree, and the request to carry that code from
        // page 1.
        QVERIFY(mealOrder == "1" || mealOrder == "2");
        QCOMPARE(list->sortCode(), list->titleBar()->sortBy());
        QCOMPARE(requestsTo(path).last().query.value("sortBy"), mealOrder);
        QCOMPARE(requestsTo(path).last().query.value("page"), QString("1"));
        QTRY_COMPARE(list->tableView()->numberOfRows(0), 1);
        server().releaseAll();
        QVERIFY(ScreenTestFixture::settled());
        // Only the new order's review "700" is in the list's data; no rows of the earlier order
        // are mixed in.
        QCOMPARE(list->dataArr().size(), 1);
        QCOMPARE(list->dataArr().first()->reviewID(), OptionalString("700"));

        // A month from the picker on the window, with the kept order.
        QVERIFY(Finger::tap(list->titleBar()->buttons().first()));
        // Held through a guarded pointer so that the end of the test can see it destroyed.
        QPointer<SPWChooseMonthView> picker = list->chooseTimeView();
        QTRY_VERIFY(picker->isOpen());
        // The picker lives on the window, not in the list's view, which is why it is checked
        // separately when the screen goes.
        QCOMPARE(picker->parentWidget(), static_cast<QWidget*>(Application::shared()->window()));
        server().setReply("GET", path, FixtureServer::envelope(0, QJsonArray()));
        // This pick is expected to give January 2026, as the request's date and the "1月份" title
        // below show.
        QVERIFY(UiTestHooks::pickRow(1, 0));
        QVERIFY(Finger::tap(picker->confirmButton()));
        QVERIFY(server().waitForHits("GET", path, 4));
        // The month's request is the last one once the pick has gone out (under load another
        // page request of the old month may be recorded first).
        QTRY_COMPARE(requestsTo(path).last().query.value("date"),
                     QString::number(SPWPickerPanel::localMidnight(2026, 1, 1)));
        // A new month keeps the sort that was chosen before.
        QCOMPARE(requestsTo(path).last().query.value("sortBy"), mealOrder);
        QCOMPARE(list->titleBar()->buttons().first()->title(), QString("1月份"));
        QVERIFY(ScreenTestFixture::settled());
        QTRY_VERIFY(list->emptyView() && list->emptyView()->isHidden() == false);

        // The picker goes with the screen.
        m_navigation->popViewController(false);
        // Popping the list must also destroy the picker, which lives on the window.
        QTRY_VERIFY(!picker);
    }

    // "父亲" on the school-wide list; a row with a reply opens nothing, one without opens the
    // reply, and a sent reply brings the list back to last month's first page in order 2.
    void schoolListReplies() {
        // Director again. The reply posts need the uid "12" set by logIn.
        logIn(QStringLiteral("0"));
        const QString path = QStringLiteral("/api/school/GetEvaluationBySchoolId");
        // Review "1" has a reply. Review "2" has a null reply and relation "7", a code that the
        // row shows as empty text.
        server().setReply("GET", path,
                          FixtureServer::envelope(0, QJsonArray{review("1", "已改进"),
                                                                review("2", QJsonValue(), "7")}));
        // The first reply is refused with code 1001 and the second is accepted.
        server().queueReplies("POST", "/api/master/ReplyParentEvaluation",
                              {FixtureServer::envelope(1001), FixtureServer::envelope(0)});
        auto* list = new SPWEvaluateListViewController;
        show(list);
        QVERIFY(ScreenTestFixture::settled());
        // An order of its own first ("校车排序"); the sent reply below brings back order 2.
        QVERIFY(Finger::tap(list->titleBar()->buttons().at(2)));
        QVERIFY(server().waitForHits("GET", path, 2));
        // The bus order is code 4. The accepted reply below has to bring back order 2.
        QCOMPARE(requestsTo(path).last().query.value("sortBy"), QString("4"));
        QVERIFY(ScreenTestFixture::settled());
        QTRY_COMPARE(list->tableView()->numberOfRows(0), 2);
        auto* replied =
            qobject_cast<SPWDirectorReviewTableCell*>(list->tableView()->cellForRow({0, 0}));
        // Relation "1" shows as "父亲" on this list, while relation "7" gives empty text.
        QCOMPARE(replied->relationship()->text(), QString("父亲"));
        QCOMPARE(replied->reviewDate()->text(), QString("2026.11.03 20:15"));
        auto* open =
            qobject_cast<SPWDirectorNoReplyReviewTableCell*>(list->tableView()->cellForRow({0, 1}));
        QVERIFY(open);
        QCOMPARE(open->relationship()->text(), QString());
        QVERIFY(ScreenCheck::capture("evaluatelist"));
        // A drawn frame first, as on screen: the tags are laid out for the row's final width.
        ScreenCheck::render();
        const QStringList unreadable =
            ScreenCheck::unreadableTexts(Application::shared()->window());
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join('\n')));

        // Tapping a row that already has a reply pushes nothing.
        list->tableView()->tapRow({0, 0});
        QCOMPARE(m_navigation->topViewController(), list);
        QVERIFY(Finger::tap(open->replyBtn()));
        auto* reply = qobject_cast<SPWPostReplyViewController*>(m_navigation->topViewController());
        QVERIFY(reply);
        // The addressee line joins the review's child name and parent name.
        QCOMPARE(reply->toLabel()->text(), QString("To：张子轩的家长张伟"));
        QCOMPARE(reply->reviewContentLabel()->text(), QString("老师很耐心，午饭可以再清淡一些。"));
        // The suggestion's lines stand 5 points apart; the send row is 70 high.
        QCOMPARE(reply->reviewContentLabel()->lineSpacing(), 5.0);
        const QFont font = reply->reviewContentLabel()->font();
        const QString longText = QString("老师很耐心").repeated(12);
        // The suggestion's height is measured at width 300 with no spacing and again with spacing
        // 5. The line count is the plain height divided by one line's height. For example, three
        // lines must come out 10 higher with spacing, one gap of 5 per line after the first.
        const qreal plain = Label::textHeight(longText, font, 300, 0);
        const int lines = qRound(plain / Label::textHeight("老", font, 300, 0));
        QVERIFY(lines > 1);
        QCOMPARE(Label::textHeight(longText, font, 300, 5), plain + (lines - 1) * 5);
        QCOMPARE(reply->tableView()->rectForRow({0, 4}).height(), 70.0);

        // Sending an empty reply only toasts and posts nothing.
        QVERIFY(Finger::tap(reply->commitButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请输入回复内容"});
        QVERIFY(requestsTo("/api/master/ReplyParentEvaluation").isEmpty());
        dismissToasts();
        QVERIFY(Finger::tap(reply->replyTextView()));
        QVERIFY(Finger::type(QStringLiteral("感谢反馈")));
        QVERIFY(Finger::tap(reply->commitButton()));
        QVERIFY(server().waitForHits("POST", "/api/master/ReplyParentEvaluation", 1));
        QVERIFY(ScreenTestFixture::settled());
        // After the 1001 refusal the reply screen stays on top with its text kept, and some toast
        // appears.
        QCOMPARE(m_navigation->topViewController(), reply);
        QCOMPARE(reply->replyTextView()->text(), QString("感谢反馈"));
        QVERIFY(ScreenCheck::capture("postreply"));
        QTRY_VERIFY(!ProgressOverlay::recentToasts().isEmpty());
        dismissToasts();

        // Counts the list requests so far, so that the reload after the accepted reply can be
        // recognised as the next one.
        const int listed = requestsTo(path).size();
        QVERIFY(Finger::tap(reply->commitButton()));
        QVERIFY(server().waitForHits("POST", "/api/master/ReplyParentEvaluation", 2));
        QTRY_COMPARE(m_navigation->topViewController(), list);
        const RecordedRequest posted = requestsTo("/api/master/ReplyParentEvaluation").last();
        // The reply goes to the unanswered review "2", sent under the director's uid.
        QCOMPARE(posted.form.value("eid"), QString("2"));
        QCOMPARE(posted.form.value("uid"), QString("12"));
        QVERIFY(server().waitForHits("GET", path, listed + 1));
        // After the reply the list starts again from order 2, page 1, even though the bus order
        // was chosen before.
        QCOMPARE(requestsTo(path).last().query.value("sortBy"), QString("2"));
        QCOMPARE(requestsTo(path).last().query.value("page"), QString("1"));
    }

    // The class list: the relation as sent, two-digit months, pages from 0, only the reply button.
    // The child's name and the class's tag share their line on the card: each as wide as its
    // text while both fit, else the longer ends in "…", and neither runs off the card.
    void reviewRowKeepsNameAndClassOnTheCard_data() {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("className");
        // A name long enough that two of them, each with a short prefix, cannot both fit on one
        // 375-wide line.
        const QString longName = QStringLiteral("阳光森林实验幼儿园国际双语向日葵Sunflower20");
        QTest::newRow("both short") << "张子轩"
                                    << "大一班";
        QTest::newRow("long class") << "张子轩" << QStringLiteral("小一班") + longName;
        QTest::newRow("long name") << QStringLiteral("张子轩") + longName << "大一班";
        QTest::newRow("both long")
            << QStringLiteral("张子轩") + longName << QStringLiteral("小一班") + longName;
    }
    void reviewRowKeepsNameAndClassOnTheCard() {
        QFETCH(QString, child);
        QFETCH(QString, className);
        QJsonObject object = review("1", "谢谢");
        object.insert("childName", child);
        object.insert("className", className);
        // A lone cell of width 375, laid out without any screen, is enough to check the widths of
        // the two labels.
        SPWDirectorReviewTableCell cell;
        cell.resize(375, 300);
        const auto model = JsonModel::model<SPWReview>(object);
        QVERIFY(model);
        // Configured with a shown relation and a date format, as the list does for each row.
        cell.configure(*model, QStringLiteral("父亲"), QStringLiteral("yyyy.MM.dd"));
        // The card ends 12 short of the cell's right edge, and neither label may pass that edge.
        const qreal cardRight = 375 - 12;
        for (Label* label : {cell.childName(), cell.className()}) {
            const QString text = label->text();
            // Neither label may shrink to nothing or show only the ellipsis.
            QVERIFY2(label->width() > 0 && label->shownText() != QStringLiteral("…"),
                     qPrintable(text));
            QVERIFY(label->geometry().right() <= cardRight);
            // A half-point tolerance allows for rounding in the measurement. A label shows its
            // whole text exactly when that text fits its contents width.
            const bool fits = QFontMetricsF(label->font()).horizontalAdvance(text) <=
                              label->contentsRect().width() + 0.5;
            QCOMPARE(label->shownText() == text, fits);
        }
        // The name stays strictly left of the class tag, so the two never overlap.
        QVERIFY(cell.childName()->geometry().right() < cell.className()->geometry().left());
        if (child.size() < 10 && className.size() < 10) {
            QCOMPARE(cell.childName()->shownText(), child);
            QCOMPARE(cell.className()->shownText(), className);
        }
    }

    void classList() {
        // The class list is the director's as well. The class it asks for is the one set on the
        // screen, not the session's class "4".
        logIn(QStringLiteral("0"));
        const QString path = QStringLiteral("/api/school/GetEvaluationByClassId");
        QJsonArray first = reviews(20, 100);
        // A first row with no reply and relation "1". This list shows the relation as sent, "1",
        // where the school list shows "父亲".
        first[0] = review("1", QJsonValue(), "1");
        server().queueReplies(
            "GET", path,
            {FixtureServer::envelope(0, first), FixtureServer::envelope(0, reviews(1, 300))});
        auto* list = new SPWDirectorReviewListViewController;
        list->setClassID(QStringLiteral("6"));
        show(list);
        QVERIFY(server().waitForHits("GET", path, 1));
        QCOMPARE(requestsTo(path).first().query.value("classId"), QString("6"));
        // This list counts pages from 0. Twenty rows, then one more on page 1, make 21 rows.
        QCOMPARE(requestsTo(path).first().query.value("page"), QString("0"));
        QVERIFY(ScreenTestFixture::settled());
        QTRY_COMPARE(list->tableView()->numberOfRows(0), 20);
        auto* open =
            qobject_cast<SPWDirectorNoReplyReviewTableCell*>(list->tableView()->cellForRow({0, 0}));
        QVERIFY(open);
        QCOMPARE(open->relationship()->text(), QString("1"));
        QCOMPARE(open->reviewDate()->text(), QString("2026.11.03 20:15"));
        // An unanswered row opens nothing on a tap; only its reply button does.
        list->tableView()->tapRow({0, 0});
        QCOMPARE(m_navigation->topViewController(), list);
        list->tableView()->scrollToRow({0, 19});
        QVERIFY(server().waitForHits("GET", path, 2));
        QCOMPARE(requestsTo(path).last().query.value("page"), QString("1"));
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(list->tableView()->numberOfRows(0), 21);
        // Scrolls back up so that the first row's cell exists before its button is tapped.
        list->tableView()->scrollToRow({0, 0});
        auto* again =
            qobject_cast<SPWDirectorNoReplyReviewTableCell*>(list->tableView()->cellForRow({0, 0}));
        QVERIFY(again && Finger::tap(again->replyBtn()));
        auto* reply = qobject_cast<SPWPostReplyViewController*>(m_navigation->topViewController());
        QVERIFY(reply);

        // A reply sent from here shows in this list only when it is opened again: back on the
        // list the row still offers its reply button, and nothing is asked anew.
        server().setReply("POST", "/api/master/ReplyParentEvaluation", FixtureServer::envelope(0));
        QVERIFY(Finger::tap(reply->replyTextView()));
        QVERIFY(Finger::type(QStringLiteral("感谢反馈")));
        QVERIFY(Finger::tap(reply->commitButton()));
        QVERIFY(server().waitForHits("POST", "/api/master/ReplyParentEvaluation", 1));
        QTRY_COMPARE(m_navigation->topViewController(), list);
        QVERIFY(ScreenTestFixture::settled());
        // Still two requests: returning from the reply asks nothing new, shows no toast, and the
        // first row keeps its reply button.
        QCOMPARE(requestsTo(path).size(), 2);
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        QVERIFY(qobject_cast<SPWDirectorNoReplyReviewTableCell*>(
            list->tableView()->cellForRow({0, 0})));
    }
};

QTEST_MAIN(ReviewsTest)
#include "tst_reviews.moc"
