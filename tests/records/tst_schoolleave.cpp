/*
 * Exercises the director's daily leave list: the grouping, counting and header-text functions of
 * SPWTodayLeaveGroups on hand-made leaves, then the list screen against the fixture server. Leaves
 * are written compactly as "class/kind/child" strings, and `page` generates numbered leaves whose
 * class and kind follow from their index. Each test gets a new fixture with the director logged
 * in. The screen tests check the order of the requests to the records route: every page of the day
 * before the counters, page 1 again for each new sort, and midnight for a picked day. They also
 * check how held, failed and empty replies show.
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
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "records/SPWDirectorLeaveListViewController.h"
#include "records/SPWLeaveDetailViewController.h"
#include "records/SPWTodayLeaveGroups.h"
#include "records/SPWTodayLeaveListCell.h"
#include "records/SPWTodayLeaveListHeader.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWButton.h"
#include "widgets/SPWChooseDateView.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWSortTitleView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {
// Only requests to this route are counted by hits(). The detail requests go to the route below.
const QString Route = QStringLiteral("/api/School/GetLeaveRecordsBySchoolId");
const QString DetailRoute = QStringLiteral("/api/comment/getLeaveInfo");

// One leave written as "class/kind/child", kind "s" sick, "f" sick with fever, "p" personal;
// the child's name is its id with "小" in front.
QJsonObject leave(const QString& written, int n = 0) {
    // QStringList::value gives an empty string for a missing part, so a string without slashes
    // yields an empty kind and child.
    const QStringList parts = written.split(QLatin1Char('/'));
    const QString kind = parts.value(1);
    const QString child = parts.value(2);
    // The id is 700 plus `n`, so the first generated leave is "700", the id the detail screen is
    // expected to carry. "type" is "0" only for "p", and "isFever" is "0" only for "f". The times
    // are the same for every leave.
    return {{"id", QString::number(700 + n)},
            {"childId", child},
            {"childName", QStringLiteral("小") + child},
            {"className", parts.value(0)},
            {"headIcon", ""},
            {"type", kind == "p" ? "0" : "1"},
            {"isFever", kind == "f" ? "0" : "1"},
            {"isRead", "1"},
            {"createTime", "1765674000"},
            {"startTime", "1765641600"},
            {"endTime", "1765728000"}};
}

// All leaves built here share id 700. Only the child part tells children apart.
SPWTodayLeaveGroups::Leaves leaves(const QStringList& written) {
    SPWTodayLeaveGroups::Leaves list;
    for (const QString& one : written)
        list.append(JsonModel::model<SPWLeaveInfo>(leave(one)));
    return list;
}

// A page of `count` leaves, one child each, in classes of five ("大一班", "大二班", …).
FixtureReply page(int first, int count) {
    QJsonArray list;
    for (int n = first; n < first + count; ++n) {
        const QString room = QStringLiteral("班%1").arg(n / 5);
        const QString kind = n % 4 == 0 ? "f" : (n % 2 ? "p" : "s");
        list.append(leave(QStringLiteral("%1/%2/%3").arg(room, kind).arg(n), n));
    }
    return FixtureServer::envelope(0, list);
}

// Identity "0" makes the user the director, and the school "21" is expected back as `schoolId` in
// every list request.
void logInDirector() {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("1001"));
    user->setIdentity(QStringLiteral("0"));
    user->setSchoolID(QStringLiteral("21"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("1001"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

using Counts = QList<qint64>; // children, sick, personal, fever
// Turns the counts struct into a list that QCOMPARE can set against a data column.
Counts list(const SPWTodayLeaveGroups::Counts& c) {
    return {c.children, c.sick, c.personal, c.fever};
}
} // namespace

class SchoolLeaveTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }

    QList<RecordedRequest> hits() {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : server().requests())
            if (request.path == Route)
                found << request;
        return found;
    }

    // Builds its own navigation stack on a plain root screen and pushes the list without
    // animation. Popping the list later therefore returns to that root and destroys the list.
    SPWDirectorLeaveListViewController* open() {
        auto* screen = new SPWDirectorLeaveListViewController;
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        Application::shared()->makeKeyAndVisible();
        m_navigation->pushViewController(screen, false);
        return screen;
    }

private Q_SLOTS:
    // Every test here runs as the director.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        ProgressOverlay::clearRecentToasts();
        logInDirector();
    }
    void cleanup() {
        m_fixture.reset();
        ProgressOverlay::clearRecentToasts();
    }

    // Consecutive rows of one class (or kind) form a group; children count once each.
    void groupsAndCounts_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("sortCode");
        QTest::addColumn<QList<int>>("groupSizes");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<Counts>("counts");
        // Sort 2 groups by class, but only neighbouring rows merge, so A A B A gives groups of 2,
        // 1 and 1. Four different children make 4.
        QTest::newRow("A A B A by class")
            << QStringList{"A/s/1", "A/p/2", "B/f/3", "A/p/4"} << 2 << QList<int>{2, 1, 1}
            << QStringList{"A", "B", "A"} << Counts{4, 2, 2, 1};
        // Two leaves of one child count that child once but count both the sick and the personal
        // leave.
        QTest::newRow("sick and personal, one child")
            << QStringList{"A/s/1", "A/p/1"} << 1 << QList<int>{2} << QStringList{"A"}
            << Counts{1, 1, 1, 0};
        // Sort 3 groups by kind, and a leave with fever joins the sick group.
        QTest::newRow("by kind") << QStringList{"A/f/1", "B/s/2", "A/p/3"} << 3 << QList<int>{2, 1}
                                 << QStringList{"病假", "事假"} << Counts{3, 2, 1, 1};
        // Two children with the same name but different ids count as two.
        QTest::newRow("one name, two children")
            << QStringList{"A/s/7", "B/s/7x"} << 4 << QList<int>{2} << QStringList{"病假"}
            << Counts{2, 2, 0, 0};
        QTest::newRow("nothing") << QStringList{} << 2 << QList<int>{} << QStringList{}
                                 << Counts{0, 0, 0, 0};
    }
    void groupsAndCounts() {
        QFETCH(QStringList, rows);
        QFETCH(int, sortCode);
        QFETCH(QList<int>, groupSizes);
        QFETCH(QStringList, titles);
        QFETCH(Counts, counts);
        SPWTodayLeaveGroups::Leaves all = leaves(rows);
        // Only this row gets one name for every leave, to show that children are told apart by id
        // and not by name.
        if (QTest::currentDataTag() == QLatin1String("one name, two children")) {
            for (const auto& row : all)
                row->setChildName(QStringLiteral("王乐"));
        }
        const QList<SPWTodayLeaveGroups::Leaves> groups =
            SPWTodayLeaveGroups::groups(all, sortCode);
        QList<int> sizes;
        QStringList names;
        for (const auto& group : groups) {
            sizes << int(group.size());
            names << SPWTodayLeaveGroups::title(SPWTodayLeaveGroups::groupType(sortCode), group);
        }
        QCOMPARE(sizes, groupSizes);
        QCOMPARE(names, titles);
        QCOMPARE(list(SPWTodayLeaveGroups::counts(all)), counts);
    }

    // The header's line and which of its numbers are coloured (orange counts, red fever).
    void headerLine_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("orange");
        QTest::addColumn<QStringList>("red");
        // Orange: the first " n " of sick plus personal, and the first of sick; a sum that is not
        // in the line colours nothing.
        QTest::newRow("class, sum not in the line")
            << 1 << "大一班" << Counts{3, 2, 2, 1} << "全班请假 3 人，病假 2 人，发烧 1 人"
            << QStringList{"2"} << QStringList{"1"};
        QTest::newRow("class, sum equals the total")
            << 1 << "大一班" << Counts{3, 2, 1, 0} << "全班请假 3 人，病假 2 人，发烧 0 人"
            << QStringList{"3", "2"} << QStringList{"0"};
        QTest::newRow("class, sum found at the fever count: red")
            << 1 << "大一班" << Counts{3, 1, 1, 2} << "全班请假 3 人，病假 1 人，发烧 2 人"
            << QStringList{"1"} << QStringList{"2"};
        QTest::newRow("class, equal numbers: the first place only")
            << 1 << "大一班" << Counts{1, 1, 0, 1} << "全班请假 1 人，病假 1 人，发烧 1 人"
            << QStringList{"1"} << QStringList{"1"};
        QTest::newRow("sick") << 2 << "病假" << Counts{4, 4, 0, 12} << "病假 4 人，发烧 12 人"
                              << QStringList{"4"} << QStringList{"12"};
        QTest::newRow("personal") << 2 << "事假" << Counts{5, 0, 5, 0} << "事假 5 人"
                                  << QStringList{"5"} << QStringList{};
    }
    void headerLine() {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(Counts, counts);
        QFETCH(QString, text);
        QFETCH(QStringList, orange);
        QFETCH(QStringList, red);
        const SPWTodayLeaveGroups::Intro intro = SPWTodayLeaveGroups::intro(
            type, title, {counts.at(0), counts.at(1), counts.at(2), counts.at(3)});
        QCOMPARE(intro.text, text);
        // Turns each (start, length) range back into the text it covers, so the colouring can be
        // compared as substrings.
        const auto pieces = [&](const QList<QPair<int, int>>& ranges) {
            QStringList found;
            for (const auto& range : ranges)
                found << intro.text.mid(range.first, range.second);
            return found;
        };
        QCOMPARE(pieces(intro.highlighted), orange);
        QCOMPARE(pieces(intro.alarming), red);
    }

    // Every page of the day comes before the counters: 20, 20 and 5 leaves give 45 children.
    void theWholeDayIsCounted() {
        // Pages of 20, 20 and 5. The short last page ends the loading of the day.
        server().queueReplies("GET", Route, {page(0, 20), page(20, 20), page(40, 5)});
        SPWDirectorLeaveListViewController* screen = open();
        QTRY_COMPARE(screen->requestData().size(), 45);
        const QList<RecordedRequest> sent = hits();
        QCOMPARE(sent.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const RecordedRequest& request = sent.at(i);
            QCOMPARE(request.query.value("page"), QString::number(i + 1));
            QCOMPARE(request.query.value("pageCount"), QString("20"));
            QCOMPARE(request.query.value("sortBy"), QString("2"));
            QCOMPARE(request.query.value("schoolId"), QString("21"));
            // The list asks for the current moment, not midnight. Only a picked day is sent as
            // midnight.
            QCOMPARE(request.query.value("date"), QString::number(Clock::now().toSecsSinceEpoch()));
        }
        QCOMPARE(screen->totalNum()->propNum(), QString("45"));
        // Leaves 0, 4, 8 … are sick with fever, the other even ones sick, the odd ones personal.
        QCOMPARE(screen->sickLeaveNum()->propNum(), QString("23"));
        QCOMPARE(screen->feverNum()->propNum(), QString("12"));
        QCOMPARE(screen->feverNum()->propNumColor(), QColor(255, 25, 19));
        // 45 leaves in classes of five make nine class groups.
        QCOMPARE(screen->groups().size(), 9);
        // Closed until tapped: headers only.
        TableView* table = screen->tableView();
        QCOMPARE(table->numberOfSections(), 9);
        for (int section = 0; section < 9; ++section)
            QCOMPARE(table->numberOfRows(section), 0);
        QVERIFY(ScreenCheck::unreadableTexts(screen->view()).isEmpty());
    }

    // A tap on a header opens its group, a second one closes it; a row opens the detail.
    void headersOpenAndClose() {
        // Seven leaves: five in "班0" and two in "班1".
        server().setReply("GET", Route, page(0, 7));
        server().setReply("GET", DetailRoute, FixtureServer::envelope(0, leave("班0/f/0")));
        SPWDirectorLeaveListViewController* screen = open();
        TableView* table = screen->tableView();
        QTRY_COMPARE(table->numberOfSections(), 2);
        auto* header = qobject_cast<SPWTodayLeaveListHeader*>(table->headerView(1));
        QVERIFY(header);
        QCOMPARE(header->classNameLabel()->text(), QString("班1"));
        // Opening one group leaves the other closed.
        QVERIFY(Finger::tap(header));
        QCOMPARE(table->numberOfRows(1), 2);
        QCOMPARE(table->numberOfRows(0), 0);
        QVERIFY(Finger::tap(table->headerView(0)));
        QCOMPARE(table->numberOfRows(0), 5);
        auto* row = qobject_cast<SPWTodayLeaveListCell*>(table->cellForRow(IndexPath{0, 0}));
        QVERIFY(row);
        QCOMPARE(row->nameLabel()->text(), QString("小0"));
        // Leave 0 has fever, so its row shows the fever image.
        QVERIFY(row->feverImage()->isVisible());
        QVERIFY(Finger::tap(table->headerView(1)));
        QCOMPARE(table->numberOfRows(1), 0);
        QVERIFY(ScreenCheck::unreadableTexts(screen->view()).isEmpty());

        table->tapRow(IndexPath{0, 0});
        auto* detail =
            qobject_cast<SPWLeaveDetailViewController*>(m_navigation->topViewController());
        QVERIFY(detail);
        // The detail opens with the id of the leave that was tapped, "700".
        QCOMPARE(detail->leaveId(), OptionalString("700"));
        // Back from the detail: the day loads again and the open group stays open.
        m_navigation->popViewController(false);
        // The return from the detail loads the day again, and group 0, which was opened, keeps its
        // five rows.
        QTRY_COMPARE(hits().size(), 2);
        QTRY_COMPARE(table->numberOfRows(0), 5);
    }

    // While a day loads, its progress lies over the sort tabs; once the day is in, a new sort
    // starts over at page 1 and shows only its own day.
    void aNewSortStartsOverAtPageOne() {
        // A full first page that is held keeps the day loading and means that a second page will
        // be needed.
        FixtureReply slow = page(0, 20);
        slow.hold = true;
        server().queueReplies("GET", Route, {slow, page(0, 3), page(0, 3)});
        SPWDirectorLeaveListViewController* screen = open();
        QTRY_COMPARE(server().heldCount(), 1);
        QWidget* tab = screen->titleBar()->buttons().at(2); // sick or casual leave, up
        // A tap at the tab's place on the window lands on the progress that covers it, so no new
        // request goes out.
        QVERIFY(Finger::tapAt(tab->mapTo(Application::shared()->window(), tab->rect().center())));
        QCOMPARE(hits().size(), 1);
        server().releaseAll();
        // The held 20 and a second page of 3 make 23 once released.
        QTRY_COMPARE(screen->requestData().size(), 23);
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(hits().size(), 2);

        QVERIFY(Finger::tap(tab));
        QTRY_COMPARE(hits().size(), 3);
        // A tap on the tab itself, once the day is in, asks for sort 4 from page 1. Its three
        // leaves replace the earlier 23.
        QCOMPARE(hits().at(2).query.value("sortBy"), QString("4"));
        QCOMPARE(hits().at(2).query.value("page"), QString("1"));
        QTRY_COMPARE(screen->requestData().size(), 3);
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(hits().size(), 3);
        auto* header = qobject_cast<SPWTodayLeaveListHeader*>(screen->tableView()->headerView(0));
        QVERIFY(header);
        QCOMPARE(header->classNameLabel()->text(), QString());
    }

    // The date tab opens the panel and sorts nothing; a picked day titles the tab and asks that
    // day's midnight, and the counters wait for that day's reply (a failed one leaves none of
    // the day before). The panel goes with the screen.
    void aPickedDay() {
        // The first day loads two leaves, and the request for the picked day is answered with code
        // 1003.
        server().queueReplies("GET", Route, {page(0, 2), FixtureServer::envelope(1003)});
        SPWDirectorLeaveListViewController* screen = open();
        QTRY_COMPARE(hits().size(), 1);
        QTRY_COMPARE(screen->requestData().size(), 2);
        QCOMPARE(screen->totalNum()->propNum(), QString("2"));
        QPointer<SPWChooseDateView> panel = screen->chooseDateView();
        QVERIFY(panel && panel->parentWidget() == Application::shared()->window());
        QVERIFY(Finger::tap(screen->titleBar()->buttons().at(0)));
        QVERIFY(panel->isOpen());
        // The tab's tap repeats the sort code as well: no new sort.
        QCOMPARE(screen->sortCode(), qint64(2));
        QVERIFY(panel->pickerView()->pickRow(7, 2)); // the 8th
        QVERIFY(Finger::tap(panel->confirmButton()));
        QTRY_COMPARE(hits().size(), 2);
        const qint64 midnight =
            QDateTime(QDate(2026, 12, 8), QTime(0, 0), Clock::timeZone()).toSecsSinceEpoch();
        QCOMPARE(hits().at(1).query.value("date"), QString::number(midnight));
        QCOMPARE(screen->titleBar()->buttons().at(0)->title(), QString("8日请假"));
        QVERIFY(!panel->isOpen());
        QTRY_VERIFY(ProgressOverlay::recentToasts().contains("数据库操作失败"));
        // After the failed reply the counters read 0; the two leaves of the day before are not
        // kept.
        QCOMPARE(screen->totalNum()->propNum(), QString("0"));

        m_navigation->popViewController(false);
        // The panel lives on the window and must be destroyed with the screen.
        QTRY_VERIFY(!panel);
    }

    // A failed reload keeps the day shown; an empty day says so and shows zeros.
    void failuresAndEmptyDays() {
        // The first load gives four leaves, the reload after the push and pop fails with 1003, and
        // the sort that follows gets an empty day.
        server().queueReplies(
            "GET", Route,
            {page(0, 4), FixtureServer::envelope(1003), FixtureServer::envelope(0, QJsonArray())});
        SPWDirectorLeaveListViewController* screen = open();
        QTRY_COMPARE(screen->requestData().size(), 4);
        m_navigation->pushViewController(new ViewController, false);
        m_navigation->popViewController(false);
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"数据库操作失败"});
        // A failed reload keeps the day's single class group and its count of 4.
        QCOMPARE(screen->tableView()->numberOfSections(), 1);
        QCOMPARE(screen->totalNum()->propNum(), QString("4"));
        ProgressOverlay::hideNow(screen->view());                  // the toast has had its time
        QVERIFY(Finger::tap(screen->titleBar()->buttons().at(1))); // by class, up
        // An empty day shows the empty view and its text, a total of 0 and the sick count in grey.
        QTRY_VERIFY(screen->emptyView() && screen->emptyView()->isVisible());
        QCOMPARE(screen->emptyView()->label()->text(), QString("暂无请假记录"));
        QCOMPARE(screen->totalNum()->propNum(), QString("0"));
        QCOMPARE(screen->sickLeaveNum()->propNumColor(), QColor(153, 153, 153));
    }
};

QTEST_MAIN(SchoolLeaveTest)
#include "tst_schoolleave.moc"
