/*
 * Drives three app-wide caches against a fixture HTTP server that is new for each test: the
 * relation list and its picker sheets, the daily cookbook kept per school and day, and the upload
 * token. Each test first primes a reply for a route. It then gets the singleton, and for the
 * relation list and the cookbook this alone starts a fetch. It waits for server hits and for the
 * session's handler queue to drain, then checks cached state, listener calls and the sheets shown.
 * Held and queued replies let a test order a late answer against a newer request, and cleanup
 * resets the singletons so the next test fetches afresh.
 */
#include "models/SPWCookBook.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "models/SPWUploadMgr.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/Window.h"
#include "support/FixtureServer.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using Relation = QPair<QString, QJsonValue>;

namespace {
// Routes stubbed on the fixture server; the relation and cookbook caches request theirs as soon as
// their shared instance is created, the token route only when the manager is asked.
const QString HoodRoute = QStringLiteral("/api/comment/getParenthoodList");
const QString CookRoute = QStringLiteral("/api/school/GetCookbook");
const QString TokenRoute = QStringLiteral("/api/Qiniu/getUploadToken");

// Builds one relation entry and stores the id exactly as given, so a number id and a text id stay
// different JSON kinds.
QJsonObject relation(const QJsonValue& id, const QString& title) {
    return QJsonObject{{"id", id}, {"title", title}};
}
// Ids 1 to 3 are numbers and the fourth is the text "4", so lookups and picker answers can be
// checked for keeping the JSON kind; the titles in this order are the rows of the full relation
// picker.
const QJsonArray familyList{relation(1, "爸爸"), relation(2, "妈妈"), relation(3, "爷爷"),
                            relation("4", "奶奶")};

// True once the session's handler queue has nothing running or waiting. Tests poll it before
// asserting that a callback did not happen, since a handler still queued could yet fire it.
bool queueDrained() {
    OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
    return queue.executingCount() + queue.waitingCount() == 0;
}

// Signs in through the shared session with a fixed token and installs a user with the given uid
// and school id; the cookbook takes its school from this user, and a null school id makes it ask
// for nothing.
void logIn(const QString& uid, const OptionalString& schoolID) {
    SPWSession* session = SPWSession::sharedInstance();
    session->updateLoginState(uid, QStringLiteral("token"));
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(uid);
    user->setSchoolID(schoolID);
    session->updateUserInfo(user);
}

// A fixed 9:30 wall-clock time in Shanghai (UTC+8) on the given day of the test month; 9:30 there
// is 01:30 UTC, so the day is the same in both zones, and cache keys built from it can be compared
// with the keys the code builds.
QDateTime day(int dayOfMonth) {
    return QDateTime(QDate(2026, 12, dayOfMonth), QTime(9, 30), QTimeZone("Asia/Shanghai"));
}
} // namespace

// Each slot runs between init and cleanup, so every test case and data row sees a new server and
// fresh cache singletons.
class CachesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureServer> server;
    // Built from the server's base URL, so cleanup drops it before the server.
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    // A new fixture server per test, so replies, held requests and hit counts never carry over.
    void init() {
        server = std::make_unique<FixtureServer>();
        env = std::make_unique<TestEnvironment>(server->baseUrl());
    }
    // Sheets go first because their callbacks capture the finished test's locals by reference. The
    // three singletons are reset so the next sharedInstance starts its own fetch. env and server
    // are released in reverse order of creation, and posted deferred deletes are flushed so
    // objects queued with deleteLater are gone before the next test.
    void cleanup() {
        StringPickerSheet::dismissAll();
        SPWParentHood::resetSharedInstance();
        SPWCookBook::resetSharedInstance();
        SPWUploadMgr::resetInstance();
        env.reset();
        server.reset();
        Application::shared()->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- relation list ----

    void creatingTheRelationCacheFetchesTheList() {
        server->setReply("GET", HoodRoute, FixtureServer::envelope(0, familyList));
        SPWParentHood* hood = SPWParentHood::sharedInstance();
        // Creation only starts the fetch, so the list is still null right after sharedInstance
        // returns.
        QVERIFY(!hood->parentHood());
        QVERIFY(server->waitForHits("GET", HoodRoute, 1));
        QTRY_VERIFY(hood->parentHood());
        QCOMPARE(*hood->parentHood(), familyList);
        QCOMPARE(hood->relationTitles(), QStringList({"爸爸", "妈妈", "爷爷", "奶奶"}));
        // A later sharedInstance returns the same object rather than creating and fetching anew.
        QCOMPARE(SPWParentHood::sharedInstance(), hood);
    }

    // getParentHood calls the block at once when a list is cached, and again once the fetch it
    // starts has arrived. Worked: 4 relations are cached and 5 are served next, so the block sees
    // sizes 4 then 5, and the route is hit twice: once on creation and once for this call.
    void waitingBlockRunsAtOnceAndAgainOnArrival() {
        server->setReply("GET", HoodRoute, FixtureServer::envelope(0, familyList));
        SPWParentHood* hood = SPWParentHood::sharedInstance();
        QTRY_VERIFY(hood->parentHood());

        const QJsonArray longer = QJsonArray(familyList) << relation(5, "外公");
        server->setReply("GET", HoodRoute, FixtureServer::envelope(0, longer));
        QList<int> sizes;
        hood->getParentHood([&] { sizes.append(int(hood->parentHood()->size())); });
        QCOMPARE(sizes, QList<int>{4}); // at once, from the cached list
        QTRY_COMPARE(sizes, (QList<int>{4, 5}));
        QCOMPARE(server->hits("GET", HoodRoute), 2);
    }

    // Each row is the reply a refetch gets after a good list is cached: error code 1001, a data
    // object where an array is expected, or an envelope with no data; the test expects the same
    // outcome from all three.
    void failedFetchKeepsTheListAndCallsNobody_data() {
        QTest::addColumn<FixtureReply>("reply");
        QTest::newRow("server error") << FixtureServer::envelope(1001);
        QTest::newRow("data not a list")
            << FixtureServer::envelope(0, QJsonObject{{"id", 1}, {"title", "爸爸"}});
        QTest::newRow("no data") << FixtureServer::envelope(0);
    }
    // The block runs once from the cached list; the failed refetch neither calls it again nor
    // clears the list.
    void failedFetchKeepsTheListAndCallsNobody() {
        QFETCH(FixtureReply, reply);
        server->setReply("GET", HoodRoute, FixtureServer::envelope(0, familyList));
        SPWParentHood* hood = SPWParentHood::sharedInstance();
        QTRY_VERIFY(hood->parentHood());

        server->setReply("GET", HoodRoute, reply);
        int calls = 0;
        hood->getParentHood([&] { ++calls; });
        QCOMPARE(calls, 1);
        // Waiting for the second hit and then for the drained queue makes sure the failing reply
        // has been handled before calls is checked a second time.
        QVERIFY(server->waitForHits("GET", HoodRoute, 2));
        QTRY_VERIFY(queueDrained());
        QCOMPARE(calls, 1);
        QCOMPARE(*hood->parentHood(), familyList);
    }

    // A null block takes the place of the block stored by the call before it. Hit 1 is the failing
    // creation fetch, hit 2 the call with the counting block, hit 3 the null call; the good list
    // that then arrives calls nobody.
    void emptyBlockRemovesTheListener() {
        server->setReply("GET", HoodRoute, FixtureServer::envelope(1001));
        SPWParentHood* hood = SPWParentHood::sharedInstance();
        QVERIFY(server->waitForHits("GET", HoodRoute, 1));
        int calls = 0;
        hood->getParentHood([&] { ++calls; });
        QCOMPARE(calls, 0); // nothing cached yet
        server->setReply("GET", HoodRoute, FixtureServer::envelope(0, familyList));
        hood->getParentHood(nullptr);
        QVERIFY(server->waitForHits("GET", HoodRoute, 3));
        QTRY_VERIFY(queueDrained());
        QVERIFY(hood->parentHood());
        QCOMPARE(calls, 0);
    }

    // A number and its text form are different ids.
    void nameForRelationId_data() {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QString>("title");
        QTest::newRow("number") << QJsonValue(1) << "爸爸";
        QTest::newRow("text of a number id") << QJsonValue("1") << "";
        QTest::newRow("text id") << QJsonValue("4") << "奶奶";
        QTest::newRow("number of a text id") << QJsonValue(4) << "";
        QTest::newRow("unknown") << QJsonValue(99) << "";
        QTest::newRow("nothing") << QJsonValue() << "";
    }
    // Worked: the text "1" finds nothing although number 1 is the first relation, and the number 4
    // finds nothing although the text "4" is the fourth. Unknown and undefined ids, and any id
    // asked for before the list arrives, give an empty string.
    void nameForRelationId() {
        QFETCH(QJsonValue, id);
        QFETCH(QString, title);
        server->setReply("GET", HoodRoute, FixtureServer::envelope(0, familyList));
        SPWParentHood* hood = SPWParentHood::sharedInstance();
        QCOMPARE(hood->nameForRelationId(QJsonValue(1)), QString()); // nothing cached yet
        QTRY_VERIFY(hood->parentHood());
        QCOMPARE(hood->nameForRelationId(id), title);
    }

    // ---- relation pickers ----

    void pickers_data() {
        QTest::addColumn<int>("picker"); // 0 relation, 1 parent, 2 child relation
        QTest::addColumn<bool>("father");
        QTest::addColumn<bool>("mother");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QJsonValue>("id");
        // Picker 1 shows only the two parent rows; picker 2 drops the father row when father is
        // taken and the mother row when mother is taken. pick is an index into the rows shown, so
        // with father taken row 0 is the second relation, id 2, and with both taken row 1 is the
        // fourth, whose id stays the text "4".
        QTest::newRow("every relation")
            << 0 << false << false << QStringList{"爸爸", "妈妈", "爷爷", "奶奶"} << 3 << "奶奶"
            << QJsonValue("4");
        QTest::newRow("parent: mother")
            << 1 << false << false << QStringList{"爸爸", "妈妈"} << 1 << "妈妈" << QJsonValue(2);
        QTest::newRow("child: nothing taken")
            << 2 << false << false << QStringList{"爸爸", "妈妈", "爷爷", "奶奶"} << 0 << "爸爸"
            << QJsonValue(1);
        QTest::newRow("child: father taken")
            << 2 << true << false << QStringList{"妈妈", "爷爷", "奶奶"} << 0 << "妈妈"
            << QJsonValue(2);
        QTest::newRow("child: both taken")
            << 2 << true << true << QStringList{"爷爷", "奶奶"} << 1 << "奶奶" << QJsonValue("4");
    }
    // Whatever the picker, exactly one sheet appears with the same title and row 0 preselected,
    // and the callback fires only when a row is picked, carrying the title and the id taken from
    // the list.
    void pickers() {
        QFETCH(int, picker);
        QFETCH(bool, father);
        QFETCH(bool, mother);
        QFETCH(QStringList, rows);
        QFETCH(int, pick);
        QFETCH(QString, title);
        QFETCH(QJsonValue, id);
        server->setReply("GET", HoodRoute, FixtureServer::envelope(0, familyList));
        SPWParentHood* hood = SPWParentHood::sharedInstance();
        QTRY_VERIFY(hood->parentHood());

        QList<Relation> picked;
        const auto record = [&](const QString& t, const QJsonValue& i) { picked.append({t, i}); };
        QWidget* origin = Application::shared()->window();
        if (picker == 0)
            hood->showSelectRelation(origin, record);
        else if (picker == 1)
            hood->showSelectParent(origin, record);
        else
            hood->showChildRelation(origin, record, father, mother);
        const auto sheets = StringPickerSheet::visibleSheets();
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.first()->title(), QString("选择一个身份"));
        QCOMPARE(sheets.first()->rows(), rows);
        QCOMPARE(sheets.first()->selectedRow(), 0);
        QVERIFY(picked.isEmpty()); // showing never waits for the choice

        QVERIFY(StringPickerSheet::pickRow(pick));
        // Exactly one callback, and its id keeps the JSON kind it had in the list.
        QCOMPARE(picked, (QList<Relation>{{title, id}}));
    }

    void cancelCallsNobody() {
        server->setReply("GET", HoodRoute, FixtureServer::envelope(0, familyList));
        SPWParentHood* hood = SPWParentHood::sharedInstance();
        QTRY_VERIFY(hood->parentHood());
        int calls = 0;
        hood->showSelectRelation(nullptr, [&](const QString&, const QJsonValue&) { ++calls; });
        // Cancelling closes the sheet without invoking the callback.
        QVERIFY(StringPickerSheet::cancelNewest());
        QVERIFY(StringPickerSheet::visibleSheets().isEmpty());
        QCOMPARE(calls, 0);
    }

    // Without a list, or with fewer relations than rows, a confirmed row that has no relation
    // behind it calls nobody back.
    void pickersNeverIndexPastTheList_data() {
        QTest::addColumn<QJsonValue>("list"); // Undefined: the fetch failed
        QTest::addColumn<int>("pick");
        QTest::newRow("no list, parent picker, father") << QJsonValue() << 0;
        QTest::newRow("no list, parent picker, mother") << QJsonValue() << 1;
        QTest::newRow("one relation, mother") << QJsonValue(QJsonArray{relation(1, "爸爸")}) << 1;
    }
    // The parent picker shows its two rows even when there is no list. A picked row with no
    // relation behind it (no list at all, or row 1 when only one relation exists) must call nobody
    // rather than read past the array.
    void pickersNeverIndexPastTheList() {
        QFETCH(QJsonValue, list);
        QFETCH(int, pick);
        // An undefined list stands for a failed fetch and is served as error 1001; any other value
        // is served as the data.
        server->setReply("GET", HoodRoute,
                         list.isUndefined() ? FixtureServer::envelope(1001)
                                            : FixtureServer::envelope(0, list));
        SPWParentHood* hood = SPWParentHood::sharedInstance();
        QVERIFY(server->waitForHits("GET", HoodRoute, 1));
        // Waits until the creation fetch has been handled, so the list is in its final state
        // before any sheet is shown.
        QTRY_VERIFY(queueDrained());
        int calls = 0;
        hood->showSelectParent(nullptr, [&](const QString&, const QJsonValue&) { ++calls; });
        QCOMPARE(StringPickerSheet::visibleSheets().first()->rows(), QStringList({"爸爸", "妈妈"}));
        QVERIFY(StringPickerSheet::pickRow(pick));
        QCOMPARE(calls, 0);

        // The other pickers show what there is, which may be nothing; done closes quietly.
        hood->showSelectRelation(nullptr, [&](const QString&, const QJsonValue&) { ++calls; });
        QCOMPARE(StringPickerSheet::visibleSheets().first()->rows(), hood->relationTitles());
        // done confirms the preselected row 0. With the single relation this calls back once; with
        // no list there is no row and nothing is called. calls is still 0 after the parent picker,
        // so the expected total is 0 or 1.
        QVERIFY(StringPickerSheet::visibleSheets().first()->done());
        QCOMPARE(calls, hood->relationTitles().isEmpty() ? 0 : 1);
    }

    // A list that arrives while a sheet is up does not shift the ids under its rows.
    void pickerAnswersFromTheListItShowed() {
        server->setReply("GET", HoodRoute, FixtureServer::envelope(0, familyList));
        SPWParentHood* hood = SPWParentHood::sharedInstance();
        QTRY_VERIFY(hood->parentHood());
        QList<Relation> picked;
        hood->showSelectRelation(nullptr, [&](const QString& t, const QJsonValue& i) {
            picked.append({t, i});
        });
        // A list holding only id 7, fetched while the sheet is still up.
        server->setReply("GET", HoodRoute,
                         FixtureServer::envelope(0, QJsonArray{relation(7, "外婆")}));
        hood->getParentHood(nullptr);
        QTRY_COMPARE(hood->relationTitles(), QStringList{"外婆"});
        // Row 2 still answers with the third relation of the list the sheet showed, number id 3,
        // although the cache now holds one relation.
        QVERIFY(StringPickerSheet::pickRow(2));
        QCOMPARE(picked, (QList<Relation>{{"爷爷", QJsonValue(3)}}));
    }

    // ---- cookbook ----

    void cookbookHitAndMiss() {
        // Creating the cookbook fetches the day of the pinned now for the signed-in user's school.
        logIn("12", "9");
        const QJsonObject today{{"breakFast", "牛奶"}, {"lunch", "米饭"}, {"tea", 3}};
        server->setReply("GET", CookRoute, FixtureServer::envelope(0, today));
        SPWCookBook* book = SPWCookBook::sharedInstance();
        QVERIFY(server->waitForHits("GET", CookRoute, 1));
        // The request carries the school id, and the day as epoch seconds of the pinned now rather
        // than of day(14). Its cache key still equals cacheKey("9", day(14)), so the pinned now
        // falls on the 14th in the device zone.
        const RecordedRequest first = server->requests().last();
        QCOMPARE(first.query.value("schoolId"), QString("9"));
        QCOMPARE(first.query.value("date"),
                 QString::number(TestEnvironment::pinnedNow().toSecsSinceEpoch()));
        QTRY_COMPARE(book->cookBook().size(), 1);
        QCOMPARE(book->cookBook().keys(), QStringList{SPWCookBook::cacheKey("9", day(14))});

        // Hit: answered at once, nothing asked.
        QList<std::optional<QJsonObject>> entries;
        book->getSchoolCookBook(day(14), [&](const auto& entry) { entries.append(entry); });
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first(), std::optional<QJsonObject>(today));
        QCOMPARE(server->hits("GET", CookRoute), 1);

        // Miss: asked, cached, then answered.
        const QJsonObject tomorrow{{"lunch", "面条"}};
        server->setReply("GET", CookRoute, FixtureServer::envelope(0, tomorrow));
        book->getSchoolCookBook(day(15), [&](const auto& entry) { entries.append(entry); });
        // A miss is answered only after its reply is handled, so nothing is appended during the
        // call itself.
        QCOMPARE(entries.size(), 1);
        QTRY_COMPARE(entries.size(), 2);
        QCOMPARE(entries.last(), std::optional<QJsonObject>(tomorrow));
        // Both days are now cached, each under its own key.
        QCOMPARE(book->cookBook().size(), 2);
    }

    // The menu opening on today while the first fetch of today is under way: one request, and
    // its reply answers the menu.
    void dayAskedWhileItsFetchIsUnderWayIsAskedOnce() {
        logIn("12", "9");
        const QJsonObject today{{"breakFast", "牛奶"}};
        FixtureReply held = FixtureServer::envelope(0, today);
        held.hold = true;
        server->setReply("GET", CookRoute, held);
        SPWCookBook* book = SPWCookBook::sharedInstance();
        QVERIFY(server->waitForHits("GET", CookRoute, 1));
        QList<std::optional<QJsonObject>> entries;
        book->getSchoolCookBook(day(14), [&](const auto& entry) { entries.append(entry); });
        // heldCount 1 confirms the creation request is parked at the server, so the ask above
        // really happened while it was in flight.
        QTRY_COMPARE(server->heldCount(), 1);
        server->releaseAll();
        QTRY_COMPARE(entries.size(), 1);
        QCOMPARE(entries.first(), std::optional<QJsonObject>(today));
        QTRY_VERIFY(queueDrained());
        QCOMPARE(server->hits("GET", CookRoute), 1);
        // Once it has come, a later miss of the same day is a hit, and another day is asked.
        book->getSchoolCookBook(day(14), [&](const auto& entry) { entries.append(entry); });
        QCOMPARE(entries.size(), 2);
        // A null listener still makes an uncached day be fetched.
        book->getSchoolCookBook(day(15), nullptr);
        QVERIFY(server->waitForHits("GET", CookRoute, 2));
    }

    void recipes_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dayOfMonth");
        QTest::addColumn<OptionalString>("recipe");
        // Kinds 4 to 8 read breakFast, morningMeal, lunch, afterMeal and tea of the cached entry,
        // and a number comes back as text, so tea 3 gives "3". A key missing from the entry gives
        // a null optional, while kinds 3 and 9 and an uncached day give an empty string: the two
        // results differ.
        QTest::newRow("breakfast") << 4 << 14 << OptionalString("牛奶");
        QTest::newRow("morning snack") << 5 << 14 << OptionalString("苹果");
        QTest::newRow("lunch missing from entry") << 6 << 14 << OptionalString();
        QTest::newRow("afternoon snack") << 7 << 14 << OptionalString("饼干");
        QTest::newRow("dinner as a number") << 8 << 14 << OptionalString("3");
        QTest::newRow("nap") << 3 << 14 << OptionalString("");
        QTest::newRow("kind 9") << 9 << 14 << OptionalString("");
        QTest::newRow("day not cached") << 4 << 13 << OptionalString("");
    }
    // Only the 14th is cached, by the creation fetch; kind and day then choose the expected
    // result.
    void recipes() {
        QFETCH(int, kind);
        QFETCH(int, dayOfMonth);
        QFETCH(OptionalString, recipe);
        logIn("12", "9");
        server->setReply("GET", CookRoute,
                         FixtureServer::envelope(0, QJsonObject{{"breakFast", "牛奶"},
                                                                {"morningMeal", "苹果"},
                                                                {"afterMeal", "饼干"},
                                                                {"tea", 3}}));
        SPWCookBook* book = SPWCookBook::sharedInstance();
        QTRY_COMPARE(book->cookBook().size(), 1);
        QCOMPARE(book->recipeWithType(kind, day(dayOfMonth)), recipe);
    }

    void emptyArrayDayIsNotCached() {
        logIn("12", "9");
        // An empty array where an entry object is expected is not stored, so the day stays a miss:
        // the next ask refetches, and its listener gets a null optional.
        server->setReply("GET", CookRoute, FixtureServer::envelope(0, QJsonArray()));
        SPWCookBook* book = SPWCookBook::sharedInstance();
        QVERIFY(server->waitForHits("GET", CookRoute, 1));
        QTRY_VERIFY(queueDrained());
        QList<std::optional<QJsonObject>> entries;
        book->getSchoolCookBook(day(14), [&](const auto& entry) { entries.append(entry); });
        QVERIFY(server->waitForHits("GET", CookRoute, 2)); // asked again
        QTRY_COMPARE(entries.size(), 1);
        QCOMPARE(entries.first(), std::optional<QJsonObject>());
        QVERIFY(book->cookBook().isEmpty());
    }

    // Another school's user on the same day is asked for afresh and never sees the first menu.
    void cacheIsKeptPerSchoolAndDay() {
        logIn("12", "9");
        server->setReply("GET", CookRoute,
                         FixtureServer::envelope(0, QJsonObject{{"lunch", "九号园的饭"}}));
        SPWCookBook* book = SPWCookBook::sharedInstance();
        QTRY_COMPARE(book->cookBook().size(), 1);

        // School 9's entry stays cached; under school 7 the same day is not found, so the recipe
        // lookup returns empty.
        logIn("13", "7");
        QCOMPARE(book->recipeWithType(6, day(14)), OptionalString(""));
        server->setReply("GET", CookRoute,
                         FixtureServer::envelope(0, QJsonObject{{"lunch", "七号园的饭"}}));
        QList<std::optional<QJsonObject>> entries;
        book->getSchoolCookBook(day(14), [&](const auto& entry) { entries.append(entry); });
        QVERIFY(entries.isEmpty());
        QTRY_COMPARE(entries.size(), 1);
        QCOMPARE(entries.first()->value("lunch").toString(), QString("七号园的饭"));
        QCOMPARE(server->requests().last().query.value("schoolId"), QString("7"));
        QCOMPARE(book->recipeWithType(6, day(14)), OptionalString("七号园的饭"));
        // keyWithDate formats the day alone; cacheKey also takes the school, which is what keeps
        // the two schools apart.
        QCOMPARE(SPWCookBook::keyWithDate(day(14)), QString("2026-12-14"));

        // Back at school 9 its entry is found again, so changing login did not empty the cache.
        logIn("12", "9");
        QCOMPARE(book->recipeWithType(6, day(14)), OptionalString("九号园的饭"));
    }

    void keyWithDateUsesTheDeviceTimeZone() {
        // 23:30 UTC on the 13th is already the 14th in Shanghai.
        const QDateTime late(QDate(2026, 12, 13), QTime(23, 30), Qt::UTC);
        // 23:30 UTC plus eight hours is 07:30 the next morning, so the key names the 14th; the
        // expectation needs a device zone eight hours ahead of UTC at that instant.
        QCOMPARE(SPWCookBook::keyWithDate(late), QString("2026-12-14"));
    }

    // A late answer for an earlier day is cached but never handed to the newer caller.
    void lateReplyForAnEarlierDay() {
        logIn("12", "9");
        server->setReply("GET", CookRoute, FixtureServer::envelope(0, QJsonObject{{"lunch", "A"}}));
        SPWCookBook* book = SPWCookBook::sharedInstance();
        QTRY_COMPARE(book->cookBook().size(), 1);

        // The 15th gets the held reply and the 16th gets the next one in the queue, so the 16th is
        // answered first.
        FixtureReply held = FixtureServer::envelope(0, QJsonObject{{"lunch", "十五号"}});
        held.hold = true;
        server->queueReplies("GET", CookRoute,
                             {held, FixtureServer::envelope(0, QJsonObject{{"lunch", "十六号"}})});
        QStringList seen;
        const auto listener = [&](const std::optional<QJsonObject>& entry) {
            seen.append(entry ? entry->value("lunch").toString() : QString("nothing"));
        };
        book->getSchoolCookBook(day(15), listener);
        QTRY_COMPARE(server->heldCount(), 1);
        book->getSchoolCookBook(day(16), listener);
        // The same listener serves both calls, so seeing only the 16th shows that the 15th's
        // answer is never delivered, not merely late.
        QTRY_COMPARE(seen, QStringList{"十六号"});
        server->releaseHeld();
        // Size 3: the 14th from creation plus the 15th and the 16th, so the late reply is still
        // cached.
        QTRY_COMPARE(book->cookBook().size(), 3);
        QTRY_VERIFY(queueDrained());
        QCOMPARE(seen, QStringList{"十六号"});

        // The day asked last may also be a cached one.
        book->getSchoolCookBook(day(14), listener);
        // A cached day answers during the call, appending its lunch "A".
        QCOMPARE(seen, QStringList({"十六号", "A"}));
    }

    // A day whose asking ended without a call back is asked again when it is next wanted:
    // refused as signed in elsewhere, or answered so for a login that has ended meanwhile.
    void dayWhoseAskingEndedUnansweredIsAskedAgain_data() {
        QTest::addColumn<QString>("signedInAs");
        QTest::newRow("signed in elsewhere") << "12";
        QTest::newRow("answered after the login ended") << "13";
    }
    void dayWhoseAskingEndedUnansweredIsAskedAgain() {
        QFETCH(QString, signedInAs);
        logIn("12", "9");
        // The first request gets a held reply with error code 1002; a good reply is queued for the
        // request after it.
        FixtureReply elsewhere = FixtureServer::envelope(1002);
        elsewhere.hold = true;
        const QJsonObject today{{"breakFast", "牛奶"}};
        server->queueReplies("GET", CookRoute, {elsewhere, FixtureServer::envelope(0, today)});
        SPWCookBook* book = SPWCookBook::sharedInstance();
        QTRY_COMPARE(server->heldCount(), 1);
        // Signs in again between request and reply: the same uid 12 in one row, a different uid 13
        // in the other.
        logIn(signedInAs, "9");
        server->releaseAll();
        QTRY_VERIFY(queueDrained());
        // Runs posted events so that any callback the handler queued has run before the day is
        // asked for again.
        QCoreApplication::processEvents();

        QList<std::optional<QJsonObject>> entries;
        book->getSchoolCookBook(day(14), [&](const auto& entry) { entries.append(entry); });
        // A second hit shows the day was not left marked as in flight; the queued good reply then
        // answers the listener.
        QVERIFY(server->waitForHits("GET", CookRoute, 2));
        QTRY_COMPARE(entries, QList<std::optional<QJsonObject>>{today});
    }

    void userWithoutSchoolAsksNothing() {
        // No school id: the cookbook sends no request, caches nothing and never calls the
        // listener.
        logIn("12", std::nullopt);
        LogCapture log;
        SPWCookBook* book = SPWCookBook::sharedInstance();
        int calls = 0;
        book->getSchoolCookBook(day(15), [&](const auto&) { ++calls; });
        QTRY_VERIFY(queueDrained());
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
        QVERIFY(book->cookBook().isEmpty());
        QCOMPARE(server->hits("GET", CookRoute), 0);
        // The logged date is day(15) in UTC, 9:30 minus eight hours giving 01:30, and the school
        // id prints as nothing between the colon and the comma.
        QVERIFY(log.text().contains("schoolID wrong:,date:2026-12-15 01:30:00 +0000"));
    }

    // ---- upload token ----

    void uploadToken_data() {
        QTest::addColumn<OptionalString>("before");
        QTest::addColumn<FixtureReply>("reply");
        QTest::addColumn<OptionalString>("after");
        // Wraps a value as the uploadToken field of a successful envelope.
        const auto token = [](const QJsonValue& value) {
            return FixtureServer::envelope(0, QJsonObject{{"uploadToken", value}});
        };
        // A good reply without the field clears the stored token, while an error code or a
        // non-JSON 500 reply keeps it; only these last two rows have tags containing "failure".
        QTest::newRow("stored") << OptionalString() << token("tok:1") << OptionalString("tok:1");
        QTest::newRow("replaced") << OptionalString("old") << token("tok:2")
                                  << OptionalString("tok:2");
        QTest::newRow("reply without token removes it")
            << OptionalString("old") << FixtureServer::envelope(0, QJsonObject{})
            << OptionalString();
        QTest::newRow("failure keeps it")
            << OptionalString("old") << FixtureServer::envelope(1001) << OptionalString("old");
        QTest::newRow("transfer failure keeps it")
            << OptionalString("old") << FixtureServer::json("not json", 500)
            << OptionalString("old");
    }
    void uploadToken() {
        QFETCH(OptionalString, before);
        QFETCH(FixtureReply, reply);
        QFETCH(OptionalString, after);
        // Seeds the keychain entry with the row's starting value before the manager is asked.
        Keychain::setString("SPW_QINIU_TOKEN", before);
        server->setReply("GET", TokenRoute, reply);
        LogCapture log;
        SPWUploadMgr* manager = SPWUploadMgr::GetInstance();
        // GetInstance hands back the same manager each time.
        QCOMPARE(SPWUploadMgr::GetInstance(), manager);
        manager->getQiNiuToken();
        QVERIFY(server->waitForHits("GET", TokenRoute, 1));
        QTRY_VERIFY(queueDrained());
        QCOMPARE(SPWUploadMgr::uploadToken(), after);
        QCOMPARE(Keychain::string("SPW_QINIU_TOKEN"), after);
        // failed is true exactly for tags containing "failure", such as "transfer failure keeps
        // it"; only those runs must log the method's name.
        const bool failed = QByteArray(QTest::currentDataTag()).contains("failure");
        QCOMPARE(log.text().contains("getQiNiuToken"), failed);

        // Never in the plain settings file, and never in a log line.
        QVERIFY(!UserDefaults::standard().value("SPW_QINIU_TOKEN").isValid());
        // The settings file may not exist; when it does, its raw bytes are searched as well as the
        // settings value.
        QFile defaults(UserDefaults::standard().filePath());
        if (defaults.open(QIODevice::ReadOnly))
            QVERIFY(!defaults.readAll().contains("tok:"));
        QVERIFY(!log.text().contains("tok:"));
    }
};

QTEST_MAIN(CachesTest)
#include "tst_caches.moc"
