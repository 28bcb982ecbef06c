// The class timetable and the school-bus schedule, driven against the fixture server as their
// users drive them.

#include "account/SPWTeacherCenterViewController.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "school/SPWBusEndStopTableCell.h"
#include "school/SPWBusScheduleTableCell.h"
#include "school/SPWBusScheduleViewController.h"
#include "school/SPWBusScheduleViewModel.h"
#include "school/SPWBusSectionHeaderView.h"
#include "school/SPWBusStartStopTableCell.h"
#include "school/SPWClassScheduleCell.h"
#include "school/SPWClassScheduleTableView.h"
#include "school/SPWClassScheduleViewController.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWWeekView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {
// The tests both set replies and count hits on these exact strings, so each must match, case
// included, what its screen requests.
const QString SchedulePath = QStringLiteral("/api/School/getClassSchedule");
const QString BusPath = QStringLiteral("/api/school/GetSchoolBusSchedule");
// Pinned clock times are built in this zone, so the weekday the timetable opens on is judged in
// Shanghai time.
const QTimeZone Shanghai("Asia/Shanghai");

// Logs in as uid 12 with identity "2"; init runs this before each test, and the timetable test
// checks that uid 12 reaches the query.
void logIn() {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(QStringLiteral("2"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// week and type are QJsonValue, so a row can pass a string or a number; the description is derived
// from the name.
QJsonObject lesson(const QJsonValue& week, const QJsonValue& type, const QString& name) {
    return QJsonObject{
        {"week", week}, {"type", type}, {"name", name}, {"description", name + "课"}};
}

// A day entry; its own "week" (when given) is what the lessons do not go by.
QJsonObject day(const QJsonArray& am, const QJsonArray& pm,
                const QJsonValue& entryWeek = QJsonValue(QJsonValue::Undefined)) {
    // Lessons go under curriculum.am and curriculum.pm; the entry's own week key is written only
    // when a value is given, so Undefined leaves it out.
    QJsonObject entry{{"curriculum", QJsonObject{{"am", am}, {"pm", pm}}}};
    if (!entryWeek.isUndefined())
        entry.insert("week", entryWeek);
    return entry;
}

// Times pass through as plain strings, so a row can give a value that is not a clock time, as the
// second route does.
QJsonObject stop(const QString& name, const QString& morning, const QString& afternoon) {
    return QJsonObject{{"stopName", name}, {"morningTime", morning}, {"afternoonTime", afternoon}};
}

} // namespace

class SchedulesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // A QPointer reads null rather than dangling once the navigation controller it points to is
    // destroyed.
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }

    // The controller returned for the pushed screen is kept, so failedLoadFromTheCentre can read
    // the top screen after a tap.
    void show(ViewController* screen) { m_navigation = m_fixture->showPushed(screen); }

    QList<RecordedRequest> requestsTo(const QString& path) { return server().requestsTo(path); }

private Q_SLOTS:
    // A new fixture, cleared toast history and a fresh login before each test keep toasts, hits
    // and replies from carrying into the next.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        ProgressOverlay::clearRecentToasts();
        logIn();
    }
    // Resetting the fixture tears down its server and screens before the next test's init.
    void cleanup() { m_fixture.reset(); }

    // The day of a page is the "week" of its first lesson, morning first; the entry's own
    // "week" does not count.
    void curriculumLookup_data() {
        QTest::addColumn<QJsonArray>("schedule");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("firstLesson"); // empty: no lessons that day
        // Index i matches a lesson whose week is i + 1: entry 0 through its morning "1", though
        // its own week is "3"; entry 1 through its afternoon number 3; entry 3 through its morning
        // "5". Entry 2 has no lessons, and entry 3's afternoon "4" loses to its morning.
        const QJsonArray week{
            day({lesson("1", "1", "语言")}, {lesson("1", "2", "美术")}, "3"),
            day({}, {lesson(3, "2", "音乐")}),
            day({}, {}, "5"),
            day({lesson("5", "1", "体育")}, {lesson("4", "2", "科学")}),
        };
        QTest::newRow("Monday by its lessons, not its entry") << week << 0 << "语言";
        QTest::newRow("afternoon only, week as a number") << week << 2 << "音乐";
        QTest::newRow("Tuesday: no lesson says 2") << week << 1 << "";
        QTest::newRow("an entry without lessons is skipped") << week << 4 << "体育";
        QTest::newRow("a later lesson's week does not count") << week << 3 << "";
        QTest::newRow("Sunday missing") << week << 6 << "";
        QTest::newRow("no timetable") << QJsonArray() << 0 << "";
    }
    void curriculumLookup() {
        QFETCH(QJsonArray, schedule);
        QFETCH(int, index);
        QFETCH(QString, firstLesson);
        const std::optional<QJsonObject> found =
            SPWClassScheduleViewController::curriculumListWithIndex(schedule, index);
        // A day is expected exactly when the row names a first lesson; an empty name means
        // nullopt.
        QCOMPARE(found.has_value(), !firstLesson.isEmpty());
        if (!found)
            return;
        // Falls back to the afternoon when the morning is empty, in the same order the day was
        // matched by.
        QJsonArray lessons = found->value("am").toArray();
        if (lessons.isEmpty())
            lessons = found->value("pm").toArray();
        QCOMPARE(lessons.first().toObject().value("name").toString(), firstLesson);
    }

    // Pages and strip move together: the strip's day opens its page, a tapped day scrolls to
    // its page, a page swiped to selects its day. Rows: mornings, then afternoons, the first
    // afternoon after mornings taller with its line.
    void timetablePages() {
        // The pinned "now" makes the strip open on index 2, which the offsets below check.
        Clock::pin(QDateTime(QDate(2026, 12, 16), QTime(8, 0), Shanghai)); // a Wednesday
        const QJsonArray schedule{
            day({lesson("1", "1", "语言"), lesson("1", "2", "数学")},
                {lesson("1", "2", "美术"), lesson("1", "2", "音乐"), lesson("1", "2", "体育")}),
            day({}, {lesson("3", "2", "绘本阅读"), lesson("3", "2", "户外活动")}),
        };
        // The reply is held, so the screen can be checked while the request is still waiting, then
        // released.
        FixtureReply held = FixtureServer::envelope(0, schedule);
        held.hold = true;
        server().setReply("GET", SchedulePath, held);
        auto* screen = new SPWClassScheduleViewController;
        screen->setClassId(QStringLiteral("4"));
        show(screen);
        QVERIFY(server().waitForHits("GET", SchedulePath, 1));
        // While the timetable comes the page stays as it is, without an indicator.
        QVERIFY(!ProgressOverlay::isProgressVisible(Application::shared()->window()));
        server().releaseHeld();
        QVERIFY(ScreenTestFixture::settled());
        // Seven pages come from two entries: one page per day of the week, empty where no lesson
        // matches.
        QTRY_COMPARE(screen->dayPages().size(), 7);
        const RecordedRequest sent = requestsTo(SchedulePath).first();
        QCOMPARE(sent.query.value("uid"), QString("12"));
        QCOMPARE(sent.query.value("classId"), QString("4"));

        ScrollView* pages = screen->scrollView();
        const qreal width = ViewGeometry::width(pages);
        // Page i sits at i * width, so the opening day's offset and the total content width follow
        // from the page width.
        QCOMPARE(screen->weekView()->selectedIndex(), 2);
        QCOMPARE(pages->contentOffset().x(), 2 * width);
        QCOMPARE(pages->contentSize().width(), 7 * width);

        // Wednesday gets the second entry, whose lessons say week 3: no mornings and two
        // afternoons, so both rows read the afternoon label, are 40 tall, and keep the separator
        // hidden.
        SPWClassScheduleTableView* wednesday = screen->dayPages().at(2);
        QCOMPARE(wednesday->numberOfRows(0), 2);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(wednesday->rectForRow(IndexPath{0, row}).height(), 40.0);
            auto* cell = qobject_cast<SPWClassScheduleCell*>(wednesday->cellForRow({0, row}));
            QVERIFY(cell);
            QCOMPARE(cell->timeLabel()->text(), QString("下午"));
            QVERIFY(cell->topSeperatorLIne()->isHidden());
        }
        QVERIFY(ScreenCheck::unreadableTexts(screen->view()).isEmpty());
        QVERIFY(ScreenCheck::capture("timetable"));

        // The scroll is animated, so the offset is polled; the strip's selection must already
        // follow the tap.
        QVERIFY(Finger::tap(screen->weekView()->weekButtons().at(4)));
        QTRY_COMPARE(pages->contentOffset().x(), 4 * width);
        QCOMPARE(screen->weekView()->selectedIndex(), 4);

        QVERIFY(Finger::tap(screen->weekView()->weekButtons().at(0)));
        QTRY_COMPARE(pages->contentOffset().x(), 0.0);
        SPWClassScheduleTableView* monday = screen->dayPages().at(0);
        // Monday has two mornings, then three afternoons; row 2, the first afternoon after the
        // mornings, is 60 tall instead of 40, and only its top separator shows.
        QCOMPARE(monday->numberOfRows(0), 5);
        const QList<qreal> heights{40, 40, 60, 40, 40};
        const QStringList times{"上午", "下午", "下午", "下午", "下午"};
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(monday->rectForRow(IndexPath{0, row}).height(), heights.at(row));
            auto* cell = qobject_cast<SPWClassScheduleCell*>(monday->cellForRow({0, row}));
            QVERIFY(cell);
            QCOMPARE(cell->timeLabel()->text(), times.at(row));
            QCOMPARE(cell->topSeperatorLIne()->isHidden(), row != 2);
        }
        QCOMPARE(
            qobject_cast<SPWClassScheduleCell*>(monday->cellForRow({0, 2}))->classLabel()->text(),
            QString("美术"));

        // A sideways drag on a day's list moves the pages, not the list.
        QWidget* list = monday;
        // The press moves 240 px left with 4 px of vertical drift, enough to move one page: day 1
        // gets selected and Monday's list stays at vertical offset 0.
        QTest::mousePress(list, Qt::LeftButton, {}, QPoint(300, 60));
        QTest::mouseMove(list, QPoint(260, 62));
        QTest::mouseMove(list, QPoint(60, 64));
        QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(60, 64));
        QTRY_COMPARE(screen->weekView()->selectedIndex(), 1);
        QCOMPARE(pages->contentOffset().x(), width);
        QCOMPARE(monday->contentOffset().y(), 0.0);

        // On to the last page with the finger: the strip follows to Sunday by itself.
        for (int page = 2; page <= 6; ++page) {
            pages->drag(QPointF(-width * 0.6, 0));
            pages->drag(QPointF(-width * 0.4, 0));
            pages->endDrag();
            QTRY_COMPARE(screen->weekView()->selectedIndex(), page);
        }
        QCOMPARE(pages->contentOffset().x(), 6 * width);
        // A day without lessons is an empty page, with no note over it.
        QCOMPARE(screen->dayPages().at(6)->numberOfRows(0), 0);
        QVERIFY(!screen->dayPages().at(6)->findChild<SPWEmptyListView*>());
        // No tap, drag or swipe fetched the timetable again; the first request stays the only one.
        QCOMPARE(server().hits("GET", SchedulePath), 1);
    }

    // A refused timetable is told, and the pages stay empty: a failure is no week without
    // lessons. Without a class nothing is said.
    void timetableFailure_data() {
        QTest::addColumn<QString>("classId");
        QTest::addColumn<QStringList>("toasts");
        // classId "0" still sends a request, which the test waits for, but the refusal shows no
        // toast.
        QTest::newRow("no class: silent") << "0" << QStringList();
        QTest::newRow("a class the server refuses") << "4" << QStringList{"班级不存在"};
    }
    void timetableFailure() {
        QFETCH(QString, classId);
        QFETCH(QStringList, toasts);
        // Both rows get the same refusal code 1012, so the class id alone decides whether its
        // message is shown.
        server().setReply("GET", SchedulePath, FixtureServer::envelope(1012));
        auto* screen = new SPWClassScheduleViewController;
        screen->setClassId(classId);
        show(screen);
        QVERIFY(server().waitForHits("GET", SchedulePath, 1));
        QVERIFY(ScreenTestFixture::settled());
        // processEvents lets queued work, such as showing a toast, run before the toasts are read.
        QCoreApplication::processEvents();
        QCOMPARE(ProgressOverlay::recentToasts(), toasts);
        // A failure leaves no pages at all, where a success builds seven, empty or not.
        QVERIFY(screen->dayPages().isEmpty());
    }

    // Each route: the caption row, its stops on the way, and the last stop in the end cell.
    void busRoutes() {
        // The first route has three stops: a caption, two middle rows and an end row. The second
        // has one stop, which becomes its end cell.
        const QJsonArray routes{
            QJsonObject{{"routeName", "一号线（东线）"},
                        {"stops", QJsonArray{stop("阳光小区东门", "07:20", "17:20"),
                                             stop("锦绣家园", "07:30", "17:10"),
                                             stop("阳光幼儿园", "08:00", "16:40")}}},
            QJsonObject{{"routeName", "二号线"},
                        {"stops", QJsonArray{stop("翠湖花园", "7:15", "下午五点")}}},
        };
        server().setReply("GET", BusPath, FixtureServer::envelope(0, routes));
        auto* screen = new SPWBusScheduleViewController;
        screen->setSchoolID(QStringLiteral("9"));
        show(screen);
        QCOMPARE(screen->title(), QString("班车路线"));
        QVERIFY(server().waitForHits("GET", BusPath, 1));
        QVERIFY(ScreenTestFixture::settled());
        TableView* table = screen->tableView();
        QTRY_COMPARE(table->numberOfSections(), 2);
        QCOMPARE(requestsTo(BusPath).first().query.value("schoolId"), QString("9"));
        // Each section has one row per stop plus the caption: 3 + 1 = 4 and 1 + 1 = 2.
        QCOMPARE(table->numberOfRows(0), 4);
        QCOMPARE(table->numberOfRows(1), 2);
        QCOMPARE(table->rectForRow({0, 1}).height(), 34.0);
        QCOMPARE(table->rectForHeader(0).height(), 44.0);

        auto* header = qobject_cast<SPWBusSectionHeaderView*>(table->headerView(0));
        QVERIFY(header);
        QCOMPARE(header->lineName()->text(), QString("一号线（东线）"));
        auto* caption = qobject_cast<SPWBusStartStopTableCell*>(table->cellForRow({0, 0}));
        QVERIFY(caption);
        QCOMPARE(caption->stopName()->text(), QString("站点"));
        // Only the last stop of a route takes the end cell; rows 1 and 2 must be plain schedule
        // cells and not end cells.
        for (int row = 1; row <= 2; ++row) {
            auto* cell = qobject_cast<SPWBusScheduleTableCell*>(table->cellForRow({0, row}));
            QVERIFY(cell && !qobject_cast<SPWBusEndStopTableCell*>(cell));
        }
        auto* middle = qobject_cast<SPWBusScheduleTableCell*>(table->cellForRow({0, 2}));
        QCOMPARE(middle->stopName()->text(), QString("锦绣家园"));
        QCOMPARE(middle->morningTime()->text(), QString("07:30"));
        QCOMPARE(middle->afternoonTime()->text(), QString("17:10"));
        auto* end = qobject_cast<SPWBusEndStopTableCell*>(table->cellForRow({0, 3}));
        QVERIFY(end);
        QCOMPARE(end->endNameLabel()->text(), QString("阳光幼儿园"));
        // With a single stop, row 1 is both the first and the last stop, so it takes the end cell,
        // and its afternoon text comes through unchanged.
        auto* single = qobject_cast<SPWBusEndStopTableCell*>(table->cellForRow({1, 1}));
        QVERIFY(single);
        QCOMPARE(single->endNameLabel()->text(), QString("翠湖花园"));
        QCOMPARE(single->afternoonTime()->text(), QString("下午五点"));
        // The empty view may never have been built, so a missing view passes as well as a hidden
        // one.
        QVERIFY(!screen->emptyView() || screen->emptyView()->isHidden());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        QVERIFY(ScreenCheck::unreadableTexts(screen->view()).isEmpty());
        QVERIFY(ScreenCheck::capture("busSchedule"));

        // Out of range, the model answers nothing rather than reading past its routes.
        SPWBusScheduleViewModel* model = screen->viewModel();
        // Indexes past the two routes, or negative, give nullopt, an empty string or 0 instead of
        // reading out of range.
        QCOMPARE(model->routeNameForRouteIndex(2), std::nullopt);
        QCOMPARE(model->routeNameForRouteIndex(-1), std::nullopt);
        QCOMPARE(model->stopsForRouteIndex(2), std::nullopt);
        QCOMPARE(model->countOfStopsForRouteIndex(5), 0);
        QCOMPARE(model->stopNameForRouteIndex(1, 1), QString());
        QCOMPARE(model->morningTimeForRouteIndex(3, 0), QString());
    }

    // An empty list of routes says so; a failure is told and shows no empty state, since the
    // school may well have routes. Without a school nothing is said.
    void busEmptyAndFailures_data() {
        // OptionalString lets a row leave the school id unset, which is not the same as the string
        // "0".
        QTest::addColumn<OptionalString>("schoolId");
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<QString>("toast"); // empty: none
        QTest::addColumn<bool>("emptyView");
        // The rows: a success with no routes shows the empty view; "0" with an error code is
        // silent; a refused school toasts its message; no id at all toasts "schoolID wrong:".
        QTest::newRow("no routes") << OptionalString("9") << 0 << "" << true;
        QTest::newRow("no school: silent") << OptionalString("0") << 1010 << "" << false;
        QTest::newRow("a school the server refuses")
            << OptionalString("9") << 1010 << "学校不存在" << false;
        QTest::newRow("no school id at all") << OptionalString() << 0 << "schoolID wrong:" << false;
    }
    void busEmptyAndFailures() {
        QFETCH(OptionalString, schoolId);
        QFETCH(int, stateCode);
        QFETCH(QString, toast);
        QFETCH(bool, emptyView);
        server().setReply("GET", BusPath, FixtureServer::envelope(stateCode, QJsonArray()));
        auto* screen = new SPWBusScheduleViewController;
        screen->setSchoolID(schoolId);
        show(screen);
        // A request is awaited only when an id is set; with no id the toast must come without the
        // server being hit.
        if (schoolId)
            QVERIFY(server().waitForHits("GET", BusPath, 1));
        QVERIFY(ScreenTestFixture::settled());
        QCoreApplication::processEvents();
        QCOMPARE(ProgressOverlay::recentToasts(),
                 toast.isEmpty() ? QStringList() : QStringList{toast});
        // No sections in any row: an empty list and a failure both leave the table bare, and only
        // the empty view tells them apart.
        QCOMPARE(screen->tableView()->numberOfSections(), 0);
        // The empty view counts as shown only if it exists and is not hidden.
        QCOMPARE(screen->emptyView() && !screen->emptyView()->isHidden(), emptyView);
        if (emptyView) {
            QCOMPARE(screen->emptyView()->label()->text(), QString("暂无班车线路"));
            QVERIFY(ScreenCheck::capture("busSchedule-empty"));
        }
    }

    // Opened from the teacher's centre, a bus schedule or timetable that fails to load shows the
    // toast over an empty page, with no empty state; they load once per screen, so a pull asks
    // nothing.
    void failedLoadFromTheCentre_data() {
        // row is the centre table's index path for each entry: section 1, row 1 for the bus
        // schedule and row 2 for the timetable.
        QTest::addColumn<IndexPath>("row");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("toast");
        QTest::newRow("bus") << IndexPath{1, 1} << BusPath << 1003 << "数据库操作失败";
        QTest::newRow("timetable") << IndexPath{1, 2} << SchedulePath << 1012 << "班级不存在";
    }
    void failedLoadFromTheCentre() {
        QFETCH(IndexPath, row);
        QFETCH(QString, path);
        QFETCH(int, code);
        QFETCH(QString, toast);
        // The session's user becomes identity "1" with school 9, class 4 and audit status "1"
        // before the centre is built, so the screens it opens have ids to request with.
        auto user = SPWSession::sharedInstance()->loggedInUser();
        user->setIdentity(QStringLiteral("1"));
        user->setSchoolID(QStringLiteral("9"));
        user->setClassID(QStringLiteral("4"));
        user->setAuditStatus(QStringLiteral("1"));
        SPWSession::sharedInstance()->updateUserInfo(user);
        server().setReply("GET", path, FixtureServer::envelope(code));
        auto* center = new SPWTeacherCenterViewController;
        show(center);
        // The window is made visible before the rows are awaited and tapped, and the toast and
        // text checks below look in this window.
        Application::shared()->makeKeyAndVisible();
        QTRY_VERIFY(center->tableView()->cellForRow(row));
        QVERIFY(Finger::tap(center->tableView()->cellForRow(row)));
        QVERIFY(server().waitForHits("GET", path, 1));
        QVERIFY(ScreenTestFixture::settled());
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QWidget* page = nullptr;
        // Whichever screen the tap pushed decides what counts as its page: the bus table or the
        // timetable's scroll view.
        if (auto* bus =
                qobject_cast<SPWBusScheduleViewController*>(m_navigation->topViewController())) {
            QCOMPARE(bus->tableView()->numberOfSections(), 0);
            QVERIFY(!bus->emptyView() || bus->emptyView()->isHidden());
            page = bus->tableView();
        } else {
            auto* timetable =
                qobject_cast<SPWClassScheduleViewController*>(m_navigation->topViewController());
            QVERIFY(timetable);
            QVERIFY(timetable->dayPages().isEmpty());
            page = timetable->scrollView();
        }
        QVERIFY(ScreenCheck::unreadableTexts(Application::shared()->window()).isEmpty());
        // The toast covers the page until it fades.
        QTRY_VERIFY(Application::shared()->window()->findChildren<ProgressOverlay*>().isEmpty());
        // A pull down from y 60 by 200 px; the hit count staying at 1 shows a failed screen does
        // not load again when pulled.
        QVERIFY(Finger::drag(page, QPoint(150, 60), QPoint(0, 200)));
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(server().hits("GET", path), 1);
    }
};

QTEST_MAIN(SchedulesTest)
#include "tst_schedules.moc"
