// The class entry of a life-record kind and the two overviews of a day, driven against the
// fixture server as a teacher and a parent use them.

#include "app/SPWStoryboards.h"
#include "models/SPWCookBook.h"
#include "models/SPWLiveRecord.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "records/SPWAddLiveRecordViewController.h"
#include "records/SPWInputLiveRecordBaseCell.h"
#include "records/SPWLifeRecordCell.h"
#include "records/SPWLiveRecordEntryList.h"
#include "records/SPWLiveRecordListCell.h"
#include "records/SPWLiveRecordListViewController.h"
#include "records/SPWLiveRecordSectionView.h"
#include "records/SPWTeacherLiveRecordViewController.h"
#include "records/SPWWaterRecordCell.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWWeekView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>
#include <memory>

namespace {
using Records = QList<std::shared_ptr<SPWLiveRecord>>;

// 2026-12-14, the pinned Monday, and the days around it, at the pinned 09:30.
QDateTime day(int offset) {
    // Offsets are whole days from the pinned time, so the time of day never changes: day(0) is the
    // pinned moment, day(-7) is the same time a week earlier, and day(1) is the next day.
    return TestEnvironment::pinnedNow().addDays(offset);
}
QString seconds(const QDateTime& date) {
    // Requests carry the day as whole seconds since the epoch in text, so tests compare the "time"
    // query value with this string rather than with a date.
    return QString::number(date.toSecsSinceEpoch());
}

// Stores a logged-in user in the shared session, with identity "1" for the teacher-side tests and
// "2" for the parent ones. The uid "12", class "4" and current child "301" set here are the values
// the request checks later expect in queries and forms.
void logIn(const QString& identity) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(identity);
    user->setSchoolID(QStringLiteral("9"));
    user->setClassID(QStringLiteral("4"));
    user->setNowChildID(QStringLiteral("301"));
    user->setAuditStatus(QStringLiteral("1"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Three children; the second id comes as a number, as some replies send it.
QJsonArray threeChildren() {
    // Row order follows this array, so index 0 is child 301, index 1 is child 302 and index 2 is
    // child 303. The numeric 302 is expected to come back as a JSON number in collected and posted
    // values, while 301 and 303 stay text.
    return QJsonArray{
        QJsonObject{{"childId", "301"}, {"childName", "张子轩"}, {"headIcon", ""}},
        QJsonObject{{"childId", 302}, {"childName", "李沐阳"}, {"headIcon", ""}},
        QJsonObject{{"childId", "303"}, {"childName", "王梓涵"}, {"headIcon", ""}},
    };
}

// Ids run from 400 to 400+count-1 and names end with the index. Row n therefore belongs to child
// 400+n, which the scrolling test relies on to match each row to its own name.
QJsonArray manyChildren(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"childId", QString::number(400 + i)},
                                {"childName", QStringLiteral("孩子%1").arg(i)}});
    return list;
}

// Builds a record in the server's reply shape. The id joins the child and the kind, so it is
// unique for each child and kind. key is "count" for water and "condition" for the other kinds.
QJsonObject record(const QString& childId, const QString& type, const QString& key,
                   const QString& value) {
    return QJsonObject{
        {"id", "r" + childId + type}, {"childId", childId}, {"type", type}, {key, value}};
}

// Builds a model record directly, without a server, for feeding the entry list. A null condition
// or count stands for a record that arrived without its value.
std::shared_ptr<SPWLiveRecord> model(const QString& childId, const QString& type,
                                     const OptionalString& condition,
                                     const OptionalString& count = std::nullopt) {
    auto r = SPWLiveRecord::liveRecordWithType(type);
    r->setChildID(childId);
    r->setCondition(condition);
    r->setCount(count);
    return r;
}

// Parses both sides before comparing, so key order and whitespace do not matter. This matters
// because the posted "children" is written indented. Text that is neither an array nor valid JSON
// becomes an empty object.
QJsonValue parsed(const QString& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Keeps the buttons' order, so comparing with an expected list also checks the order in which the
// options are laid out.
QStringList names(const QList<Button*>& buttons) {
    QStringList list;
    for (Button* button : buttons)
        list.append(button->objectName());
    return list;
}

// The one option of a row shown as chosen, read from the buttons as a person sees them.
QString chosenName(SPWInputLiveRecordBaseCell* cell) {
    // Every disabled option is collected, so an empty result means nothing is chosen. Two chosen
    // options would give "a,b" and fail any single-name comparison.
    QStringList chosen;
    for (Button* option : cell->options()) {
        if (!option->isEnabled())
            chosen.append(option->objectName());
    }
    return chosen.join(',');
}
} // namespace

// Drives the real screens against the fixture server. init builds a fresh fixture for each test
// function, and cleanup tears it down, so replies, responders and recorded requests never carry
// over from one test to the next.
class LiveRecordsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // A QPointer, so it reads as null rather than dangling once the navigation controller is
    // deleted along with the window.
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }

    void answerChildren(const QJsonArray& children) {
        // A fixed reply with state code 0 carrying the children list. It is answered on every call
        // until it is replaced.
        server().setReply("GET", "/api/class/getChildrenList",
                          FixtureServer::envelope(0, children));
    }
    void answerRecords(const QJsonArray& records) {
        // Answers the per-class record request for any type and day with the same list, so the
        // list should hold only records of the kind being shown.
        server().setReply("GET", "/api/message/getLiveRecordsOfSchool",
                          FixtureServer::envelope(0, records));
    }

    // The screen pushed over a home, as the overview's segue does.
    void show(ViewController* screen) {
        // The plain root ViewController sits under the screen, so the screen is the second
        // controller. A pop to the root leaves a stack of size 1, which postFailures checks.
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        m_navigation->pushViewController(screen, false);
    }

    SPWAddLiveRecordViewController* showEntry(int kind, const QDateTime& date) {
        // Does not wait for anything, so the children and records requests may still be in flight
        // when this returns.
        auto* entry = new SPWAddLiveRecordViewController;
        entry->setLiveRecord(SPWLiveRecord::liveRecordWithType(QString::number(kind)));
        entry->setDate(date);
        show(entry);
        return entry;
    }

    // Opens the entry and waits until both loading requests are answered.
    SPWAddLiveRecordViewController* loadedEntry(int kind, const QDateTime& date) {
        SPWAddLiveRecordViewController* entry = showEntry(kind, date);
        // The records request is only sent after the children reply has been handled
        // (classListFailureLeavesTheTableEmpty sees no records request when that reply fails). One
        // hit on it, followed by a drained handler queue, therefore means both replies are
        // applied. Returns nullptr on timeout, which the callers check with QVERIFY.
        if (!server().waitForHits("GET", "/api/message/getLiveRecordsOfSchool", 1) || !settled())
            return nullptr;
        return entry;
    }

    static SPWInputLiveRecordBaseCell* row(SPWAddLiveRecordViewController* entry, int index) {
        // qobject_cast yields null when the table returns no cell of this type for the row.
        return qobject_cast<SPWInputLiveRecordBaseCell*>(
            entry->tableView()->cellForRow(IndexPath{0, index}));
    }

    bool tapFinish(ViewController* screen) {
        // A past day has no right bar button, and this returns false instead of tapping nothing.
        BarButtonItem* finish = screen->navigationItem()->rightBarButtonItem();
        if (!finish)
            return false;
        return Finger::tap(m_navigation->navigationBar()->widgetForItem(finish));
    }

    // The first request to the path ("/api/…").
    RecordedRequest firstTo(const QString& path) {
        // Scans in the order the server recorded requests. A default RecordedRequest, with empty
        // query and form, comes back when none matched.
        for (const RecordedRequest& request : server().requests()) {
            if (request.path == path)
                return request;
        }
        return RecordedRequest();
    }
    RecordedRequest lastTo(const QString& path) {
        RecordedRequest found;
        // Keeps overwriting, so the last matching request wins.
        for (const RecordedRequest& request : server().requests()) {
            if (request.path == path)
                found = request;
        }
        return found;
    }

    // Waits until every request has been answered and handled.
    static bool settled() {
        // qWaitFor polls with its default timeout and returns false if the handler queue still has
        // running or waiting operations by then.
        return QTest::qWaitFor([] {
            OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
            return queue.executingCount() == 0 && queue.waitingCount() == 0;
        });
    }

    RecordedRequest lastPost() {
        // Returns the earliest recorded POST. With none, the default request's method is an empty
        // QByteArray, which finishWithoutValuesSendsNothing compares against.
        for (const RecordedRequest& request : server().requests()) {
            if (request.method == "POST")
                return request;
        }
        return RecordedRequest();
    }

    template <class T>
    T* showOverview() {
        // The overview builds its own content; pushing it is what starts its requests.
        auto* overview = new T;
        show(overview);
        return overview;
    }

    static SPWLiveRecordListCell* listRow(SPWLiveRecordPageViewController* screen, int index) {
        // Row cells of both overviews share this cast; any other cell type, or no cell, gives
        // null.
        return qobject_cast<SPWLiveRecordListCell*>(
            screen->tableView()->cellForRow(IndexPath{0, index}));
    }

    // What a list row says on its right: the value or count, or "done" for the finish mark.
    static QString rightSide(SPWLiveRecordListCell* cell) {
        // A null row gives a marker text so comparisons fail readably. The finish image wins over
        // the count label, so a row with both reads "done". A hidden count label reads as an empty
        // string.
        if (!cell)
            return QStringLiteral("(no row)");
        if (!cell->finishImage()->isHidden())
            return QStringLiteral("done");
        return cell->countLabel()->isHidden() ? QString() : cell->countLabel()->text();
    }

    // Answers each statistics request with the figures the test keeps for its day.
    void answerStatistics(const QHash<QString, QJsonArray>& byTime) {
        // Looks up the request's "time" query in the map. A day that is not in the map gets an
        // empty array, which shows up as no figures. Other paths return nullopt and are left to
        // the server's other replies.
        server().setResponder([byTime](const RecordedRequest& r) -> std::optional<FixtureReply> {
            if (r.path != QLatin1String("/api/message/getLiveRecordsStatisticsOfSchool"))
                return std::nullopt;
            return FixtureServer::envelope(0, byTime.value(r.query.value("time")));
        });
    }

private Q_SLOTS:
    void init() {
        // A new fixture each time, with the cookbook shared instance reset as well, so recipes are
        // fetched again from the reply set just below. The recipe checks read the "lunch" and
        // "breakFast" texts of that reply.
        m_fixture = ScreenTestFixture::withDelegate();
        SPWCookBook::resetSharedInstance();
        server().setReply("GET", "/api/school/GetCookbook",
                          FixtureServer::envelope(0, QJsonObject{{"breakFast", "小米粥、鸡蛋"},
                                                                 {"morningMeal", "苹果"},
                                                                 {"lunch", "番茄炒蛋、米饭"},
                                                                 {"afterMeal", "酸奶"},
                                                                 {"tea", "青菜面"}}));
    }
    void cleanup() {
        // The fixture goes first, and the cookbook is then cleared so the next test starts without
        // recipes.
        m_fixture.reset();
        SPWCookBook::resetSharedInstance();
    }

    // The entry list on its own.

    void entryListReadsOnlyItsOwnChild() {
        // The entry list for kind 4, breakfast. With false the list behaves like the past day the
        // next comment describes: rows exist, but values can be neither held nor set.
        SPWLiveRecordEntryList meal(4);
        meal.setChildren(threeChildren(), false);
        // A past day before its records: rows for the class, none with a value, none settable.
        QCOMPARE(meal.rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(meal.valueAt(row), std::nullopt);
        // Ignored while the list is not settable, so row 0 stays without a value and nothing is
        // collected.
        meal.setValue(0, 2);
        QCOMPARE(meal.valueAt(0), std::nullopt);
        QCOMPARE(meal.collected(), QJsonArray());

        // The first record of a child counts; a record without its value is no value; an id sent
        // as a number matches its text.
        meal.applyRecords({model("303", "4", "3"), model("303", "4", "1"), model("302", "4", "2"),
                           model("301", "4", std::nullopt)});
        QCOMPARE(meal.valueAt(0), std::nullopt);
        QCOMPARE(meal.valueAt(1), std::optional<qint64>(2));
        QCOMPARE(meal.valueAt(2), std::optional<qint64>(3));
        QCOMPARE(meal.collected(),
                 (QJsonArray{QJsonObject{{"childId", 302}, {"condition", "2"}},
                             QJsonObject{{"childId", "303"}, {"condition", "3"}}}));

        SPWLiveRecordEntryList water(1);
        // With true, values() lists every child with only its id before anything is set, keeping
        // 302 as a number.
        water.setChildren(threeChildren(), true);
        QCOMPARE(water.values(),
                 (QJsonArray{QJsonObject{{"childId", "301"}}, QJsonObject{{"childId", 302}},
                             QJsonObject{{"childId", "303"}}}));
        // A value set here outlives records that arrive after it; the others are loaded.
        water.setValue(0, 0);
        water.applyRecords(
            {model("301", "1", std::nullopt, "4"), model("303", "1", std::nullopt, "2")});
        QCOMPARE(water.collected(), (QJsonArray{QJsonObject{{"childId", "301"}, {"count", 0}},
                                                QJsonObject{{"childId", "303"}, {"count", "2"}}}));
    }

    // The entry screen.

    void eachKindPostsItsPathAndValues_data() {
        // One row per kind. The taps on the first child run in order, and the last tap decides its
        // value, so later taps overwrite earlier ones.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("header"); // the kind's header, "" for none
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("firstTaps");
        QTest::addColumn<QString>("lastTap");
        QTest::addColumn<QString>("sent");
        // Every meal kind from 4 to 8 posts to this one path, told apart by "mealType".
        const QString meal = "message/addMealRecord";
        const QStringList meals = {"littleButton", "oneButton", "twoButton", "muchButton"};
        // Water has no header and no options. Two adds give 301 a count of 2, and minus on an
        // untouched row gives 303 a count of 0.
        QTest::newRow("1 water") << 1 << "喝水"
                                 << "message/addWaterRecord"
                                 << "" << QStringList() << QStringList{"addButton", "addButton"}
                                 << "minusButton"
                                 << R"([{"childId":"301","count":2},{"childId":"303","count":0}])";
        // Traced for toilet: diarrhoea and then normal leave 301 at 0 (normal), and the no-toilet
        // button gives 303 the value 2.
        QTest::newRow("2 toilet")
            << 2 << "大便"
            << "message/addShitRecord"
            << "SPWShitSectionView"
            << QStringList{"noShitButton", "normalButton", "diarrhoeaButton"}
            << QStringList{"diarrhoeaButton", "normalButton"} << "noShitButton"
            << R"([{"childId":"301","condition":0},{"childId":"303","condition":2}])";
        QTest::newRow("3 nap")
            << 3 << "午睡"
            << "message/addSleepRecord"
            << "SPWSnapSectionView" << QStringList{"snapButton", "nosnapButton"}
            << QStringList{"snapButton"} << "nosnapButton"
            << R"([{"childId":"301","condition":1},{"childId":"303","condition":0}])";
        // Traced for meals: the buttons post little=1, one=2, two=3, much=4. Here much and then
        // little leave 301 at 1, and one gives 303 the value 2.
        QTest::newRow("4 breakfast")
            << 4 << "早餐" << meal << "SPWCanSectionView" << meals
            << QStringList{"muchButton", "littleButton"} << "oneButton"
            << R"([{"childId":"301","condition":1},{"childId":"303","condition":2}])";
        // Both snacks post eat=1 and noEat=0, so 301 gets 1 and 303 gets 0 here.
        QTest::newRow("5 morning snack")
            << 5 << "加餐" << meal << "SPWJiaCanSectionView"
            << QStringList{"eatButton", "noEatButton"} << QStringList{"eatButton"} << "noEatButton"
            << R"([{"childId":"301","condition":1},{"childId":"303","condition":0}])";
        QTest::newRow("6 lunch")
            << 6 << "午餐" << meal << "SPWCanSectionView" << meals << QStringList{"twoButton"}
            << "muchButton"
            << R"([{"childId":"301","condition":3},{"childId":"303","condition":4}])";
        QTest::newRow("7 afternoon snack")
            << 7 << "加餐" << meal << "SPWJiaCanSectionView"
            << QStringList{"eatButton", "noEatButton"} << QStringList{"noEatButton"} << "eatButton"
            << R"([{"childId":"301","condition":0},{"childId":"303","condition":1}])";
        QTest::newRow("8 dinner")
            << 8 << "晚餐" << meal << "SPWCanSectionView" << meals << QStringList{"oneButton"}
            << "twoButton"
            << R"([{"childId":"301","condition":2},{"childId":"303","condition":3}])";
    }

    // Taps on the first and the third child (the second gets nothing), then finish: the kind's
    // path, "mealType" for meals only, and only the children with a value in "children".
    void eachKindPostsItsPathAndValues() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, path);
        QFETCH(QString, header);
        QFETCH(QStringList, options);
        QFETCH(QStringList, firstTaps);
        QFETCH(QString, lastTap);
        QFETCH(QString, sent);
        // Today, as a teacher, so the entry is editable and shows a finish button.
        logIn("1");
        answerChildren(threeChildren());
        answerRecords({});
        // A success reply for the post, so finishing pops the entry.
        server().setReply("POST", "/api/" + path, FixtureServer::envelope(0));
        SPWAddLiveRecordViewController* entry = loadedEntry(kind, day(0));
        QVERIFY(entry);
        QCOMPARE(entry->title(), title);
        QVERIFY(entry->editable());
        // The children request carries the session's uid and classId. The records request adds the
        // kind as "type" and the day as seconds.
        const RecordedRequest children = firstTo("/api/class/getChildrenList");
        QCOMPARE(children.query.value("uid"), QString("12"));
        QCOMPARE(children.query.value("classId"), QString("4"));
        const RecordedRequest values = firstTo("/api/message/getLiveRecordsOfSchool");
        QCOMPARE(values.query.value("classId"), QString("4"));
        QCOMPARE(values.query.value("type"), QString::number(kind));
        QCOMPARE(values.query.value("time"), seconds(day(0)));

        QCOMPARE(entry->tableView()->numberOfRows(0), 3);
        // A kind without a header, such as water, gives no section view, so the comparison falls
        // back to the empty name that the data uses for "none".
        auto* shownHeader =
            qobject_cast<SPWLiveRecordSectionView*>(entry->tableView()->headerView(0));
        QCOMPARE(shownHeader ? shownHeader->nibName() : QString(), header);
        SPWInputLiveRecordBaseCell* first = row(entry, 0);
        SPWInputLiveRecordBaseCell* third = row(entry, 2);
        QCOMPARE(names(first->options()), options);
        QCOMPARE(first->nameLabel()->text(), QString("张子轩"));
        for (const QString& name : firstTaps)
            QVERIFY(Finger::tap(first->findChild<Button*>(name)));
        QVERIFY(Finger::tap(third->findChild<Button*>(lastTap)));
        // Water rows have no option buttons. The chosen-state checks apply only to the other
        // kinds, and water counts are checked through the posted values.
        if (!options.isEmpty()) {
            // The chosen option is the one disabled button of its row; the untouched row has none.
            QCOMPARE(chosenName(first), firstTaps.last());
            QCOMPARE(chosenName(third), lastTap);
            QCOMPARE(chosenName(row(entry, 1)), QString());
        }

        QVERIFY(tapFinish(entry));
        QVERIFY(server().waitForHits("POST", "/api/" + path, 1));
        const RecordedRequest post = lastPost();
        QCOMPARE(post.form.value("uid"), QString("12"));
        // mealType is present exactly for kinds 4 and above and equals the kind's number. Water,
        // toilet and nap send without it.
        QCOMPARE(post.form.contains("mealType"), kind >= 4);
        if (kind >= 4)
            QCOMPARE(post.form.value("mealType"), QString::number(kind));
        // Only rows with a value are sent, so the untouched second child never appears and the
        // array has two entries.
        QCOMPARE(parsed(post.form.value("children")), parsed(sent));
        QVERIFY(post.form.value("children").contains('\n')); // written indented
        // A successful post leaves the entry, and no toast appears.
        QTRY_VERIFY(m_navigation->topViewController() != entry);
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // Each row stores one value for the second child. "chosen" is the button shown as chosen, or
    // the count text for water.
    void storedValuesShowAsChosen_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("chosen"); // the chosen button, or the water count shown
        QTest::newRow("toilet 1 is diarrhoea") << 2 << "1"
                                               << "diarrhoeaButton";
        QTest::newRow("toilet 0 is normal") << 2 << "0"
                                            << "normalButton";
        QTest::newRow("toilet 2 is none") << 2 << "2"
                                          << "noShitButton";
        // A toilet code outside 0 to 2 shows like 2, as no toilet.
        QTest::newRow("toilet unknown code is none") << 2 << "7"
                                                     << "noShitButton";
        QTest::newRow("nap 0") << 3 << "0"
                               << "nosnapButton";
        QTest::newRow("nap other than 0") << 3 << "2"
                                          << "snapButton";
        QTest::newRow("meal 3") << 6 << "3"
                                << "twoButton";
        // A stored meal value above 3 shows the "much" option, and 3 shows "two".
        QTest::newRow("meal beyond 3 is a lot") << 6 << "9"
                                                << "muchButton";
        // Zero is kept as a value and selects noEat, rather than reading as nothing stored.
        QTest::newRow("snack 0 is a value") << 7 << "0"
                                            << "noEatButton";
        QTest::newRow("water") << 1 << "5"
                               << "5";
    }

    // Today with stored values: they show as chosen, and finishing unchanged sends them again
    // as the server's texts.
    void storedValuesShowAsChosen() {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(QString, chosen);
        logIn("1");
        answerChildren(threeChildren());
        // Water stores a count, and every other kind stores a condition.
        const QString key = kind == 1 ? "count" : "condition";
        answerRecords({record("302", QString::number(kind), key, stored)});
        SPWAddLiveRecordViewController* entry = loadedEntry(kind, day(0));
        QVERIFY(entry);
        SPWInputLiveRecordBaseCell* second = row(entry, 1);
        // Water rows show the count as text. A row without a record, the first one here, shows
        // "0".
        if (auto* water = qobject_cast<SPWWaterRecordCell*>(second)) {
            QCOMPARE(water->valueLabel()->text(), chosen);
            QCOMPARE(qobject_cast<SPWWaterRecordCell*>(row(entry, 0))->valueLabel()->text(),
                     QString("0"));
        } else {
            QCOMPARE(chosenName(second), chosen);
            // Only the row with a stored value shows a choice.
            QCOMPARE(chosenName(row(entry, 0)), QString());
        }
        QVERIFY(tapFinish(entry));
        QTRY_VERIFY(!lastPost().method.isEmpty());
        // The unchanged value is posted back as the text the server sent. A stored "7" goes back
        // as "7" even though it shows as no toilet.
        QCOMPARE(parsed(lastPost().form.value("children")),
                 QJsonValue(QJsonArray{QJsonObject{{"childId", 302}, {key, stored}}}));
    }

    // A past day is only looked at: no finish button, rows drawn for the class before its
    // values come and for good when they never do, with no choice and no touches.
    void pastDayWithoutValues() {
        logIn("1");
        answerChildren(threeChildren());
        // An error reply that the server holds, so the test can look at the screen before the
        // values arrive and then after they fail.
        FixtureReply held = FixtureServer::envelope(1003);
        held.hold = true;
        server().setReply("GET", "/api/message/getLiveRecordsOfSchool", held);
        SPWAddLiveRecordViewController* entry = showEntry(4, day(-1));
        // Yesterday is not editable, and that alone removes the finish button.
        QVERIFY(!entry->editable());
        QCOMPARE(entry->navigationItem()->rightBarButtonItem(), nullptr);
        // Once the records request is held, the children reply has been handled, and processEvents
        // lets the table lay out its rows.
        QVERIFY(QTest::qWaitFor([this] { return server().heldCount() == 1; }));
        QCoreApplication::processEvents();
        QCOMPARE(entry->tableView()->numberOfRows(0), 3);
        for (int i = 0; i < 3; ++i) {
            SPWInputLiveRecordBaseCell* cell = row(entry, i);
            QCOMPARE(chosenName(cell), QString());
            // Past-day rows take no mouse events, so a tap cannot choose anything.
            QVERIFY(cell->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
        QCOMPARE(row(entry, 1)->nameLabel()->text(), QString("李沐阳"));
        // The values never come.
        server().releaseAll();
        // The held error reply is handled. The three rows stay, nothing is chosen, and the code
        // 1003 raises no toast on this screen.
        QVERIFY(settled());
        QCOMPARE(entry->tableView()->numberOfRows(0), 3);
        QCOMPARE(chosenName(row(entry, 2)), QString());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void pastDayShowsStoredValues() {
        logIn("1");
        answerChildren(threeChildren());
        answerRecords({record("303", "2", "condition", "1")});
        SPWAddLiveRecordViewController* entry = loadedEntry(2, day(-3));
        QVERIFY(entry);
        // The query carries the chosen past day, not the pinned day.
        QCOMPARE(firstTo("/api/message/getLiveRecordsOfSchool").query.value("time"),
                 seconds(day(-3)));
        // The stored toilet value 1 on child 303 shows as diarrhoea on the third row.
        QCOMPARE(chosenName(row(entry, 2)), QString("diarrhoeaButton"));
        QCOMPARE(chosenName(row(entry, 0)), QString());
    }

    void finishWithoutValuesSendsNothing_data() {
        QTest::addColumn<QJsonArray>("children");
        QTest::newRow("class without children") << QJsonArray();
        QTest::newRow("nothing entered") << threeChildren();
    }
    // Both cases finish with nothing collected. The screen shows a toast instead of posting and
    // stays on top.
    void finishWithoutValuesSendsNothing() {
        QFETCH(QJsonArray, children);
        logIn("1");
        answerChildren(children);
        answerRecords({});
        SPWAddLiveRecordViewController* entry = showEntry(5, day(0));
        QVERIFY(server().waitForHits("GET", "/api/class/getChildrenList", 1));
        // The rows wait for the children reply. With an empty class, the row count is already 0,
        // so this passes at once.
        QTRY_COMPARE(entry->tableView()->numberOfRows(0), int(children.size()));
        // An empty class has no rows before its reply either: wait for the progress to go.
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(Application::shared()->window()));
        QVERIFY(tapFinish(entry));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请输入生活记录"});
        QCOMPARE(lastPost().method, QByteArray());
        QCOMPARE(m_navigation->topViewController(), entry);
    }

    // The children reply fails with 1012. The toast shown is the app's text for that code, not the
    // "x" passed with the reply. Without a class list, the records request is never sent.
    void classListFailureLeavesTheTableEmpty() {
        logIn("1");
        server().setReply("GET", "/api/class/getChildrenList",
                          FixtureServer::envelope(1012, QJsonValue(), QString("x")));
        SPWAddLiveRecordViewController* entry = showEntry(4, day(0));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"班级不存在"});
        QCOMPARE(entry->tableView()->numberOfRows(0), 0);
        QCOMPARE(server().hits("GET", "/api/message/getLiveRecordsOfSchool"), 0);
    }

    void postFailures_data() {
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("leavesClass");
        // Only 1019 takes the user out of the entry, and it also fetches the user again.
        QTest::newRow("removed from the class") << 1019 << "你已经被班级删除" << true;
        QTest::newRow("other error") << 1003 << "数据库操作失败" << false;
    }

    // 1019 refreshes the user and returns to the root before the toast; any other error keeps
    // the screen and its entries for another try.
    void postFailures() {
        QFETCH(int, stateCode);
        QFETCH(QString, toast);
        QFETCH(bool, leavesClass);
        logIn("1");
        answerChildren(threeChildren());
        answerRecords({});
        server().setReply("POST", "/api/message/addSleepRecord",
                          FixtureServer::envelope(stateCode));
        // The user refresh is answered with an error, so the test only needs its request to be
        // sent.
        server().setReply("GET", "/api/user/getUserInfo", FixtureServer::envelope(1003));
        SPWAddLiveRecordViewController* entry = loadedEntry(3, day(0));
        QVERIFY(entry);
        // The nap value 1 goes to the second child, whose id is the number 302.
        QVERIFY(Finger::tap(row(entry, 1)->findChild<Button*>("snapButton")));
        QVERIFY(tapFinish(entry));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(Application::shared()->window()));
        if (leavesClass) {
            // Only the plain root is left on the stack.
            QCOMPARE(m_navigation->viewControllers().size(), 1);
            QVERIFY(server().waitForHits("GET", "/api/user/getUserInfo", 1));
            return;
        }
        QCOMPARE(m_navigation->topViewController(), entry);
        // Any other error keeps the screen and fetches no user. The tapped value is still
        // collected, as a number, ready for another finish.
        QCOMPARE(server().hits("GET", "/api/user/getUserInfo"), 0);
        QCOMPARE(entry->values().collected(),
                 (QJsonArray{QJsonObject{{"childId", 302}, {"condition", 1}}}));
    }

    // Minus at 0 keeps 0, switches itself off and still records 0; plus switches it on again.
    void waterCountsDownToZero() {
        // Traced: add gives 1, and minus gives 0 while staying enabled. A second minus keeps 0 and
        // disables minus, and 0 is still held as a value. Add then gives 1 and enables minus
        // again.
        logIn("1");
        answerChildren(threeChildren());
        answerRecords({});
        SPWAddLiveRecordViewController* entry = loadedEntry(1, day(0));
        QVERIFY(entry);
        auto* water = qobject_cast<SPWWaterRecordCell*>(row(entry, 0));
        QVERIFY(Finger::tap(water->addButton()));
        QVERIFY(Finger::tap(water->minusButton()));
        QCOMPARE(water->valueLabel()->text(), QString("0"));
        QVERIFY(water->minusButton()->isEnabled());
        QVERIFY(Finger::tap(water->minusButton()));
        QCOMPARE(water->valueLabel()->text(), QString("0"));
        QVERIFY(!water->minusButton()->isEnabled());
        QCOMPARE(entry->values().valueAt(0), std::optional<qint64>(0));
        QVERIFY(Finger::tap(water->addButton()));
        QVERIFY(water->minusButton()->isEnabled());
        QCOMPARE(entry->values().valueAt(0), std::optional<qint64>(1));
    }

    // Rows come back from the pool as the list scrolls: each shows its own child's value only.
    void scrolledRowsShowTheirOwnValues() {
        // Thirty children, so the table reuses cells while scrolling. Row 0 has the stored 4
        // (much), row 29 has the stored 2 (one), and row 1 gets a tap (little). Every other row
        // must show no choice after each scroll.
        logIn("1");
        answerChildren(manyChildren(30));
        answerRecords({record("400", "4", "condition", "4"), record("429", "4", "condition", "2")});
        SPWAddLiveRecordViewController* entry = loadedEntry(4, day(0));
        QVERIFY(entry);
        QVERIFY(Finger::tap(row(entry, 1)->findChild<Button*>("littleButton")));
        for (int target : {15, 29, 0}) {
            entry->tableView()->scrollToRow(IndexPath{0, target});
            // Lets the table lay out the rows it scrolled to before they are read.
            QCoreApplication::processEvents();
            for (const IndexPath& path : entry->tableView()->indexPathsForVisibleRows()) {
                auto* cell = row(entry, path.row);
                const QString expected = path.row == 0    ? "muchButton"
                                         : path.row == 1  ? "littleButton"
                                         : path.row == 29 ? "oneButton"
                                                          : "";
                QCOMPARE(chosenName(cell), expected);
                QCOMPARE(cell->nameLabel()->text(), QStringLiteral("孩子%1").arg(path.row));
            }
        }
    }

    // Stored values that come after the teacher's taps fill the other rows and leave the taps.
    void lateValuesKeepTheTeachersTaps() {
        // The records reply succeeds but is held until after the tap. It would give row 0 the
        // value 1 (little) and row 2 the value 2 (one).
        logIn("1");
        answerChildren(threeChildren());
        FixtureReply held =
            FixtureServer::envelope(0, QJsonArray{record("301", "6", "condition", "1"),
                                                  record("303", "6", "condition", "2")});
        held.hold = true;
        server().setReply("GET", "/api/message/getLiveRecordsOfSchool", held);
        SPWAddLiveRecordViewController* entry = showEntry(6, day(0));
        // Waiting for the held request and then processing events lets the rows exist before the
        // tap.
        QVERIFY(QTest::qWaitFor([this] { return server().heldCount() == 1; }));
        QCoreApplication::processEvents();
        QVERIFY(Finger::tap(row(entry, 0)->findChild<Button*>("muchButton")));
        server().releaseAll();
        // Row 2 takes its stored value, while row 0 keeps "much" from the tap rather than the late
        // "1".
        QTRY_COMPARE(chosenName(row(entry, 2)), QString("oneButton"));
        QCOMPARE(chosenName(row(entry, 0)), QString("muchButton"));
    }

    // The overviews.

    // The teacher's overview: the eight kinds with their counts of the chosen day and the
    // recipes; the strip moves the day; a day ahead opens nothing, today opens the entry.
    void teacherOverviewFollowsTheStrip() {
        // The overview lists the kinds in this row order: breakfast, snack, lunch, nap, snack,
        // dinner, water and toilet. Those are types 4, 5, 6, 3, 7, 8, 1 and 2.
        logIn("1");
        // Water, type 1, gets recordsCount equal to childCount, so its row shows the finish mark.
        // Every other type shows recorded/children, and dinner, with no entry, shows nothing.
        const auto figures = [](int recorded, int children) {
            QJsonArray list;
            for (int type = 1; type <= 7; ++type) // no figures for dinner
                list.append(QJsonObject{{"type", type},
                                        {"recordsCount", type == 1 ? children : recorded},
                                        {"childCount", children}});
            return list;
        };
        // Figures for today are 12 of 20, tomorrow 0 of 0, and the same weekday a week ago 18 of
        // 19. Any other day gets an empty list.
        answerStatistics({{seconds(day(0)), figures(12, 20)},
                          {seconds(day(1)), figures(0, 0)},
                          {seconds(day(-7)), figures(18, 19)}});
        auto* overview = showOverview<SPWTeacherLiveRecordViewController>();
        QVERIFY(server().waitForHits("GET", "/api/message/getLiveRecordsStatisticsOfSchool", 1));
        QTRY_COMPARE(rightSide(listRow(overview, 0)), QString("12/20"));
        QCOMPARE(overview->title(), QString("生活记录"));
        QStringList kinds;
        QStringList right;
        for (int i = 0; i < 8; ++i) {
            kinds.append(listRow(overview, i)->nameLabel()->text());
            right.append(rightSide(listRow(overview, i)));
        }
        QCOMPARE(kinds,
                 (QStringList{"早餐", "加餐", "午餐", "午睡", "加餐", "晚餐", "喝水", "大便"}));
        // Traced for today: rows 0 to 4 and row 7 read 12/20, row 5 (dinner) is empty, and row 6
        // (water, 20 of 20) is done.
        QCOMPARE(right,
                 (QStringList{"12/20", "12/20", "12/20", "12/20", "12/20", "", "done", "12/20"}));
        // The lunch row shows the cookbook's lunch text once that reply arrives, and the nap row
        // has no recipe. Breakfast shows a detail label and water does not.
        QTRY_COMPARE(listRow(overview, 2)->recipe(), QString("番茄炒蛋、米饭"));
        QCOMPARE(listRow(overview, 3)->recipe(), QString());
        QVERIFY(!listRow(overview, 0)->detailLabel()->isHidden());
        QVERIFY(listRow(overview, 6)->detailLabel()->isHidden());
        const RecordedRequest first = firstTo("/api/message/getLiveRecordsStatisticsOfSchool");
        QCOMPARE(first.query.value("classId"), QString("4"));
        QCOMPARE(first.query.value("time"), seconds(day(0)));

        // Tomorrow: its figures (0 of 0 is done), and a tap opens nothing.
        QVERIFY(Finger::tap(overview->weekView()->weekButtons().at(1)));
        QTRY_COMPARE(rightSide(listRow(overview, 0)), QString("done"));
        QCOMPARE(SPWLiveRecordPageViewController::dayKey(overview->currentDate()),
                 QString("2026.12.15"));
        QVERIFY(Finger::tap(listRow(overview, 0)));
        QCOMPARE(m_navigation->topViewController(), overview);

        // The previous week keeps the weekday: Tuesday a week ago has no figures yet here, Monday
        // a week ago has.
        QVERIFY(Finger::tap(overview->weekView()->leftButton()));
        QVERIFY(server().waitForHits("GET", "/api/message/getLiveRecordsStatisticsOfSchool", 3));
        QCOMPARE(lastTo("/api/message/getLiveRecordsStatisticsOfSchool").query.value("time"),
                 seconds(day(-6)));
        // Week button 0 of that week is day(-7), whose 18 of 19 then shows.
        QVERIFY(Finger::tap(overview->weekView()->weekButtons().at(0)));
        QTRY_COMPARE(rightSide(listRow(overview, 0)), QString("18/19"));

        // A past day opens the entry of the tapped kind for that day.
        answerChildren(threeChildren());
        // Row 3 is nap, so the entry opens with type "3" for day(-7) and cannot be edited.
        QVERIFY(Finger::tap(listRow(overview, 3)));
        auto* entry =
            qobject_cast<SPWAddLiveRecordViewController*>(m_navigation->topViewController());
        QVERIFY(entry);
        QCOMPARE(entry->liveRecord()->type(), OptionalString("3"));
        QCOMPARE(entry->date(), day(-7));
        QVERIFY(!entry->editable());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // From the overview to the entry and back: the post's count shows on return.
    void entryFromTheOverviewUpdatesItsCount() {
        logIn("1");
        // Shared, so every copy of the responder reads and raises the same count.
        auto recorded = std::make_shared<int>(0); // touched on the server's thread only
        server().setResponder([recorded](const RecordedRequest& r) -> std::optional<FixtureReply> {
            if (r.path == QLatin1String("/api/message/addMealRecord")) {
                ++*recorded;
                return FixtureServer::envelope(0);
            }
            if (r.path != QLatin1String("/api/message/getLiveRecordsStatisticsOfSchool"))
                return std::nullopt;
            // Reports only breakfast, type 4, with the number of posts so far out of 3, both sent
            // as text.
            return FixtureServer::envelope(
                0, QJsonArray{QJsonObject{{"type", "4"},
                                          {"recordsCount", QString::number(*recorded)},
                                          {"childCount", "3"}}});
        });
        answerChildren(threeChildren());
        answerRecords({});
        auto* overview = showOverview<SPWTeacherLiveRecordViewController>();
        // The first statistics reply reads 0/3, and row 0 opens breakfast.
        QTRY_COMPARE(rightSide(listRow(overview, 0)), QString("0/3"));
        QVERIFY(Finger::tap(listRow(overview, 0)));
        auto* entry =
            qobject_cast<SPWAddLiveRecordViewController*>(m_navigation->topViewController());
        QVERIFY(entry);
        QCOMPARE(entry->title(), QString("早餐"));
        QTRY_COMPARE(entry->tableView()->numberOfRows(0), 3);
        // Waiting for the records reply to be handled keeps it from arriving after the tap.
        QVERIFY(server().waitForHits("GET", "/api/message/getLiveRecordsOfSchool", 1));
        QVERIFY(settled());
        QVERIFY(Finger::tap(row(entry, 0)->findChild<Button*>("oneButton")));
        QVERIFY(tapFinish(entry));
        QTRY_COMPARE(m_navigation->topViewController(), overview);
        // Returning to the overview asks for statistics again. After one post it reads 1/3, and
        // two statistics requests were made in all.
        QTRY_COMPARE(rightSide(listRow(overview, 0)), QString("1/3"));
        QCOMPARE(server().hits("GET", "/api/message/getLiveRecordsStatisticsOfSchool"), 2);
    }

    // Two requests for one day whose replies cross: the older one is dropped.
    void aLateReplyNeverReplacesANewerOne() {
        logIn("1");
        // Queued replies are used in order. The first request gets the held reply (1 of 20), and
        // the second gets 9 of 20 at once.
        FixtureReply older = FixtureServer::envelope(
            0, QJsonArray{QJsonObject{{"type", 4}, {"recordsCount", 1}, {"childCount", 20}}});
        older.hold = true;
        const FixtureReply newer = FixtureServer::envelope(
            0, QJsonArray{QJsonObject{{"type", 4}, {"recordsCount", 9}, {"childCount", 20}}});
        server().queueReplies("GET", "/api/message/getLiveRecordsStatisticsOfSchool",
                              {older, newer});
        auto* overview = showOverview<SPWTeacherLiveRecordViewController>();
        QVERIFY(QTest::qWaitFor([this] { return server().heldCount() == 1; }));
        // Back on screen (from a pushed screen): the day is asked for again.
        m_navigation->pushViewController(new ViewController, false);
        m_navigation->popViewController(false);
        QTRY_COMPARE(rightSide(listRow(overview, 0)), QString("9/20"));
        server().releaseAll();
        QVERIFY(settled());
        // The held older reply is handled after the newer one, and the row still reads 9/20.
        QCOMPARE(rightSide(listRow(overview, 0)), QString("9/20"));
    }

    void teacherOverviewFailureShowsTheKinds() {
        logIn("1");
        // With the statistics error 1008, the overview still lists its eight kinds, with nothing
        // on the right side.
        server().setReply("GET", "/api/message/getLiveRecordsStatisticsOfSchool",
                          FixtureServer::envelope(1008));
        auto* overview = showOverview<SPWTeacherLiveRecordViewController>();
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请先关联一个班级"});
        QCOMPARE(overview->tableView()->numberOfRows(0), 8);
        QCOMPARE(rightSide(listRow(overview, 0)), QString());
    }

    // The parent's view of the current child: the records with their own values in the server's
    // order; a day without records lists the eight kinds without values.
    void parentSeesTheChildsDay() {
        // A parent's overview asks for the current child's records only. Today has five records,
        // and every other day has an empty list.
        logIn("2");
        server().setResponder([](const RecordedRequest& r) -> std::optional<FixtureReply> {
            if (r.path != QLatin1String("/api/message/getLiveRecords"))
                return std::nullopt;
            if (r.query.value("time") != seconds(day(0)))
                return FixtureServer::envelope(0, QJsonArray());
            return FixtureServer::envelope(
                0, QJsonArray{
                       record("301", "4", "condition", "2"), record("301", "3", "condition", "0"),
                       record("301", "1", "count", "3"), record("301", "2", "condition", "1"),
                       QJsonObject{{"id", "r9"}, {"childId", "301"}, {"type", "6"}}});
        });
        auto* view = showOverview<SPWLiveRecordListViewController>();
        QVERIFY(server().waitForHits("GET", "/api/message/getLiveRecords", 1));
        // The list has one row per record, five here, not one per kind.
        QTRY_COMPARE(view->tableView()->numberOfRows(0), 5);
        const RecordedRequest asked = firstTo("/api/message/getLiveRecords");
        QCOMPARE(asked.query.value("childId"), QString("301"));
        QCOMPARE(asked.query.value("time"), seconds(day(0)));
        QStringList shown;
        QList<bool> icons;
        for (int i = 0; i < 5; ++i) {
            SPWLiveRecordListCell* cell = listRow(view, i);
            shown.append(cell->nameLabel()->text() + ":" + rightSide(cell));
            icons.append(!cell->countImage()->image().isNull());
        }
        QCOMPARE(shown,
                 (QStringList{"早餐:一份", "午睡:没睡", "喝水:3 杯", "大便:拉肚子", "午餐:"}));
        // Traced: breakfast, nap and toilet show an icon, while water (a count text) and the
        // record without a value do not.
        QCOMPARE(icons, (QList<bool>{true, true, false, true, false}));
        // Row 0 is breakfast, and it shows the cookbook's breakfast text.
        QTRY_COMPARE(listRow(view, 0)->recipe(), QString("小米粥、鸡蛋"));
        QVERIFY(!view->tableView()->allowsSelection());

        // Week button 3 is a day other than the pinned one, so the responder returns no records
        // for it.
        QVERIFY(Finger::tap(view->weekView()->weekButtons().at(3)));
        QVERIFY(server().waitForHits("GET", "/api/message/getLiveRecords", 2));
        // The row count goes from five to eight, so the test waits until an eighth row exists.
        QTRY_COMPARE(listRow(view, 7) != nullptr, true);
        QStringList kinds;
        for (int i = 0; i < 8; ++i) {
            kinds.append(listRow(view, i)->nameLabel()->text());
            // All eight kind rows stay empty on the right.
            QCOMPARE(rightSide(listRow(view, i)), QString());
        }
        QCOMPARE(kinds,
                 (QStringList{"早餐", "加餐", "午餐", "午睡", "加餐", "晚餐", "喝水", "大便"}));
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // Without a class or a current child ("0") the overview still asks, and says what the
    // server answers; an id that is missing altogether is refused before sending, in a text
    // that names nothing in its place.
    void withoutClassOrChildTheServerAnswers_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<OptionalString>("id");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("toast");
        const QString child = "/api/message/getLiveRecords";
        const QString statistics = "/api/message/getLiveRecordsStatisticsOfSchool";
        // An id of "0" is still sent and the server's code sets the toast. An absent id sends
        // nothing, and the toast is the prefix text with nothing after it. The code 0 in those
        // rows is never used.
        QTest::newRow("parent without a current child")
            << "2" << OptionalString("0") << child << "childId" << 1011 << "孩子不存在";
        QTest::newRow("parent, no child id")
            << "2" << OptionalString() << child << "childId" << 0 << "childID wrong:";
        QTest::newRow("teacher without a class")
            << "1" << OptionalString("0") << statistics << "classId" << 1008 << "请先关联一个班级";
        QTest::newRow("teacher, no class id")
            << "1" << OptionalString() << statistics << "classId" << 0 << "classId wrong:";
    }
    void withoutClassOrChildTheServerAnswers() {
        QFETCH(QString, identity);
        QFETCH(OptionalString, id);
        QFETCH(QString, path);
        QFETCH(QString, key);
        QFETCH(int, code);
        QFETCH(QString, toast);
        logIn(identity);
        // Changes the stored user in place and stores it again, so the overview reads the altered
        // id.
        auto user = SPWSession::sharedInstance()->loggedInUser();
        if (identity == "2")
            user->setNowChildID(id);
        else
            user->setClassID(id);
        SPWSession::sharedInstance()->updateUserInfo(user);
        server().setReply("GET", path, FixtureServer::envelope(code));
        if (identity == "2")
            showOverview<SPWLiveRecordListViewController>();
        else
            showOverview<SPWTeacherLiveRecordViewController>();
        QTRY_VERIFY(!ProgressOverlay::recentToasts().isEmpty());
        QVERIFY(settled());
        // Only the first toast is compared, after all handling has settled.
        QCOMPARE(ProgressOverlay::recentToasts().first(), toast);
        // One request when the id is present, carrying the "0" as sent, and none when it is
        // absent.
        QCOMPARE(server().hits("GET", path), id ? 1 : 0);
        if (id)
            QCOMPARE(firstTo(path).query.value(key), *id);
    }

    // The cells on their own.

    void statisticsShowCountOrFinish_data() {
        QTest::addColumn<QJsonValue>("recorded");
        QTest::addColumn<QJsonValue>("children");
        QTest::addColumn<QString>("shown");
        // Figures may come as numbers or text. Equal counts show the finish mark, and 0 of 0 also
        // counts as finished.
        QTest::newRow("some recorded") << QJsonValue(3) << QJsonValue(20) << "3/20";
        QTest::newRow("texts") << QJsonValue("7") << QJsonValue("20") << "7/20";
        QTest::newRow("whole class") << QJsonValue(20) << QJsonValue("20") << "done";
        QTest::newRow("none of none") << QJsonValue(0) << QJsonValue(0) << "done";
        // A figure left out counts 0, as the comparison counts it.
        QTest::newRow("records left out")
            << QJsonValue(QJsonValue::Undefined) << QJsonValue(20) << "0/20";
    }
    void statisticsShowCountOrFinish() {
        QFETCH(QJsonValue, recorded);
        QFETCH(QJsonValue, children);
        QFETCH(QString, shown);
        SPWLiveRecordListCell cell;
        // A cell used on its own, without a table, sized to one row at width 375.
        cell.resize(375, SPWLiveRecordListCell::RowHeight);
        cell.updateCellWithLiveRecord(SPWLiveRecord::liveRecordWithType("6"));
        cell.updateStatistics(QJsonObject{{"recordsCount", recorded}, {"childCount", children}});
        QCOMPARE(rightSide(&cell), shown);
        // A null statistics value leaves what is already shown unchanged.
        cell.updateStatistics(std::nullopt);
        QCOMPARE(rightSide(&cell), shown);
    }

    void lifeRecordCellShowsTheMeal_data() {
        QTest::addColumn<OptionalString>("childId");
        QTest::addColumn<OptionalString>("condition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("icon");
        // Condition 3 shows its text with an icon. A record with neither a child nor a condition
        // shows the other text with no icon.
        QTest::newRow("eaten") << OptionalString("301") << OptionalString("3") << "两份" << true;
        QTest::newRow("no record of the child")
            << OptionalString() << OptionalString() << "没吃" << false;
    }
    void lifeRecordCellShowsTheMeal() {
        QFETCH(OptionalString, childId);
        QFETCH(OptionalString, condition);
        QFETCH(QString, text);
        QFETCH(bool, icon);
        SPWLifeRecordCell cell;
        cell.resize(375, SPWLifeRecordCell::RowHeight);
        auto meal = SPWLiveRecord::liveRecordWithType("6");
        meal->setChildID(childId);
        meal->setCondition(condition);
        cell.updateCellWithLiveRecord(meal);
        QCOMPARE(cell.typeLabel()->text(), QString("午餐"));
        QCOMPARE(cell.conditionLabel()->text(), text);
        QCOMPARE(!cell.countImage()->image().isNull(), icon);
        const qreal centre = ViewGeometry::centerY(cell.typeLabel());
        // The icon is 30 by 30, placed 95 points from the screen's right edge and centred on the
        // type label's middle, hence centre minus 15.
        QCOMPARE(ViewGeometry::frame(cell.countImage()),
                 QRectF(ScreenMetrics::width() - 95, centre - 15, 30, 30));
        // The separator starts hidden and follows each call to showSeperatorLine.
        QVERIFY(cell.seperatorLine()->isHidden());
        cell.showSeperatorLine(true);
        QVERIFY(!cell.seperatorLine()->isHidden());
        cell.showSeperatorLine(false);
        QVERIFY(cell.seperatorLine()->isHidden());
    }

    // What each screen shows can be read, and looks finished.
    void everyTextCanBeRead() {
        // Two stored breakfast values give the entry screen two chosen rows to capture, alongside
        // one untouched row.
        logIn("1");
        answerChildren(threeChildren());
        answerRecords({record("301", "4", "condition", "2"), record("302", "4", "condition", "4")});
        SPWAddLiveRecordViewController* entry = loadedEntry(4, day(0));
        QVERIFY(entry);
        // Captures the entry as shown, then checks that no text on the window is reported
        // unreadable.
        QVERIFY(ScreenCheck::capture("liverecords-entry-meal"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());

        server().setReply(
            "GET", "/api/message/getLiveRecordsStatisticsOfSchool",
            FixtureServer::envelope(
                0, QJsonArray{QJsonObject{{"type", 4}, {"recordsCount", 3}, {"childCount", 20}}}));
        auto* overview = showOverview<SPWTeacherLiveRecordViewController>();
        QTRY_COMPARE(rightSide(listRow(overview, 0)), QString("3/20"));
        // Waits for the recipe as well, so the overview is captured with its counts and its recipe
        // text.
        QTRY_VERIFY(!listRow(overview, 0)->recipe().isEmpty());
        QVERIFY(ScreenCheck::capture("liverecords-overview"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }
};

// Runs every private slot of the class as a test, with init and cleanup around each one.
QTEST_MAIN(LiveRecordsTest)
#include "tst_liverecords.moc"
