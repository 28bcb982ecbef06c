// The region picker and the two school forms: creation (a step of the director's onboarding,
// or a page of the director's centre) and editing.

#include "account/SPWCreateGardenViewController.h"
#include "account/SPWEditSchoolViewController.h"
#include "account/SPWLoginViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "app/AppDelegate.h"
#include "app/SPWStoryboards.h"
#include "models/SPWCityManager.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWEditClassViewController.h"
#include "support/CompletionRecorder.h"
#include "support/FieldDragCheck.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWCityPicker.h"
#include "widgets/SPWTextField.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

namespace {
using Picks = QList<QPair<int, int>>;

// One row of the flat list the server sends: an id, the id of its parent and a display name.
QJsonObject region(const QString& id, const QString& parent, const QString& name) {
    return QJsonObject{{"region_id", id}, {"parent_id", parent}, {"region_name", name}};
}

// Two provinces with cities, one without any; a city without counties; an entry of nobody.
QJsonArray regionTable() {
    // Provinces hang under parent "1", cities under a province id and counties under a city id;
    // "900" names a parent that no row carries.
    return QJsonArray{
        region("2", "1", "北京市"),    region("52", "2", "北京市"), region("501", "52", "东城区"),
        region("502", "52", "西城区"), region("3", "1", "广东省"),  region("53", "3", "广州市"),
        region("503", "53", "天河区"), region("54", "3", "深圳市"), region("4", "1", "台湾省"),
        region("900", "999", "无主"),
    };
}

// Answers the table route with a success envelope; tests that give no table of their own get
// regionTable.
void serveRegions(FixtureServer& server, const QJsonArray& table = regionTable()) {
    server.setReply("GET", "/api/school/getCity", FixtureServer::envelope(0, table));
}

// Puts a logged-in user into the shared session, uid and token first, then the profile with the
// given identity and school. The creation form shows the cell number set here as the director's
// phone.
void logIn(const QString& identity, const QString& schoolId = QStringLiteral("0")) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(identity);
    user->setSchoolID(schoolId);
    user->setCellNumber(QStringLiteral("13911112222"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Records each call of a picker callback: how many calls, and the last city, county and text. The
// callback captures this, so a Picked must outlive the picker holding it; each test keeps one on
// its stack.
struct Picked {
    int calls = 0;
    SPWCityManager::OptionalRegion city;
    SPWCityManager::OptionalRegion county;
    QString text;

    SPWCityManager::RegionCallback callback() {
        return [this](const SPWCityManager::OptionalRegion& c,
                      const SPWCityManager::OptionalRegion& k, const QString& t) {
            ++calls;
            city = c;
            county = k;
            text = t;
        };
    }
};

// "-" marks an absent region, so the rows can compare it with a plain string.
QString idOf(const SPWCityManager::OptionalRegion& region) {
    return region ? SPWCityManager::regionId(*region) : QStringLiteral("-");
}

// Region ids 2, 52 and 502 all lie in regionTable, so the edit form can show them as names. The
// child count and the open flag are later checked as unchanged by a save.
std::shared_ptr<SPWSchoolInfo> demoSchool() {
    auto school = std::make_shared<SPWSchoolInfo>();
    school->setName(QStringLiteral("阳光幼儿园"));
    school->setPhoneNum(QStringLiteral("010-66668888"));
    school->setAddress(QStringLiteral("东城区和平里1号"));
    school->setProvinceId(QStringLiteral("2"));
    school->setCityId(QStringLiteral("52"));
    school->setAreaId(QStringLiteral("502"));
    school->setIsOpen(true);
    school->setFinancialName(QStringLiteral("赵会计"));
    school->setFinancialPhone(QStringLiteral("13700000011"));
    school->setDoctorName(QStringLiteral("钱医生"));
    school->setDoctorPhone(QStringLiteral("13700000012"));
    school->setSchoolBusManagerName(QStringLiteral("孙师傅"));
    school->setSchoolBusManagerPhone(QStringLiteral("13700000013"));
    school->setChildCount(120);
    return school;
}

// Success reply to the create route, which the edit form also uses to save; the edit tests pass
// the school's own id "7".
FixtureReply created(const QString& schoolId = QStringLiteral("88")) {
    return FixtureServer::envelope(0, QJsonObject{{"schoolId", schoolId}});
}
} // namespace

// Each test gets a fresh fixture with a delegate. m_navigation follows whichever navigation a
// helper puts at the root, guarded because that root can be destroyed.
class SchoolFormsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }

    // The manager with its table, as after a director's login.
    SPWCityManager* readyManager(const QJsonArray& table = regionTable()) {
        // The reply is set before the shared manager is asked for, because the held-reply tests
        // show that asking for it sends the table request.
        serveRegions(server(), table);
        SPWCityManager* manager = SPWCityManager::sharedInstance();
        // qWarning instead of QVERIFY because this helper returns a value; callers then check the
        // manager or fail on what needs the table.
        if (!QTest::qWaitFor([&] { return manager->hasTable(); }))
            qWarning("the region table did not arrive");
        return manager;
    }

    // The creation form on the login navigation (onboarding), or pushed from a home.
    SPWCreateGardenViewController* showCreation(bool onboarding, bool changeIdentify = false) {
        // Onboarding uses the login storyboard's navigation. Otherwise a plain navigation with a
        // blank root is built, so popping the form leaves exactly one controller.
        ViewController* root = onboarding ? Storyboard::instantiate(SPWStoryboards::Login,
                                                                    "SPWNavigationViewController")
                                          : new NavigationController(new ViewController);
        m_navigation = qobject_cast<NavigationController*>(root);
        Application::shared()->setRootViewController(root);
        auto* form = qobject_cast<SPWCreateGardenViewController*>(
            Storyboard::instantiate(SPWStoryboards::Login, "SPWCreateGardenViewController"));
        // Set before the push, so the form has the flag by the time it is shown.
        form->setPropChangeIdentify(changeIdentify);
        m_navigation->pushViewController(form, false);
        // The window is made key and visible so that taps and focus reach the form.
        Application::shared()->makeKeyAndVisible();
        return form;
    }

    SPWEditSchoolViewController* showEdit(const std::shared_ptr<SPWSchoolInfo>& school) {
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        auto* form = new SPWEditSchoolViewController;
        form->setSchoolInfo(school);
        m_navigation->pushViewController(form, false);
        Application::shared()->makeKeyAndVisible();
        return form;
    }

    // A finger on each field, typing.
    static bool fill(TextField* field, const QString& text) {
        // Stops at the first failure: nothing is typed if the tap missed.
        return Finger::tap(field) && Finger::type(text);
    }

    // Opens the picker from the region field and picks (component, row) pairs, then Done.
    static bool pickRegion(TextField* cityField, const Picks& picks) {
        // Tapping the region field must open exactly one picker sheet; anything else fails before
        // any row is picked.
        if (!Finger::tap(cityField) || PickerSheet::visibleSheets().size() != 1)
            return false;
        for (const auto& [component, row] : picks) {
            if (!UiTestHooks::pickRow(component, row))
                return false;
        }
        // With empty picks this confirms the first rows, which in regionTable are ids 2, 52 and
        // 501.
        return PickerSheet::confirmNewest();
    }

    static bool fillCreation(SPWCreateGardenViewController* form) {
        // Row 1 of the province column is "3", which brings its first city "53" and county "503"
        // along.
        return fill(form->gardenNameTextField(), "彩虹幼儿园") &&
               fill(form->gardenPhoneTextField(), "020-87654321") &&
               pickRegion(form->cityTextField(), {{0, 1}}) &&
               fill(form->leaderNameTextField(), "周红");
    }

private Q_SLOTS:
    void init() { m_fixture = ScreenTestFixture::withDelegate(); }
    void cleanup() {
        // Focus is dropped before the fixture and its windows go.
        TextField::resignFirstResponder();
        m_fixture.reset();
    }

    // --- the region table and picker -----------------------------------------------------

    void tableIsBuiltOnceFromTheFlatList() {
        SPWCityManager* manager = readyManager();
        // One request only, although readyManager asked for the manager and the test reads it
        // below.
        QCOMPARE(server().hits("GET", "/api/school/getCity"), 1);
        QCOMPARE(manager->provinceNames(), (QStringList{"北京市", "广东省", "台湾省"}));
        QCOMPARE(manager->cityNamesWithRegionId("3"), (QStringList{"广州市", "深圳市"}));
        QCOMPARE(manager->countyNamesWithCityId("52"), (QStringList{"东城区", "西城区"}));
        // A city without counties, a province without cities and an unknown parent all give empty
        // lists.
        QCOMPARE(manager->countyNamesWithCityId("54"), QStringList());
        QCOMPARE(manager->cityNamesWithRegionId("4"), QStringList());
        QCOMPARE(manager->cityNamesWithRegionId("999"), QStringList());
        // Asking again serves the same table.
        QCOMPARE(SPWCityManager::sharedInstance(), manager);
        // Lets any second request go out before the count is checked again.
        QCoreApplication::processEvents();
        QCOMPARE(server().hits("GET", "/api/school/getCity"), 1);
    }

    void onlyADirectorsLoginAsksForTheTable_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<int>("asked");
        // Identity "0" is the director.
        QTest::newRow("director") << "0" << 1;
        QTest::newRow("teacher") << "1" << 0;
        QTest::newRow("parent") << "2" << 0;
    }
    void onlyADirectorsLoginAsksForTheTable() {
        QFETCH(QString, identity);
        QFETCH(int, asked);
        serveRegions(server());
        server().setReply(
            "POST", "/api/user/login",
            FixtureServer::envelope(
                0, QJsonObject{{"uid", "12"}, {"identity", identity}, {"token", "tok"}}));
        // The recorder waits for the handler's completion and returns it; the login must finish
        // without error before anything is counted.
        auto login = std::make_shared<SPWLoginHandler>();
        login->setupLogin(QStringLiteral("13800000001"), QStringLiteral("secret1"));
        QVERIFY(!CompletionRecorder::send(login).error());
        // There is something to wait for only when a request is expected; processEvents then
        // flushes anything else queued.
        if (asked)
            QVERIFY(server().waitForHits("GET", "/api/school/getCity", 1));
        QCoreApplication::processEvents();
        QCOMPARE(server().hits("GET", "/api/school/getCity"), asked);
        const QList<RecordedRequest> sent = server().requests();
        if (asked)
            QCOMPARE(sent.last().path, QString("/api/school/getCity"));
    }

    // Each column reads the rows of what is selected to its left; a row index left over from
    // a longer column is brought back into the new one before it is read.
    void pickerColumnsFollowTheSelection_data() {
        QTest::addColumn<Picks>("picks");
        QTest::addColumn<QList<QStringList>>("columns");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("county");
        QTest::addColumn<QString>("text");
        const QStringList provinces{"北京市", "广东省", "台湾省"};
        QTest::newRow("first rows")
            << Picks{} << QList<QStringList>{provinces, {"北京市"}, {"东城区", "西城区"}}
            << QList<int>{0, 0, 0} << "52"
            << "501"
            << "北京市 北京市 东城区";
        // County row 1 in Beijing is picked, then province row 1. The city column becomes 53 and
        // 54 at row 0, and the county column holds only 503, so the leftover county index 1 falls
        // back to 0.
        QTest::newRow("county, then another province")
            << Picks{{2, 1}, {0, 1}}
            << QList<QStringList>{provinces, {"广州市", "深圳市"}, {"天河区"}}
            << QList<int>{1, 0, 0} << "53"
            << "503"
            << "广东省 广州市 天河区";
        // City 54 has no counties, so the county column is empty with selection -1, no county is
        // reported and the text stops at the city.
        QTest::newRow("city without counties")
            << Picks{{0, 1}, {1, 1}} << QList<QStringList>{provinces, {"广州市", "深圳市"}, {}}
            << QList<int>{1, 1, -1} << "54"
            << "-"
            << "广东省 深圳市";
        QTest::newRow("province without cities")
            << Picks{{0, 2}} << QList<QStringList>{provinces, {}, {}} << QList<int>{2, -1, -1}
            << "4"
            << "-"
            << "台湾省";
        // Row 9 of three provinces comes back to row 2, the last, and gives the same result as
        // picking that row.
        QTest::newRow("row past the end stays on the last")
            << Picks{{0, 9}} << QList<QStringList>{provinces, {}, {}} << QList<int>{2, -1, -1}
            << "4"
            << "-"
            << "台湾省";
    }
    void pickerColumnsFollowTheSelection() {
        QFETCH(Picks, picks);
        QFETCH(QList<QStringList>, columns);
        QFETCH(QList<int>, selected);
        QFETCH(QString, city);
        QFETCH(QString, county);
        QFETCH(QString, text);
        QVERIFY(readyManager());
        Picked picked;
        SPWCityPicker::sharedInstance()->selectCity(picked.callback(),
                                                    Application::shared()->window());
        QCOMPARE(PickerSheet::visibleSheets().size(), 1);
        QCOMPARE(PickerSheet::visibleSheets().first()->title(), QString("请选择城市"));
        for (const auto& [component, row] : picks)
            QVERIFY(UiTestHooks::pickRow(component, row));
        // The hook describes each visible picker's columns and selected rows; exactly one picker
        // is expected.
        const QList<UiTestHooks::Picker> pickers = UiTestHooks::visiblePickers();
        QCOMPARE(pickers.size(), 1);
        QCOMPARE(pickers.first().columns, columns);
        QCOMPARE(pickers.first().selectedRows, selected);
        QVERIFY(PickerSheet::confirmNewest());
        // Done calls back once and closes the sheet.
        QCOMPARE(picked.calls, 1);
        QCOMPARE(idOf(picked.city), city);
        QCOMPARE(idOf(picked.county), county);
        QCOMPARE(picked.text, text);
        QVERIFY(PickerSheet::visibleSheets().isEmpty());
    }

    void cancelNeverCallsBack() {
        QVERIFY(readyManager());
        Picked picked;
        SPWCityPicker::sharedInstance()->selectCity(picked.callback(),
                                                    Application::shared()->window());
        // Cancel closes the sheet without calling back and leaves no pending wish to show the
        // picker.
        QVERIFY(PickerSheet::cancelNewest());
        QCOMPARE(picked.calls, 0);
        QVERIFY(!SPWCityPicker::sharedInstance()->needShowSelection());
    }

    // A table without provinces offers nothing to pick, and Done reports nothing.
    void emptyProvinceListIsNeverIndexed() {
        // The only row is a city whose parent "2" is not in the table, so there is no province and
        // every column is empty.
        QVERIFY(readyManager(QJsonArray{region("52", "2", "北京市")}));
        Picked picked;
        SPWCityPicker::sharedInstance()->selectCity(picked.callback(),
                                                    Application::shared()->window());
        QCOMPARE(UiTestHooks::visiblePickers().first().columns, (QList<QStringList>{{}, {}, {}}));
        // Done still closes the sheet, but with nothing selected it reports nothing.
        QVERIFY(PickerSheet::confirmNewest());
        QCOMPARE(picked.calls, 0);
    }

    // Asked for twice before the table arrives: one picker, for the second caller.
    void pickerWaitsForTheTable() {
        FixtureReply held = FixtureServer::envelope(0, regionTable());
        // A held reply keeps the table request pending until releaseAll.
        held.hold = true;
        server().setReply("GET", "/api/school/getCity", held);
        SPWCityManager::sharedInstance();
        // The held count confirms that the request went out before the picker is asked for.
        QVERIFY(QTest::qWaitFor([&] { return server().heldCount() == 1; }));
        Picked first;
        Picked second;
        SPWCityPicker::sharedInstance()->selectCity(first.callback(),
                                                    Application::shared()->window());
        SPWCityPicker::sharedInstance()->selectCity(second.callback(),
                                                    Application::shared()->window());
        // With no table yet no sheet opens; the picker only remembers that one is wanted.
        QVERIFY(PickerSheet::visibleSheets().isEmpty());
        QVERIFY(SPWCityPicker::sharedInstance()->needShowSelection());
        server().releaseAll();
        // The table's arrival opens a single sheet, and only the later callback is kept.
        QTRY_COMPARE(PickerSheet::visibleSheets().size(), 1);
        QVERIFY(PickerSheet::confirmNewest());
        QCOMPARE(first.calls, 0);
        QCOMPARE(second.calls, 1);
        QCOMPARE(second.text, QString("北京市 北京市 东城区"));
        // Waiting callers reuse the pending request instead of sending another.
        QCOMPARE(server().hits("GET", "/api/school/getCity"), 1);
    }

    // A failed table tells the waiting picker; the next wish asks again, since nothing else
    // ever would.
    void failedTableIsAskedForAgainWhenWanted() {
        // The first request fails with a message, and the second succeeds.
        server().queueReplies("GET", "/api/school/getCity",
                              {FixtureServer::envelope(3000, QJsonValue(), QString("网络繁忙")),
                               FixtureServer::envelope(0, regionTable())});
        SPWCityManager::sharedInstance();
        Picked picked;
        SPWCityPicker::sharedInstance()->selectCity(picked.callback(),
                                                    Application::shared()->window());
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"网络繁忙"});
        // The failure clears the pending wish, so no sheet opens later on its own.
        QVERIFY(!SPWCityPicker::sharedInstance()->needShowSelection());
        QVERIFY(PickerSheet::visibleSheets().isEmpty());
        SPWCityPicker::sharedInstance()->selectCity(picked.callback(),
                                                    Application::shared()->window());
        QTRY_COMPARE(PickerSheet::visibleSheets().size(), 1);
        // The second wish sent the second request, and its success opened the sheet.
        QCOMPARE(server().hits("GET", "/api/school/getCity"), 2);
    }

    void failureWithNobodyWaitingIsSilent() {
        server().setReply("GET", "/api/school/getCity",
                          FixtureServer::envelope(3000, QJsonValue(), QString("网络繁忙")));
        SPWCityManager::sharedInstance();
        QVERIFY(server().waitForHits("GET", "/api/school/getCity", 1));
        QCoreApplication::processEvents();
        // The failure's message is not shown when no picker is waiting for the table.
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void storedAddressReadsAsNames_data() {
        QTest::addColumn<OptionalString>("province");
        QTest::addColumn<OptionalString>("city");
        QTest::addColumn<OptionalString>("county");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << OptionalString("2") << OptionalString("52")
                               << OptionalString("501") << "北京市 北京市 东城区";
        // County 503 belongs to city 53, not 52, so it is left out and the text ends at the city.
        QTest::newRow("county of another city") << OptionalString("2") << OptionalString("52")
                                                << OptionalString("503") << "北京市 北京市";
        QTest::newRow("city without counties")
            << OptionalString("3") << OptionalString("54") << OptionalString("") << "广东省 深圳市";
        // City 53 is not under province 2, so the whole text is empty rather than partial.
        QTest::newRow("unknown city")
            << OptionalString("2") << OptionalString("53") << OptionalString("503") << "";
        // Without a province id nothing is read, even though the city and county exist.
        QTest::newRow("no province")
            << OptionalString() << OptionalString("52") << OptionalString("501") << "";
        // Empty city and county ids give the province name alone.
        QTest::newRow("province without cities")
            << OptionalString("4") << OptionalString("") << OptionalString("") << "台湾省";
    }
    void storedAddressReadsAsNames() {
        QFETCH(OptionalString, province);
        QFETCH(OptionalString, city);
        QFETCH(OptionalString, county);
        QFETCH(QString, text);
        SPWCityManager* manager = readyManager();
        QCOMPARE(manager->addressNameWithProvinceId(province, city, county), text);
    }

    void addressIsEmptyBeforeTheTable() {
        FixtureReply held = FixtureServer::envelope(0, regionTable());
        held.hold = true;
        server().setReply("GET", "/api/school/getCity", held);
        // The held reply keeps the table away, so the name is asked for before any table exists.
        QCOMPARE(SPWCityManager::sharedInstance()->addressNameWithProvinceId("2", "52", "501"),
                 QString());
    }

    // --- school creation -------------------------------------------------------------------

    void creationChecksTheFormInOrder_data() {
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("toast");
        // filled counts how many fields are filled, in form order; each row expects the toast of
        // the first rule still broken.
        QTest::newRow("nothing") << 0 << "请输入幼儿园名称";
        QTest::newRow("name") << 1 << "请输入幼儿园电话";
        QTest::newRow("name, phone") << 2 << "请选择幼儿园所在地区";
        QTest::newRow("and region") << 3 << "请输入园长姓名";
        // The director's phone starts filled from the logged-in user, so it is cleared to reach
        // its own rule.
        QTest::newRow("director's phone cleared") << 4 << "请输入园长电话";
    }
    void creationChecksTheFormInOrder() {
        QFETCH(int, filled);
        QFETCH(QString, toast);
        readyManager();
        logIn("0");
        SPWCreateGardenViewController* form = showCreation(true);
        if (filled > 0)
            QVERIFY(fill(form->gardenNameTextField(), "彩虹幼儿园"));
        if (filled > 1)
            QVERIFY(fill(form->gardenPhoneTextField(), "020-87654321"));
        if (filled > 2)
            QVERIFY(pickRegion(form->cityTextField(), {}));
        if (filled > 3)
            QVERIFY(fill(form->leaderNameTextField(), "周红"));
        if (filled > 3)
            form->leaderPhoneTextField()->clear();
        // Earlier toasts are dropped so only the refusal from this tap is compared.
        ProgressOverlay::clearRecentToasts();
        QVERIFY(Finger::tap(form->finishButton()));
        // Read without waiting: the refusal toast is already there right after the tap.
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QCOMPARE(server().hits("POST", "/api/school/CreateSchoolInfo"), 0);
    }

    // What is sent follows the form: the public-phone box, the region picked, the texts.
    void creationSendsWhatTheFormHolds_data() {
        QTest::addColumn<Picks>("picks");
        QTest::addColumn<bool>("clearPublic");
        QTest::addColumn<QString>("regionText");
        QTest::addColumn<QStringList>("regionKeys");
        QTest::addColumn<QString>("isOpen");
        // County row 1 in Beijing is 502; the creation form joins names with " - ", where the
        // picker's text uses spaces.
        QTest::newRow("whole region, public phone")
            << Picks{{2, 1}} << false << "北京市 - 北京市 - 西城区"
            << QStringList{"provinceId=2", "cityId=52", "areaId=502"} << "1";
        // Tapping the public-phone box unticks it, and isOpen is then sent as "0".
        QTest::newRow("city without counties, phone not public")
            << Picks{{0, 1}, {1, 1}} << true << "广东省 - 深圳市"
            << QStringList{"provinceId=3", "cityId=54"} << "0";
        // Only the province key is sent when the province has no cities.
        QTest::newRow("province without cities")
            << Picks{{0, 2}} << false << "台湾省" << QStringList{"provinceId=4"} << "1";
    }
    void creationSendsWhatTheFormHolds() {
        QFETCH(Picks, picks);
        QFETCH(bool, clearPublic);
        QFETCH(QString, regionText);
        QFETCH(QStringList, regionKeys);
        QFETCH(QString, isOpen);
        readyManager();
        server().setReply("POST", "/api/school/CreateSchoolInfo", created());
        // After creating the school the app fetches the user again, and this reply carries the new
        // school id.
        server().setReply(
            "GET", "/api/user/getUserInfo",
            FixtureServer::envelope(
                0, QJsonObject{{"uid", "12"}, {"identity", "0"}, {"schoolId", "88"}}));
        logIn("0");
        SPWCreateGardenViewController* form = showCreation(false);
        // The director's phone comes from the user; the box starts ticked.
        QCOMPARE(form->leaderPhoneTextField()->text(), QString("13911112222"));
        QVERIFY(form->publicPhone());
        // The ampersand and the plus sign check that the name reaches the server unchanged through
        // the form encoding.
        QVERIFY(fill(form->gardenNameTextField(), "彩虹 & 幼儿园+1"));
        QVERIFY(fill(form->gardenPhoneTextField(), "020-87654321"));
        QVERIFY(pickRegion(form->cityTextField(), picks));
        QCOMPARE(form->cityTextField()->text(), regionText);
        // The region field never edits.
        QVERIFY(!form->cityTextField()->isFirstResponder());
        QVERIFY(fill(form->leaderNameTextField(), "周红"));
        if (clearPublic)
            QVERIFY(Finger::tap(form->publicPhoneButton()));
        QCOMPARE(form->publicPhone(), !clearPublic);
        QVERIFY(Finger::tap(form->finishButton()));
        QVERIFY(server().waitForHits("POST", "/api/school/CreateSchoolInfo", 1));
        RecordedRequest sent;
        // Takes the last create request, since other requests can follow it in the list.
        for (const RecordedRequest& request : server().requests()) {
            if (request.path == "/api/school/CreateSchoolInfo")
                sent = request;
        }
        QCOMPARE(sent.form.value("schoolName"), QString("彩虹 & 幼儿园+1"));
        // The phone pad has no "-": the typed dash never lands.
        QCOMPARE(sent.form.value("PhoneNum"), QString("02087654321"));
        QCOMPARE(sent.form.value("directorName"), QString("周红"));
        QCOMPARE(sent.form.value("directorPhone"), QString("13911112222"));
        QCOMPARE(sent.form.value("isOpen"), isOpen);
        QStringList keys;
        // Collects only the keys present, so a missing city or county key shows up as a shorter
        // list.
        for (const char* key : {"provinceId", "cityId", "areaId"}) {
            if (sent.form.contains(key))
                keys << QStringLiteral("%1=%2").arg(key, sent.form.value(key));
        }
        QCOMPARE(keys, regionKeys);
        // Opened from the centre, the form returns there once the school exists.
        QTRY_COMPARE(m_navigation->viewControllers().size(), 1);
        QVERIFY(server().waitForHits("GET", "/api/user/getUserInfo", 1));
        // The fetched profile sets the session's school id to the school just created.
        QCOMPARE(SPWSession::sharedInstance()->loggedInUser()->schoolID(), OptionalString("88"));
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void failedCreationKeepsTheForm() {
        readyManager();
        // Status 1009 brings the duplicate-name toast.
        server().setReply("POST", "/api/school/CreateSchoolInfo", FixtureServer::envelope(1009));
        logIn("0");
        SPWCreateGardenViewController* form = showCreation(true);
        QVERIFY(fillCreation(form));
        QVERIFY(Finger::tap(form->finishButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"已经有相同名称的记录存在了"});
        QCOMPARE(m_navigation->topViewController(), form);
        QCOMPARE(form->gardenNameTextField()->text(), QString("彩虹幼儿园"));
        // A refused creation does not fetch the user again.
        QCOMPARE(server().hits("GET", "/api/user/getUserInfo"), 0);
    }

    // On the onboarding path the form leads home or to another identity, and a created school
    // goes on to class management in the chain.
    void onboardingOffersHomeAndIdentitySwitch_data() {
        QTest::addColumn<bool>("loginRoot");
        QTest::addColumn<bool>("changeIdentify");
        QTest::addColumn<bool>("setUpStep");
        // A login root without the flag and a plain root with the flag are both setup steps; a
        // plain root without it is the centre's page, with no bar items or switch views.
        QTest::newRow("registration") << true << false << true;
        QTest::newRow("identity switch") << false << true << true;
        QTest::newRow("director's centre") << false << false << false;
    }
    void onboardingOffersHomeAndIdentitySwitch() {
        QFETCH(bool, loginRoot);
        QFETCH(bool, changeIdentify);
        QFETCH(bool, setUpStep);
        readyManager();
        logIn("0");
        SPWCreateGardenViewController* form = showCreation(loginRoot, changeIdentify);
        NavigationItem* item = form->navigationItem();
        QCOMPARE(item->rightBarButtonItem() != nullptr, setUpStep);
        // On a setup step the left side holds two items, a fixed space first.
        QCOMPARE(item->leftBarButtonItems().size(), setUpStep ? 2 : 0);
        QCOMPARE(form->changeFlagView()->isVisible(), setUpStep);
        QCOMPARE(form->changeIdentifyView()->isVisible(), setUpStep);
        QVERIFY(form->hintLabel()->isVisible());
        QCOMPARE(form->hintLabel()->text(), QString("提示：幼儿园简介等附加信息请在后台添加"));
        if (!setUpStep)
            return;
        QCOMPARE(item->rightBarButtonItem()->title(), QString("跳过"));
        QCOMPARE(item->leftBarButtonItems().first()->kind(), BarButtonItem::Kind::FixedSpace);
        QCOMPARE(item->leftBarButtonItems().first()->width(), -10.0);

        // The identity can be switched from here.
        QVERIFY(Finger::tap(form->changeIdentifyButton()));
        // The change-identity button pushes the identity choice with the change flag set.
        auto* choice =
            qobject_cast<SPWSelectIdentityViewController*>(m_navigation->topViewController());
        QVERIFY(choice);
        QVERIFY(choice->propChangeIdentify());
        // Popped without animation, so the skip item can be tried from the form.
        m_navigation->popViewController(false);

        // Skipping leads to the home of the identity.
        QVERIFY(Finger::tapBarButton(item->rightBarButtonItem()));
        auto* home =
            qobject_cast<NavigationController*>(Application::shared()->rootViewController());
        QVERIFY(home);
        QVERIFY(qobject_cast<SPWDirectorViewController*>(home->viewControllers().first()));
    }

    void backItemLeadsHome() {
        readyManager();
        logIn("0");
        SPWCreateGardenViewController* form = showCreation(true);
        // The last left item also leads to the director's home at the root.
        QVERIFY(Finger::tapBarButton(form->navigationItem()->leftBarButtonItems().last()));
        auto* home =
            qobject_cast<NavigationController*>(Application::shared()->rootViewController());
        QVERIFY(home && qobject_cast<SPWDirectorViewController*>(home->topViewController()));
    }

    void creationInTheChainGoesOnToClasses() {
        readyManager();
        server().setReply("POST", "/api/school/CreateSchoolInfo", created());
        server().setReply(
            "GET", "/api/user/getUserInfo",
            FixtureServer::envelope(
                0, QJsonObject{{"uid", "12"}, {"identity", "0"}, {"schoolId", "88"}}));
        // An empty class list lets the class screen load with nothing in it.
        server().setReply("GET", "/api/school/GetClasses",
                          FixtureServer::envelope(0, QJsonArray()));
        logIn("0");
        // The change flag on a plain root makes this a setup step, so creation goes on to classes.
        SPWCreateGardenViewController* form = showCreation(false, true);
        QVERIFY(fillCreation(form));
        QVERIFY(Finger::tap(form->finishButton()));
        QTRY_VERIFY(qobject_cast<SPWEditClassViewController*>(m_navigation->topViewController()));
        auto* classes =
            qobject_cast<SPWEditClassViewController*>(m_navigation->topViewController());
        // The class screen receives the change flag and opens in edit mode 0.
        QVERIFY(classes->propChangeIdentify());
        QCOMPARE(classes->editMode(), 0u);
    }

    void returnMovesThroughTheFields() {
        readyManager();
        logIn("0");
        SPWCreateGardenViewController* form = showCreation(true);
        QVERIFY(Finger::tap(form->gardenNameTextField()));
        QVERIFY(Finger::press(Qt::Key_Return));
        QVERIFY(form->gardenPhoneTextField()->isFirstResponder());
        QVERIFY(Finger::press(Qt::Key_Return));
        // The region is skipped: it is picked, not typed.
        QVERIFY(form->leaderNameTextField()->isFirstResponder());
        QVERIFY(Finger::press(Qt::Key_Return));
        QVERIFY(form->leaderPhoneTextField()->isFirstResponder());
        // Return on the last field drops focus rather than going back to the first.
        QVERIFY(Finger::press(Qt::Key_Return));
        QVERIFY(!TextField::firstResponder());
        // Return does not open the region picker at any point.
        QVERIFY(PickerSheet::visibleSheets().isEmpty());
    }

    void creationFormCanBeRead() {
        readyManager();
        logIn("0");
        SPWCreateGardenViewController* form = showCreation(true);
        // A region is picked first, so the region field has text for the capture.
        QVERIFY(pickRegion(form->cityTextField(), {}));
        QVERIFY(ScreenCheck::capture("school-creation"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }

    // --- school editing --------------------------------------------------------------------

    void editFormShowsTheSchool() {
        readyManager();
        logIn("0", "7");
        SPWEditSchoolViewController* form = showEdit(demoSchool());
        QCOMPARE(form->schoolNameTextField()->text(), QString("阳光幼儿园"));
        QCOMPARE(form->phoneTextField()->text(), QString("010-66668888"));
        QCOMPARE(form->addressTextField()->text(), QString("东城区和平里1号"));
        // Ids 2, 52 and 502 from demoSchool read as names joined by spaces on this form.
        QCOMPARE(form->cityTextField()->text(), QString("北京市 北京市 西城区"));
        QCOMPARE(form->financialNameTextField()->text(), QString("赵会计"));
        QCOMPARE(form->doctorPhoneTextField()->text(), QString("13700000012"));
        QCOMPARE(form->schoolBusNameTextField()->text(), QString("孙师傅"));
        QCOMPARE(form->schoolBusPhoneTextField()->text(), QString("13700000013"));
        QVERIFY(ScreenCheck::capture("school-editing"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }

    // The form scrolls, and a drag across the name being typed selects it instead of moving the
    // form; a drag from the address, not being edited, moves the form and begins no editing.
    void aDragSelectsOnlyInTheFieldBeingTyped() {
        readyManager();
        logIn("0", "7");
        SPWEditSchoolViewController* form = showEdit(demoSchool());
        QString failure;
        // The helper writes what went wrong into failure, which QVERIFY2 prints.
        QVERIFY2(FieldDragCheck::selectsOnlyInTheFieldBeingEdited(
                     form->tableView(), form->schoolNameTextField(), form->addressTextField(),
                     QStringLiteral("阳光幼儿园"), &failure),
                 qPrintable(failure));
    }

    void editChecksNameAndPhone_data() {
        QTest::addColumn<bool>("clearName");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no name") << true << "请输入幼儿园名称";
        QTest::newRow("no phone") << false << "请输入固定电话";
    }
    void editChecksNameAndPhone() {
        QFETCH(bool, clearName);
        QFETCH(QString, toast);
        readyManager();
        logIn("0", "7");
        SPWEditSchoolViewController* form = showEdit(demoSchool());
        (clearName ? form->schoolNameTextField() : form->phoneTextField())->clear();
        QVERIFY(Finger::tapBarButton(form->navigationItem()->rightBarButtonItem()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        // A refused edit sends nothing to the save route.
        QCOMPARE(server().hits("POST", "/api/school/CreateSchoolInfo"), 0);
    }

    // The save sends every field (empty ones as empty texts) and the school's own public flag;
    // region keys only for a region picked here, and a region without a county leaves no
    // county behind.
    void editSavesIntoTheSharedSchool_data() {
        QTest::addColumn<Picks>("picks");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QStringList>("regionKeys");
        QTest::addColumn<QStringList>("modelRegion");
        // Untouched region: no region key is sent and the model keeps its ids.
        QTest::newRow("region untouched")
            << Picks{} << false << QStringList{} << QStringList{"2", "52", "502"};
        QTest::newRow("whole region")
            << Picks{{0, 1}} << true << QStringList{"provinceId=3", "cityId=53", "areaId=503"}
            << QStringList{"3", "53", "503"};
        // City 54 sends an empty area and empties the model's area, so the old county 502 does not
        // stay behind.
        QTest::newRow("city without counties")
            << Picks{{0, 1}, {1, 1}} << true << QStringList{"provinceId=3", "cityId=54", "areaId="}
            << QStringList{"3", "54", ""};
        QTest::newRow("province without cities")
            << Picks{{0, 2}} << true << QStringList{"provinceId=4", "cityId=", "areaId="}
            << QStringList{"4", "", ""};
    }
    void editSavesIntoTheSharedSchool() {
        QFETCH(Picks, picks);
        QFETCH(bool, pick);
        QFETCH(QStringList, regionKeys);
        QFETCH(QStringList, modelRegion);
        readyManager();
        server().setReply("POST", "/api/school/CreateSchoolInfo", created("7"));
        logIn("0", "7");
        const std::shared_ptr<SPWSchoolInfo> school = demoSchool();
        SPWEditSchoolViewController* form = showEdit(school);
        // Cleared fields must still be sent, as empty texts.
        form->addressTextField()->clear();
        form->doctorNameTextField()->clear();
        form->schoolNameTextField()->clear();
        QVERIFY(fill(form->schoolNameTextField(), "阳光幼儿园二园"));
        if (pick)
            QVERIFY(pickRegion(form->cityTextField(), picks));
        QVERIFY(Finger::tapBarButton(form->navigationItem()->rightBarButtonItem()));
        QVERIFY(server().waitForHits("POST", "/api/school/CreateSchoolInfo", 1));
        // The save is the last request here, since nothing follows it before the pop.
        const RecordedRequest sent = server().requests().last();
        QCOMPARE(sent.form.value("schoolName"), QString("阳光幼儿园二园"));
        QCOMPARE(sent.form.value("isOpen"), QString("1"));
        QVERIFY(sent.form.contains("address"));
        QCOMPARE(sent.form.value("address"), QString());
        QCOMPARE(sent.form.value("doctorName"), QString());
        // A field left alone goes out with its stored value.
        QCOMPARE(sent.form.value("schoolBusManagerPhone"), QString("13700000013"));
        // The edit form does not send the director's name.
        QVERIFY(!sent.form.contains("directorName"));
        QStringList keys;
        for (const char* key : {"provinceId", "cityId", "areaId"}) {
            if (sent.form.contains(key))
                keys << QStringLiteral("%1=%2").arg(key, sent.form.value(key));
        }
        QCOMPARE(keys, regionKeys);
        QTRY_COMPARE(m_navigation->viewControllers().size(), 1);
        // The form writes into the SPWSchoolInfo it was given, so the test's pointer sees the
        // change.
        QCOMPARE(school->name(), OptionalString("阳光幼儿园二园"));
        QCOMPARE(school->address(), OptionalString(""));
        QCOMPARE(school->doctorName(), OptionalString(""));
        // value_or("-") tells an absent id apart from an empty one.
        QCOMPARE((QStringList{school->provinceId().value_or("-"), school->cityId().value_or("-"),
                              school->areaId().value_or("-")}),
                 modelRegion);
        // What the form does not edit stays as it was.
        QCOMPARE(school->childCount(), 120);
        QVERIFY(school->isOpen());
    }

    void failedEditChangesNothing() {
        readyManager();
        // Status 1010 brings the missing-school toast.
        server().setReply("POST", "/api/school/CreateSchoolInfo", FixtureServer::envelope(1010));
        logIn("0", "7");
        const std::shared_ptr<SPWSchoolInfo> school = demoSchool();
        SPWEditSchoolViewController* form = showEdit(school);
        // setText rather than typing, since only the failure path matters here.
        form->schoolNameTextField()->setText(QStringLiteral("阳光幼儿园二园"));
        QVERIFY(Finger::tapBarButton(form->navigationItem()->rightBarButtonItem()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"学校不存在"});
        // A failed save leaves the shared model as it was.
        QCOMPARE(school->name(), OptionalString("阳光幼儿园"));
        QCOMPARE(m_navigation->topViewController(), form);
    }

    // A form opened without the school's record shows nothing of it; saving would erase the
    // address, the contacts and the public-phone setting on the server, so it refuses.
    void editWithoutTheSchoolRecordNeverSaves() {
        readyManager();
        server().setReply("POST", "/api/school/CreateSchoolInfo", created("7"));
        logIn("0", "7");
        // A null school leaves every field empty.
        SPWEditSchoolViewController* form = showEdit(nullptr);
        QCOMPARE(form->schoolNameTextField()->text(), QString());
        // Name and phone are typed so their rules pass, leaving the missing record as the only
        // thing that stops the save.
        QVERIFY(fill(form->schoolNameTextField(), "阳光幼儿园"));
        QVERIFY(fill(form->phoneTextField(), "010-66668888"));
        QVERIFY(Finger::tapBarButton(form->navigationItem()->rightBarButtonItem()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(),
                     QStringList{"幼儿园信息未加载，请返回后重试"});
        QCOMPARE(server().hits("POST", "/api/school/CreateSchoolInfo"), 0);
        QCOMPARE(m_navigation->topViewController(), form);
    }

    // The keyboard's cover closes it on a tap.
    void keyboardCoverClosesTheKeyboard() {
        readyManager();
        logIn("0", "7");
        SPWEditSchoolViewController* form = showEdit(demoSchool());
        QVERIFY(Finger::tap(form->addressTextField()));
        QVERIFY(form->addressTextField()->isFirstResponder());
        // Posts a keyboard-shown notification, which makes the form show its cover.
        Keyboard::postShown();
        QVERIFY(form->clearView()->isVisible());
        // The cover fills the view above a keyboard of the default height.
        QCOMPARE(form->clearView()->height(),
                 form->view()->height() - int(Keyboard::DefaultHeight));
        // Called directly, in place of a tap on the cover.
        form->HiddenKeyBoard();
        QVERIFY(!form->clearView()->isVisible());
        // Closing the cover also ends editing, so no field keeps focus.
        QVERIFY(!TextField::firstResponder());
        // Posts the hidden notification so the keyboard state does not carry into the next test.
        Keyboard::postHidden();
    }
};

QTEST_MAIN(SchoolFormsTest)
#include "tst_schoolforms.moc"
