/*
 * Exercises the director's home screen, its view model, the class page, the class sort bar and the
 * weekly menu against a fixture server that answers by method and path and counts every request.
 * Helpers in the anonymous namespace build server JSON and in-memory view models; pure model tests
 * use those models directly, while screen tests log a director into the shared session, set the
 * replies first, then make a NavigationController the application's root and poll with QTRY until
 * the replies are drawn. Each slot gets a fresh ScreenTestFixture from init() and drops it in
 * cleanup(), so replies, hit counts and screens never carry from one test to the next. Replies
 * must be in place before a screen is shown, because screens ask the server as they appear.
 */
#include "account/SPWCreateGardenViewController.h"
#include "account/SPWLeaderCenterViewController.h"
#include "account/SPWTeacherInfoViewController.h"
#include "app/AppDelegate.h"
#include "family/SPWChildDetailViewController.h"
#include "family/SPWMessageViewController.h"
#include "models/SPWClassBrief.h"
#include "models/SPWCookBook.h"
#include "models/SPWSchoolInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Reachability.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "school/SPWClassInfoViewController.h"
#include "school/SPWClassSortView.h"
#include "school/SPWClassViewModel.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWDirectorViewModel.h"
#include "school/SPWFigureLabel.h"
#include "school/SPWHomeClassTableCell.h"
#include "school/SPWRecipeCell.h"
#include "school/SPWRecipeViewController.h"
#include "support/AvatarUpload.h"
#include "support/Finger.h"
#include "support/HeldDiskEntry.h"
#include "support/PullCheck.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "support/TestEnvironment.h"
#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWChildAvatarView.h"
#include "widgets/SPWImageEditorView.h"
#include "widgets/SPWSortOptionView.h"
#include "widgets/SPWTeacherAvatarView.h"
#include "widgets/SPWWeekView.h"

#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

namespace {
// Paths the screens request. Replies are keyed and hits are counted by method plus the exact path,
// so a constant that differs from the app's path by one character leaves its reply unused and its
// hit count at zero.
const QString SchoolPath = QStringLiteral("/api/school/GetSchoolInfo");
const QString MessagePath = QStringLiteral("/api/common/GetPushMessageList");
const QString BannerPath = QStringLiteral("/api/school/changeSchoolImg");
const QString ClassPath = QStringLiteral("/api/class/getClassInfo");
const QString ReviewPath = QStringLiteral("/api/class/getCommentStatistics");
const QString LeavePath = QStringLiteral("/api/class/getTodaySubmitLeaveRecords");
const QString CookbookPath = QStringLiteral("/api/school/GetCookbook");

// Class page payload with `children` kids named by index. Only the first kid is on leave and
// leaveCount is "1" whenever there is any kid, so with 3 kids the page is expected to show "2/3"
// present. Of the two teachers only uid "13" has auditStatus "0"; that is the second tile, which
// the chain test expects to carry the flag and to open teacher 13.
QJsonObject classInfoJson(int children) {
    QJsonArray kids;
    for (int i = 0; i < children; ++i)
        kids.append(QJsonObject{{"childId", QStringLiteral("c%1").arg(i)},
                                {"childName", QStringLiteral("孩子%1").arg(i)},
                                {"headIcon", ""},
                                {"isLeave", i == 0 ? "1" : "0"}});
    return QJsonObject{
        {"className", "大一班"},
        {"childCount", QString::number(children)},
        {"leaveCount", children > 0 ? "1" : "0"},
        {"teachers",
         QJsonArray{QJsonObject{{"uid", "12"}, {"name", "李老师"}, {"auditStatus", "1"}},
                    QJsonObject{{"uid", "13"}, {"name", "王老师"}, {"auditStatus", "0"}}}},
        {"children", kids}};
}

// Today's leave list; ids start at "500" and step by one, so a count of 5 gives "500" to "504". A
// count of 0 gives an empty array, which still counts as a successful step.
QJsonArray leavesJson(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", QString::number(500 + i)},
                                {"childName", QStringLiteral("孩子%1").arg(i)},
                                {"type", "1"}});
    return list;
}

// Only breakfast carries the day tag, so a test can tell which day's menu is drawn by reading the
// first row: meals("3") gives a breakfast of "3" followed by the fixed dishes. The other four
// meals are the same for every day.
QJsonObject meals(const QString& day) {
    return QJsonObject{{"breakFast", day + QStringLiteral("的牛奶 鸡蛋")},
                       {"morningMeal", QStringLiteral("苹果")},
                       {"lunch", QStringLiteral("米饭 番茄炒蛋 青菜")},
                       {"afterMeal", QStringLiteral("酸奶")},
                       {"tea", QStringLiteral("小米粥 包子")}};
}

// Puts a director (identity "0", uid "7", token "tok") into the shared session with the given
// school id. Tests pass "0" where the home is expected to show the create-school view without
// asking for a school at all, and "5" where the school is loaded.
void logInDirector(const QString& schoolId) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("7"));
    user->setIdentity(QStringLiteral("0"));
    user->setSchoolID(schoolId);
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("7"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// A school as the server sends it: the first classes in a known order with known figures.
QJsonObject schoolJson(int classes, const QString& teachers) {
    // The arrays hold six entries, so `classes` must be at most six. With the first three classes,
    // the ratings 5, 3, 4 and the attendance 80, 90, 98 give different orders under the rating
    // sort and the attendance sort, which is what the card-sorting test relies on.
    const char* names[] = {"小一班", "中一班", "大一班", "小二班", "中二班", "大二班"};
    const char* ratings[] = {"5", "3", "4", "2", "1", "4.5"};
    const int attendance[] = {80, 90, 98, 85, 88, 92};
    QJsonArray list;
    // Class ids are "31" upwards, so table row 1 is class "32". auditStatus is 0 only at index 1,
    // so only the second card is expected to show the audit badge. The same rating string fills
    // all three rating fields, so a class's rating sum is three times it: 15, 9 and 12 for the
    // first three.
    for (int i = 0; i < classes; ++i)
        list.append(QJsonObject{{"classId", QString::number(31 + i)},
                                {"className", QString::fromUtf8(names[i])},
                                {"childCount", "25"},
                                {"boyCount", "12"},
                                {"attendanceRate", attendance[i]},
                                {"liveNotesCount", "120"},
                                {"growNotesCount", "36"},
                                {"avgFoodRating", ratings[i]},
                                {"avgSchoolBusRating", ratings[i]},
                                {"avgTeacherRating", ratings[i]},
                                {"auditStatus", i == 1 ? 0 : 1}});
    // School-wide figures the header reads; teacherCount comes from the caller as a string so a
    // test can send "0" or "" to bring up the invitation block.
    return QJsonObject{{"schoolName", "阳光幼儿园"},
                       {"leaveCount", 4},
                       {"attendance", 96},
                       {"teacherCount", teachers},
                       {"avgFoodRating", 4},
                       {"avgSchoolBusRating", 5},
                       {"class", list}};
}

// A class written in one line for the model tests, bypassing JSON. Counts stay strings, as the
// brief's setters take them, so an empty string can stand for a count the server left out.
struct Brief {
    QString cid;
    // An empty string or missing parts leave the matching ratings empty; see briefOf.
    QString ratings; // food, bus, teacher as "f/b/t"
    int attendance = 0;
    QString live = QStringLiteral("0");
    QString grow = QStringLiteral("0");
    QString children = QStringLiteral("0");
    QString boys = QStringLiteral("0");
};

// QStringList::value returns an empty string past the end, so "" (which splits to one empty part)
// leaves all three ratings empty, and "5/1" would leave the teacher rating empty. Every brief is
// marked as audited, so the model tests never see a waiting teacher; the name is the id followed
// by the class suffix.
std::shared_ptr<SPWClassBrief> briefOf(const Brief& b) {
    auto brief = std::make_shared<SPWClassBrief>();
    brief->setCid(b.cid);
    brief->setName(b.cid + QStringLiteral("班"));
    const QStringList ratings = b.ratings.split(QLatin1Char('/'));
    brief->setAvgFoodRating(ratings.value(0));
    brief->setAvgSchoolBusRating(ratings.value(1));
    brief->setAvgTeacherRating(ratings.value(2));
    brief->setAttendanceRate(b.attendance);
    brief->setLiveNotesCount(b.live);
    brief->setGrowNotesCount(b.grow);
    brief->setChildCount(b.children);
    brief->setBoyCount(b.boys);
    brief->setAuditStatus(true);
    return brief;
}

// Builds a model around a school assembled in memory, with no request made. The default teacher
// count of "3" keeps the invitation hidden whenever there is at least one class.
std::shared_ptr<SPWDirectorViewModel> modelWith(const QList<Brief>& briefs,
                                                const QString& teachers = QStringLiteral("3")) {
    auto school = std::make_shared<SPWSchoolInfo>();
    QList<std::shared_ptr<SPWClassBrief>> list;
    for (const Brief& b : briefs)
        list.append(briefOf(b));
    school->setClassList(list);
    school->setTeacherCount(teachers);
    auto model = std::make_shared<SPWDirectorViewModel>();
    model->setSchoolInfo(school);
    return model;
}

// Lists class ids in the model's current order. It dereferences each optional id, so it relies on
// every index below countOfClass() having one.
QStringList order(const SPWDirectorViewModel& model) {
    QStringList ids;
    for (int i = 0; i < model.countOfClass(); ++i)
        ids.append(*model.classIDForClassIndex(i));
    return ids;
}

// Six classes whose keys differ per criterion, with ties where a sort must keep them apart.
QList<Brief> sixClasses() {
    // Attendance has two ties (90 for a and c, 95 for b and f) and growth one (30 for a and e), so
    // a stable sort keeps a before c, b before f and a before e. Class e has empty counts and
    // ratings, which have to read as zero and come last or first.
    return {
        {"a", "5/1/1", 90, "12", "30", "25", "12"},    // rating sum 7
        {"b", "3/3/3", 95, "150", "8", "30", "15"},    // 9
        {"c", "2/2/2", 90, "7", "99", "18", "9"},      // 6
        {"d", "4/4/4.5", 80, "40", "120", "22", "10"}, // 12.5
        {"e", "", 100, "", "30", "", ""},              // 0
        {"f", "1/1/1", 95, "3", "0", "27", "14"},      // 3
    };
}
} // namespace

// Registers the two types with Qt's meta-type system so QTest::addColumn and QFETCH can carry them
// in data rows.
Q_DECLARE_METATYPE(Brief)
Q_DECLARE_METATYPE(SPWFigureText)

class DirectorHomeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // Guarded pointer: it turns null if the navigation controller is deleted, for example when the
    // fixture is torn down or the root is replaced.
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }

    // Logs in with school "5" and sets the school reply; it has to run before showHome, since the
    // home asks for the school as it is built.
    void answerSchool(int classes, const QString& teachers) {
        logInDirector(QStringLiteral("5"));
        server().setReply("GET", SchoolPath,
                          FixtureServer::envelope(0, schoolJson(classes, teachers)));
    }

    // The broadcast list reply is set first because the home asks for broadcasts as soon as it
    // appears; without it that request would have no answer. The new home becomes the first
    // controller of a navigation controller that is made the application's root.
    SPWDirectorViewController* showHome() {
        server().setReply("GET", MessagePath, FixtureServer::envelope(0, QJsonArray()));
        auto* home = new SPWDirectorViewController;
        m_navigation = new NavigationController(home);
        Application::shared()->setRootViewController(m_navigation);
        return home;
    }

    // The table header only appears once the school reply has been applied, so its presence marks
    // a finished load. QTest::qWaitFor gives up after its default timeout, and the function then
    // returns null, which callers check with QVERIFY.
    SPWDirectorViewController* showLoadedHome() {
        SPWDirectorViewController* home = showHome();
        if (!QTest::qWaitFor([home] { return home->table()->tableHeaderView() != nullptr; }))
            return nullptr;
        return home;
    }

    // Used after a relaunch, when the app built the home itself: the home is the first controller
    // of the root navigation controller. Returns null when the root is not a NavigationController
    // or its first controller is not a director home.
    static SPWDirectorViewController* directorOnScreen() {
        auto* navigation =
            qobject_cast<NavigationController*>(Application::shared()->rootViewController());
        return navigation ? qobject_cast<SPWDirectorViewController*>(
                                navigation->viewControllers().value(0))
                          : nullptr;
    }

    // Takes the row count from the table but the names from the view model, so the comparison also
    // fails if table and model disagree on the number of classes.
    static QStringList names(SPWDirectorViewController* home) {
        QStringList shown;
        for (int row = 0; row < home->table()->numberOfRows(0); ++row)
            shown.append(*home->viewModel()->nameForClassIndex(row));
        return shown;
    }

private Q_SLOTS:
    // A fresh fixture per test keeps server replies, request counts and screens separate between
    // tests.
    void init() { m_fixture = ScreenTestFixture::withDelegate(); }
    void cleanup() { m_fixture.reset(); }

    // A model that never got a school must answer with defaults: no classes, the invitation shown,
    // "0" leaves, "0%" attendance, and empty optionals for every per-class query, even at index 0.
    // Sorting an empty model must not create a school either.
    void emptyModelAnswersNothing() {
        SPWDirectorViewModel model;
        QCOMPARE(model.countOfClass(), 0);
        QVERIFY(model.shownInvitation());
        QCOMPARE(model.schoolTotalLeavesCount(), QStringLiteral("0"));
        QCOMPARE(model.attendanceRate(), QStringLiteral("0%"));
        QVERIFY(!model.schoolName());
        QVERIFY(!model.nameForClassIndex(0));
        QVERIFY(!model.attendanceRateForClassIndex(0));
        QVERIFY(!model.hasAuditingTeacherForClassIndex(0));
        model.sortClasses(0);
        QVERIFY(!model.schoolInfo());
    }

    // The invitation shows when there is no class or when the teacher count is "0" or empty; only
    // classes together with a non-zero teacher count hide it.
    void invitationShows_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<QString>("teachers");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no class") << 0 << "4" << true;
        QTest::newRow("no teacher") << 2 << "0" << true;
        QTest::newRow("teacher count missing") << 2 << "" << true;
        QTest::newRow("classes and a teacher") << 2 << "1" << false;
    }
    void invitationShows() {
        QFETCH(int, classes);
        QFETCH(QString, teachers);
        // mid(0, classes) takes the first `classes` entries of the six, so 0 gives an empty class
        // list.
        const auto model = modelWith(sixClasses().mid(0, classes), teachers);
        QFETCH(bool, shown);
        QCOMPARE(model->shownInvitation(), shown);
    }

    // The rating column is the teacher rating (the third part) with one decimal: "4.5" stays
    // "4.5", "3" becomes "3.0" and an empty one "0.0". Live records above 99 read "99" with a "+",
    // so both 100 and 250 do. Girls are children minus boys, with no floor: 5 children and 8 boys
    // give "-3人".
    void classTexts_data() {
        QTest::addColumn<Brief>("brief");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<SPWFigureText>("attendance");
        QTest::addColumn<SPWFigureText>("live");
        QTest::addColumn<QStringList>("people"); // children, boys, girls
        QTest::newRow("plain counts")
            << Brief{"x", "4/4/4.5", 7, "99", "0", "25", "12"} << "4.5"
            << SPWFigureText{"7", "%", true} << SPWFigureText{"99", "", false}
            << QStringList{"25人", "12人", "13人"};
        QTest::newRow("hundred records and full attendance")
            << Brief{"x", "", 100, "100", "0", "20", "20"} << "0.0"
            << SPWFigureText{"100", "%", true} << SPWFigureText{"99", "+", true}
            << QStringList{"20人", "20人", "0人"};
        QTest::newRow("more boys than children")
            << Brief{"x", "1/1/3", 0, "250", "0", "5", "8"} << "3.0"
            << SPWFigureText{"0", "%", true} << SPWFigureText{"99", "+", true}
            << QStringList{"5人", "8人", "-3人"};
    }
    // Each row uses a one-class model, so index 1 is out of range and has to come back as an empty
    // optional rather than a default text.
    void classTexts() {
        QFETCH(Brief, brief);
        const auto model = modelWith({brief});
        QFETCH(QString, rating);
        QFETCH(SPWFigureText, attendance);
        QFETCH(SPWFigureText, live);
        QCOMPARE(*model->ratingForClassIndex(0), rating);
        QCOMPARE(*model->attendanceRateForClassIndex(0), attendance);
        QCOMPARE(*model->liveRecordCountForClassIndex(0), live);
        QFETCH(QStringList, people);
        QCOMPARE((QStringList{*model->childCountForClassIndex(0), *model->boyCountForClassIndex(0),
                              *model->girlCountForClassIndex(0)}),
                 people);
        QVERIFY(!model->nameForClassIndex(1));
    }

    // The teacher rating is a 32-bit float printed by C's "%.1f": the float nearest "4.45" lies
    // below it, the one nearest "4.05" above, and 3.25 is an exact tie that rounds to even.
    void ratingIsTheFloatAsCPrintsIt_data() {
        // Each received text goes into the teacher rating; the food and bus parts are zero.
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("shown");
        QTest::newRow("4.45") << "4.45"
                              << "4.4";
        QTest::newRow("2.35") << "2.35"
                              << "2.3";
        QTest::newRow("4.05") << "4.05"
                              << "4.1";
        QTest::newRow("0.15") << "0.15"
                              << "0.2";
        QTest::newRow("3.25") << "3.25"
                              << "3.2";
    }
    void ratingIsTheFloatAsCPrintsIt() {
        QFETCH(QString, received);
        const auto model = modelWith({Brief{"x", "0/0/" + received}});
        QFETCH(QString, shown);
        QCOMPARE(*model->ratingForClassIndex(0), shown);
    }

    // The rating order sums the same floats: 0.1 + 0.2 is above 0.3 in doubles but equal to it
    // in floats, so the two classes tie and keep the order they had.
    void ratingSumIsAFloatSum() {
        // b comes first in the input, so a stable descending rating sort (code 0) that finds a tie
        // leaves b in front; a double sum would put a first.
        const auto model = modelWith({Brief{"b", "0.3/0/0"}, Brief{"a", "0.1/0.2/0"}});
        model->sortClasses(0);
        QCOMPARE(order(*model), (QStringList{"b", "a"}));
    }

    // Even codes sort descending and odd codes ascending, in pairs: rating sum, attendance, live
    // records, growth records, children. For instance code 2 gives e (100), b and f (95, input
    // order kept), a and c (90), d (80); code 9 gives e (empty, 0), c 18, d 22, a 25, f 27, b 30.
    // Code 10 matches no criterion and leaves the input order untouched.
    void sortsByCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("expected");
        // Equal keys keep the order they had.
        QTest::newRow("rating down") << 0 << QStringList{"d", "b", "a", "c", "f", "e"};
        QTest::newRow("rating up") << 1 << QStringList{"e", "f", "c", "a", "b", "d"};
        QTest::newRow("attendance down") << 2 << QStringList{"e", "b", "f", "a", "c", "d"};
        QTest::newRow("attendance up") << 3 << QStringList{"d", "a", "c", "b", "f", "e"};
        QTest::newRow("life records down") << 4 << QStringList{"b", "d", "a", "c", "f", "e"};
        QTest::newRow("life records up") << 5 << QStringList{"e", "f", "c", "a", "d", "b"};
        QTest::newRow("growth down") << 6 << QStringList{"d", "c", "a", "e", "b", "f"};
        QTest::newRow("growth up") << 7 << QStringList{"f", "b", "a", "e", "c", "d"};
        QTest::newRow("children down") << 8 << QStringList{"b", "f", "a", "d", "c", "e"};
        QTest::newRow("children up") << 9 << QStringList{"e", "c", "d", "a", "f", "b"};
        QTest::newRow("unknown code") << 10 << QStringList{"a", "b", "c", "d", "e", "f"};
    }
    // Whatever the code, sortIndex() is expected to stay 0 after sortClasses.
    void sortsByCode() {
        QFETCH(int, code);
        const auto model = modelWith(sixClasses());
        model->sortClasses(code);
        QFETCH(QStringList, expected);
        QCOMPARE(order(*model), expected);
        QCOMPARE(model->sortIndex(), 0);
    }

    // The bar reports an option index and a direction; the model turns them into a sort code.
    // Options 0 and 1 map to codes 0/1 and 2/3, while option 2 maps to the growth pair 6/7. Any
    // non-zero direction counts as ascending (7 gives 7), and an option past the known ones falls
    // back to code 0.
    void orderCodeOfSortBar_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<quint64>("direction");
        QTest::addColumn<int>("code");
        QTest::newRow("rating down") << 0 << quint64(0) << 0;
        QTest::newRow("rating up") << 0 << quint64(1) << 1;
        QTest::newRow("attendance down") << 1 << quint64(0) << 2;
        QTest::newRow("attendance up") << 1 << quint64(1) << 3;
        QTest::newRow("growth down") << 2 << quint64(0) << 6;
        QTest::newRow("growth other direction") << 2 << quint64(7) << 7;
        QTest::newRow("unknown option") << 3 << quint64(1) << 0;
    }
    // classOrderCode is static, so no model or school is needed here.
    void orderCodeOfSortBar() {
        QFETCH(int, option);
        QFETCH(quint64, direction);
        QFETCH(int, code);
        QCOMPARE(SPWDirectorViewModel::classOrderCode(option, direction), code);
    }

    // Selection rules traced by the expected list: the bar starts on option 0 without reporting;
    // tapping the selected option flips its direction (0 to 1); a first visit to another option
    // reports descending (1, 0); tapping it again flips it (1, 1); returning to option 0 keeps the
    // direction it last had (0, 1); a further tap flips it back (0, 0). Options also sit at least
    // 25 apart.
    void sortBarTapsFlipAndRemember() {
        SPWClassSortView bar({"综合评分", "出勤率", "联系册(条)"});
        QList<QPair<int, quint64>> reports;
        bar.setChangeSortHandler([&](int index, quint64 direction) {
            reports.append({index, direction});
        });
        const auto options = bar.options();
        QVERIFY(options[0]->isSelected());
        QVERIFY(reports.isEmpty());
        QVERIFY(options[1]->x() >= options[0]->x() + options[0]->width() + 25);
        bar.changeSort(options[0]); // flips to ascending
        bar.changeSort(options[1]); // first visit: descending
        bar.changeSort(options[1]);
        bar.changeSort(options[0]); // back: keeps ascending
        bar.changeSort(options[0]);
        const QList<QPair<int, quint64>> expected{{0, 1}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        QCOMPARE(reports, expected);
        QVERIFY(options[0]->isSelected());
        QVERIFY(!options[1]->isSelected());
    }

    // Only the login state is set here, yet the request is expected to carry uid "7" and sortBy
    // "0". The outer optional of outcome records that the handler ran; an inner nullopt means
    // success. The single class has auditStatus 0, so the model reports a teacher waiting for
    // audit at index 0.
    void loadsTheDirectorsSchool() {
        SPWSession::sharedInstance()->updateLoginState(QStringLiteral("7"), QStringLiteral("tok"));
        auto& server = m_fixture->server();
        const QJsonObject school{{"schoolName", "阳光幼儿园"},
                                 {"leaveCount", 4},
                                 {"attendance", 96},
                                 {"teacherCount", "5"},
                                 {"schoolImg", "https://img.example/s.png"},
                                 {"class", QJsonArray{QJsonObject{{"classId", "31"},
                                                                  {"className", "大一班"},
                                                                  {"childCount", "25"},
                                                                  {"boyCount", "12"},
                                                                  {"attendanceRate", 92},
                                                                  {"auditStatus", 0}}}}};
        server.setReply("GET", SchoolPath, FixtureServer::envelope(0, school));
        const auto model = std::make_shared<SPWDirectorViewModel>();
        std::optional<std::optional<QString>> outcome;
        model->loadSchoolInfoWithCompletionHandler(spw_sendWithoutScreen,
                                                   [&](const auto& message) { outcome = message; });
        QTRY_VERIFY(outcome);
        QCOMPARE(*outcome, std::nullopt);
        const auto request = server.requests().constLast();
        QCOMPARE(request.query.value("uid"), QStringLiteral("7"));
        QCOMPARE(request.query.value("sortBy"), QStringLiteral("0"));
        QCOMPARE(model->schoolName(), QStringLiteral("阳光幼儿园"));
        QCOMPARE(model->schoolTotalLeavesCount(), QStringLiteral("4"));
        QCOMPARE(model->attendanceRate(), QStringLiteral("96%"));
        QVERIFY(!model->shownInvitation());
        QVERIFY(model->hasAuditingTeacherForClassIndex(0));

        // A failed reload keeps the school and hands over the server's message.
        server.setReply("GET", SchoolPath, FixtureServer::envelope(1001, QJsonValue()));
        // Cleared so that QTRY_VERIFY below waits for the second handler call instead of passing
        // on the first one.
        outcome.reset();
        model->loadSchoolInfoWithCompletionHandler(spw_sendWithoutScreen,
                                                   [&](const auto& message) { outcome = message; });
        QTRY_VERIFY(outcome);
        QVERIFY(outcome->has_value() && !(*outcome)->isEmpty());
        QCOMPARE(model->schoolName(), QStringLiteral("阳光幼儿园"));
    }
    // Worked through at width 375: pulling down 50 stretches the 200-high banner to 250, scales
    // its width by 250/200 to 468.75 and centres it at x = -(468.75 - 375) / 2 = -46.875. The
    // expected alphas fit a linear fade from 72 to 136: at 100 the offset is 28 of 64 along,
    // 0.4375; at 71 it is still 0; from 136 the bar is opaque and the title shows.
    void scrollEffects_data() {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qreal>("alpha");
        QTest::addColumn<bool>("title");
        QTest::addColumn<QRectF>("banner"); // empty: left as it was
        QTest::newRow("pulled down 50")
            << -50.0 << 0.0 << false << QRectF(-46.875, -50, 468.75, 250);
        QTest::newRow("at rest") << 0.0 << 0.0 << false << QRectF(0, 0, 375, 200);
        QTest::newRow("before the fade") << 71.0 << 0.0 << false << QRectF();
        QTest::newRow("fading") << 100.0 << 0.4375 << false << QRectF();
        QTest::newRow("opaque") << 136.0 << 1.0 << true << QRectF();
        QTest::newRow("past the picture") << 250.0 << 1.0 << true << QRectF();
    }
    // value_or(QRectF()) maps "banner left alone" to an empty rectangle, which is what the data
    // rows use for positive offsets.
    void scrollEffects() {
        QFETCH(qreal, offset);
        QFETCH(QRectF, banner);
        const SPWDirectorScrollEffect effect = SPWDirectorScrollEffect::at(offset, 375);
        QFETCH(qreal, alpha);
        QFETCH(bool, title);
        QCOMPARE(effect.alpha, alpha);
        QCOMPARE(effect.titleShown, title);
        QCOMPARE(effect.bannerRect.value_or(QRectF()), banner);
    }

    // With school id "0" the home is expected never to ask for a school (zero hits), show the
    // empty view and no header, yet keep the broadcast and personal buttons. The create button has
    // to open the create-school screen with propChangeIdentify() set.
    void directorWithoutSchoolSeesTheWayToCreateOne() {
        logInDirector(QStringLiteral("0"));
        SPWDirectorViewController* home = showHome();
        QTRY_VERIFY(home->emptyView() && home->emptyView()->isVisibleTo(home->view()));
        QVERIFY(home->broadcastButton() && home->broadcastButton()->isVisibleTo(home->view()));
        QVERIFY(home->view()->findChild<QWidget*>("personalButton")->isVisibleTo(home->view()));
        QCOMPARE(home->table()->numberOfRows(0), 0);
        QVERIFY(home->table()->tableHeaderView() == nullptr);
        QCOMPARE(server().hits("GET", SchoolPath), 0);
        QVERIFY(ScreenCheck::unreadableTexts(home->view()).isEmpty());
        QVERIFY(ScreenCheck::capture(QStringLiteral("director-NoSchool")));
        QVERIFY(Finger::tap(home->emptyView()->findChild<QWidget*>("createSchoolButton")));
        QTRY_VERIFY(
            qobject_cast<SPWCreateGardenViewController*>(m_navigation->topViewController()));
        QVERIFY(static_cast<SPWCreateGardenViewController*>(m_navigation->topViewController())
                    ->propChangeIdentify());
    }

    // Header heights per case: 305 with classes and teachers, 430 when the invitation to add
    // teachers is added, 385 with no class. The sort bar exists only when there are classes;
    // `opens` is the class name of the screen the invitation button must push.
    void headerFollowsTheSchool_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<QString>("teachers");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("invitation"); // empty: no block
        QTest::addColumn<QString>("opens");
        QTest::newRow("classes and teachers") << 3 << "4" << 305 << ""
                                              << "";
        QTest::newRow("classes, no teacher") << 3 << "0" << 430 << "邀请老师"
                                             << "SPWInviteCodeViewController";
        QTest::newRow("no class") << 0 << "4" << 385 << "创建班级"
                                  << "SPWEditClassViewController";
    }
    // The cases without an invitation button end after the structural checks, since there is
    // nothing to tap.
    void headerFollowsTheSchool() {
        QFETCH(int, classes);
        QFETCH(QString, invitation);
        QFETCH(QString, teachers);
        answerSchool(classes, teachers);
        SPWDirectorViewController* home = showLoadedHome();
        QVERIFY(home);
        QWidget* header = home->table()->tableHeaderView();
        QVERIFY(header);
        QFETCH(int, height);
        QCOMPARE(header->height(), height);
        QCOMPARE(header->findChild<SPWClassSortView*>() != nullptr, classes > 0);
        auto* button = header->findChild<Button*>("invitationButton");
        QCOMPARE(button != nullptr, !invitation.isEmpty());
        QCOMPARE(home->table()->numberOfRows(0), classes);
        if (!button)
            return;
        QCOMPARE(button->title(), invitation);
        QFETCH(QString, opens);
        QVERIFY(Finger::tap(button));
        QTRY_COMPARE(
            QString::fromLatin1(m_navigation->topViewController()->metaObject()->className()),
            opens);
    }

    // A finger's pull on the school's list and on the broadcasts opened from it leaves the list's
    // top where it rested before, whether the pull's request succeeds or fails.
    void aPullLeavesTheListWhereItRested_data() {
        QTest::addColumn<QString>("control"); // the control on the home that opens the list
        QTest::addColumn<QString>("failing"); // the path that fails from the pull on
        QTest::newRow("home, succeeds") << QString() << QString();
        QTest::newRow("home, fails") << QString() << SchoolPath;
        QTest::newRow("broadcasts, succeeds") << "broadcastButton" << QString();
        QTest::newRow("broadcasts, fails") << "broadcastButton" << MessagePath;
    }
    // For the broadcast cases the home's table is checked as settled before the button is tapped,
    // then the checks move to the broadcast list's table. The failing reply is installed only
    // after the list has loaded, so only the pull's own request fails; recent toasts are cleared
    // so the final check sees only the toast raised by that failure.
    void aPullLeavesTheListWhereItRested() {
        QFETCH(QString, control);
        QFETCH(QString, failing);
        answerSchool(3, "4");
        SPWDirectorViewController* home = showLoadedHome();
        QVERIFY(home);
        QJsonArray messages;
        for (int n = 0; n < 3; ++n)
            messages.append(QJsonObject{{"title", "通知"},
                                        {"content", QStringLiteral("第%1条通知").arg(n)},
                                        {"is_read", "1"}});
        // Three broadcasts so the list has a first row whose position the pull check can compare.
        server().setReply("GET", MessagePath, FixtureServer::envelope(0, messages));
        server().setReply("POST", "/api/common/ReadPushMessage", FixtureServer::envelope(0));
        TableView* table = home->table();
        if (!control.isEmpty()) {
            QVERIFY(PullCheck::settled(table));
            QVERIFY(Finger::tap(home->view()->findChild<QWidget*>(control)));
            QTRY_VERIFY(qobject_cast<SPWMessageViewController*>(m_navigation->topViewController()));
            table = qobject_cast<SPWMessageViewController*>(m_navigation->topViewController())
                        ->tableView();
        }
        QVERIFY(PullCheck::settled(table));
        QVERIFY(table->cellForRow({0, 0}));
        if (!failing.isEmpty())
            server().setReply("GET", failing, FixtureServer::envelope(1003));
        ProgressOverlay::clearRecentToasts();
        QString failure;
        // The first row is looked up again on every call because a reload can replace the cell.
        const PullCheck::FirstRow firstRow = [table] { return table->cellForRow({0, 0}); };
        QVERIFY2(PullCheck::pullKeepsTheTop(table, firstRow, &failure), qPrintable(failure));
        if (!failing.isEmpty())
            QVERIFY(ProgressOverlay::recentToasts().contains("数据库操作失败"));
    }

    void topBarAndPanelsOpenTheirScreens_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("opens");
        QTest::newRow("today's leave") << "leavePanelButton"
                                       << "SPWDirectorLeaveListViewController";
        QTest::newRow("last month's ratings") << "ratingPanelButton"
                                              << "SPWEvaluateListViewController";
        QTest::newRow("personal centre") << "personalButton"
                                         << "SPWLeaderCenterViewController";
        QTest::newRow("broadcasts") << "broadcastButton"
                                    << "SPWMessageViewController";
    }
    // Each tap is expected to push its screen at once, so the top controller is read without
    // waiting. The personal centre has to share the home's view model object rather than a copy.
    void topBarAndPanelsOpenTheirScreens() {
        QFETCH(QString, control);
        QFETCH(QString, opens);
        answerSchool(2, "3");
        SPWDirectorViewController* home = showLoadedHome();
        QVERIFY(home);
        QVERIFY(Finger::tap(home->view()->findChild<QWidget*>(control)));
        ViewController* top = m_navigation->topViewController();
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), opens);
        if (auto* centre = qobject_cast<SPWLeaderCenterViewController*>(top))
            QCOMPARE(centre->viewModel(), home->viewModel());
    }

    // The class card: four tiles a quarter of the screen each, the badge 10 left of the arrow
    // at any width, and the top row's figures behind the measured name (at most 170 wide).
    void classCardGeometry_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QString>("name");
        QTest::newRow("320, two characters") << 320.0 << "大班";
        QTest::newRow("375, two characters") << 375.0 << "大班";
        QTest::newRow("375, long name") << 375.0 << "阳光向日葵快乐成长大一班";
    }
    // With width 375 each tile is 93.75 wide (80 at 320), placed at x = i × tile, 40 down in a
    // 110-high container, with its figure 13 down and 22 high and its caption 45 down and 12 high.
    void classCardGeometry() {
        QFETCH(qreal, width);
        QFETCH(QString, name);
        SPWHomeClassTableCell cell(SPWDirectorViewController::CellIdentifier);
        // A card on its own is a window as wide as the screen.
        cell.resize(int(width), 120);
        cell.show();
        cell.setClassName(name);
        const qreal tile = width / 4;
        QCOMPARE(ViewGeometry::frame(cell.containerView()), QRectF(0, 0, width, 110));
        const QList<SPWFigureLabel*> numbers{cell.rating(), cell.attendanceRate(),
                                             cell.liveRecordCount(), cell.growRecordCount()};
        for (int i = 0; i < numbers.size(); ++i) {
            QCOMPARE(ViewGeometry::frame(numbers[i]->parentWidget()),
                     QRectF(i * tile, 40, tile, 70));
            QCOMPARE(ViewGeometry::frame(numbers[i]), QRectF(0, 13, tile, 22));
            auto* caption = numbers[i]->parentWidget()->findChild<QWidget*>("caption");
            QCOMPARE(ViewGeometry::frame(caption), QRectF(0, 45, tile, 12));
        }

        // The badge's right edge leaves 10 before the arrow image and the arrow 10 before the
        // card's edge, so its place depends on the arrow's width.
        const qreal arrow = ImageLibrary::image("yuanzhangzhuye-jiantou").size().width();
        const QRectF badge = ViewGeometry::frame(cell.auditView());
        QCOMPARE(badge.size(), QSizeF(85, 16));
        QCOMPARE(badge.right(), width - 10 - arrow - 10);
        QCOMPARE(badge.center().y(), 20.0);

        // The name takes its measure while the counts behind it stay clear of the badge's place;
        // a longer one is cut short and ends in "…".
        const qreal measured = std::min<qreal>(
            170, std::ceil(QFontMetricsF(cell.className()->font()).horizontalAdvance(name)));
        const QRectF nameFrame = ViewGeometry::frame(cell.className());
        QCOMPARE(nameFrame.topLeft(), QPointF(10, 0));
        QCOMPARE(nameFrame.height(), 40.0);
        QVERIFY(nameFrame.width() <= measured + 2);
        QVERIFY(ViewGeometry::right(cell.boyCount()) <= badge.left() - 10);
        QCOMPARE(cell.className()->shownText() == name, nameFrame.width() >= measured);
        if (name.size() == 2)
            QCOMPARE(cell.className()->shownText(), name);
        else
            QVERIFY(cell.className()->shownText().endsWith(u'…'));
        // The counts chain off the name: the children label 10 past the name's right edge (30 ×
        // 40), the girl icon 6 further and centred on it, and the girl count 3 past the icon.
        const QRectF children = ViewGeometry::frame(cell.childCount());
        QCOMPARE(children, QRectF(nameFrame.right() + 10, 0, 30, 40));
        QWidget* girl =
            ViewGeometry::viewWithTag(cell.containerView(), SPWHomeClassTableCell::GirlIconTag);
        QVERIFY(girl);
        QCOMPARE(ViewGeometry::left(girl), children.right() + 6);
        QCOMPARE(ViewGeometry::centerY(girl), children.center().y());
        QCOMPARE(ViewGeometry::frame(cell.girlCount()),
                 QRectF(ViewGeometry::right(girl) + 3, 0, 30, 40));
    }

    // Cards alternate white and a light tint by row; only row 1, the class with auditStatus 0,
    // shows the badge. Worked sorts on the first three classes: attendance descending (98, 90, 80)
    // reverses the server order; back to rating, still descending, gives sums 15, 12, 9; a second
    // tap flips to ascending.
    void cardsAlternateAndSortFromTheBar() {
        answerSchool(3, "4");
        SPWDirectorViewController* home = showLoadedHome();
        QVERIFY(home);
        const QColor colours[] = {Qt::white, QColor(246, 253, 254), Qt::white};
        for (int row = 0; row < 3; ++row) {
            auto* cell =
                qobject_cast<SPWHomeClassTableCell*>(home->table()->cellForRow(IndexPath{0, row}));
            QVERIFY(cell);
            QCOMPARE(ViewGeometry::backgroundColor(cell->containerView()), colours[row]);
            QCOMPARE(cell->auditView()->isVisibleTo(cell), row == 1);
        }
        QCOMPARE(names(home), (QStringList{"小一班", "中一班", "大一班"}));
        auto* bar = home->header()->findChild<SPWClassSortView*>();
        QVERIFY(Finger::tap(bar->options().at(1))); // attendance, descending
        QCOMPARE(names(home), (QStringList{"大一班", "中一班", "小一班"}));
        QVERIFY(Finger::tap(bar->options().at(0))); // back to rating, still descending
        QCOMPARE(names(home), (QStringList{"小一班", "大一班", "中一班"}));
        QVERIFY(Finger::tap(bar->options().at(0))); // flips to ascending
        QCOMPARE(names(home), (QStringList{"中一班", "大一班", "小一班"}));

        // A return to the home brings the server's order and a fresh bar.
        home->refresh();
        QTRY_COMPARE(server().hits("GET", SchoolPath), 2);
        QTRY_VERIFY(home->header()->findChild<SPWClassSortView*>() != bar);
        QCOMPARE(names(home), (QStringList{"小一班", "中一班", "大一班"}));
        QVERIFY(home->header()->findChild<SPWClassSortView*>()->options().at(0)->isSelected());
    }

    // Six classes give enough rows to scroll to 250. The sampled pixel sits 4 logical pixels from
    // the top, scaled by the device pixel ratio. At 250 the bar is opaque in its colour and the
    // title shows the school name; at 100 the bar is only partly faded in and the title is empty.
    void topBarFadesInWhenScrolled() {
        answerSchool(6, "4");
        SPWDirectorViewController* home = showLoadedHome();
        QVERIFY(home);
        auto topPixel = [] {
            const QImage drawn = ScreenCheck::render();
            return drawn.pixelColor(QPoint(drawn.width() / 2, 4 * drawn.devicePixelRatio()));
        };
        home->table()->setContentOffset(QPointF(0, 250));
        QCOMPARE(topPixel(), QColor(77, 201, 227));
        QCOMPARE(home->propTitle()->text(), QStringLiteral("阳光幼儿园"));
        home->table()->setContentOffset(QPointF(0, 100));
        QVERIFY(topPixel() != QColor(77, 201, 227));
        QCOMPARE(home->propTitle()->text(), QString());
    }

    // Three outcomes: the upload and the change both succeed; the upload to the store fails, so no
    // change request is sent; the upload succeeds but the server answers the change with code 1099
    // and its message.
    void bannerChangeKeepsTheOldPictureOnFailure_data() {
        QTest::addColumn<bool>("uploads");
        QTest::addColumn<int>("changeCode");
        QTest::addColumn<int>("changeRequests");
        QTest::newRow("picture stored and set") << true << 0 << 1;
        QTest::newRow("upload fails") << false << 0 << 0;
        QTest::newRow("server refuses the change") << true << 1099 << 1;
    }
    void bannerChangeKeepsTheOldPictureOnFailure() {
        QFETCH(bool, uploads);
        QFETCH(int, changeCode);
        answerSchool(2, "3");
        // AvatarUpload answers uploads on the fixture server; its "POST /" reply is replaced with
        // a 500 for the failing-upload case.
        AvatarUpload store(server());
        if (!uploads)
            server().setReply("POST", "/", FixtureServer::json("{}", 500));
        server().setReply("GET", BannerPath,
                          FixtureServer::envelope(changeCode, QJsonValue(), QString("忙")));
        SPWDirectorViewController* home = showLoadedHome();
        QVERIFY(home);
        const QSize before = home->banner()->image().pixelSize();
        QVERIFY(Finger::tap(home->header()->findChild<QWidget*>("bannerButton")));
        QVERIFY(UiTestHooks::tapPopupButton(QStringLiteral("相册")));
        SPWImageEditorView* editor = nullptr;
        QTRY_VERIFY((editor = home->view()->findChild<SPWImageEditorView*>()));
        QVERIFY(Finger::tap(editor->chooseButton()));
        QFETCH(int, changeRequests);
        // A failed upload ends in a toast and no change request. Otherwise exactly one change
        // request is expected, carrying the stored picture's name under the bucket as schoolImg.
        if (changeRequests == 0) {
            QTRY_VERIFY(ProgressOverlay::recentToasts().contains("上传失败，请重新添加"));
        } else {
            QTRY_COMPARE(server().hits("GET", BannerPath), 1);
            QVERIFY(server()
                        .requests()
                        .constLast()
                        .query.value("schoolImg")
                        .startsWith(AvatarUpload::Bucket + "/Sproutway_"));
            QTRY_VERIFY(!ScreenCheck::progressShowing());
        }
        QCOMPARE(server().hits("GET", BannerPath), changeRequests);
        // The banner picture may only change when both the upload and the change succeed, and the
        // server's message shows only when the change is refused.
        const bool changed = uploads && changeCode == 0;
        QCOMPARE(home->banner()->image().pixelSize() != before, changed);
        QCOMPARE(ProgressOverlay::recentToasts().contains("忙"), changeCode != 0);
    }

    // The page asks for class, reviews and leaves in that order. A failing step stops the chain,
    // so a failing class means one request and failing reviews two; failing leaves still means all
    // three.
    void classPageChainStopsAtTheFailedStep_data() {
        QTest::addColumn<QString>("failing"); // empty: none
        QTest::addColumn<QStringList>("asked");
        const QStringList all{ClassPath, ReviewPath, LeavePath};
        QTest::newRow("all answer") << "" << all;
        QTest::newRow("class fails") << ClassPath << all.mid(0, 1);
        QTest::newRow("reviews fail") << ReviewPath << all.mid(0, 2);
        QTest::newRow("leaves fail") << LeavePath << all;
    }
    void classPageChainStopsAtTheFailedStep() {
        QFETCH(QString, failing);
        logInDirector(QStringLiteral("5"));
        server().setReply("GET", ClassPath, FixtureServer::envelope(0, classInfoJson(3)));
        server().setReply("GET", ReviewPath,
                          FixtureServer::envelope(0, QJsonObject{{"month", "11"},
                                                                 {"count", "10"},
                                                                 {"goodCommentCount", "6"},
                                                                 {"badCommentCount", "1"}}));
        server().setReply("GET", LeavePath, FixtureServer::envelope(0, leavesJson(5)));
        if (!failing.isEmpty())
            server().setReply("GET", failing,
                              FixtureServer::envelope(1099, QJsonValue(), QString("忙")));
        auto* page = new SPWClassInfoViewController;
        page->setClassID(QStringLiteral("31"));
        m_navigation = new NavigationController(page);
        Application::shared()->setRootViewController(m_navigation);
        QFETCH(QStringList, asked);
        // Waits until the spinner is gone and the last request this case expects has been made
        // once.
        QTRY_VERIFY(!ScreenCheck::progressShowing() &&
                    server().hits("GET", asked.constLast()) == 1);
        // Only the three chain paths are kept, so other requests made by the page do not disturb
        // the order check, and each has to carry classId "31".
        QStringList order;
        for (const RecordedRequest& request : server().requests()) {
            if (request.path == ClassPath || request.path == ReviewPath ||
                request.path == LeavePath) {
                order.append(request.path);
                QCOMPARE(request.query.value("classId"), QStringLiteral("31"));
            }
        }
        QCOMPARE(order, asked);
        QCOMPARE(ProgressOverlay::recentToasts().contains("忙"), !failing.isEmpty());
        // The header is built only when the whole chain succeeds; any failing step shows the
        // server's message and leaves no header.
        QCOMPARE(page->header() != nullptr, failing.isEmpty());
        if (!failing.isEmpty())
            return;

        QWidget* header = page->header();
        // Worked numbers: reviewCount1 is count minus good minus bad, 10 - 6 - 1 = 3. With five
        // leaves the header shows avatars 0 to 2 and a "more" control but no fourth avatar; "2/3"
        // is three children, one on leave.
        QCOMPARE(header->height(), 403);
        QCOMPARE(header->findChild<Label*>("reviewSummary")->text(), QString("11月份 - 提交10份"));
        QCOMPARE(header->findChild<Label*>("reviewCount1")->text(), QString("(3)"));
        QCOMPARE(ViewGeometry::frame(header->findChild<Label*>("reviewSummary")),
                 QRectF(10, 50, 120, 30));
        const CollectionViewFlowLayout& grid = page->collectionView()->layout();
        QCOMPARE(grid.sectionInset, QMarginsF(0, 0, 0, 0));
        QCOMPARE(grid.minimumInteritemSpacing, 6.0);
        QCOMPARE(grid.minimumLineSpacing, 0.0);
        QCOMPARE(header->findChild<Label*>("leaveTitleLabel")->text(), QString("今日有5张请假条"));
        QVERIFY(header->findChild<QWidget*>("leaveMore"));
        QVERIFY(header->findChild<QWidget*>("leaveAvatar2"));
        QVERIFY(!header->findChild<QWidget*>("leaveAvatar3"));
        QCOMPARE(header->findChild<Label*>("childCountLabel")->text(), QString("2/3"));
        QCOMPARE(page->collectionView()->numberOfItems(0), 3);
        // Tile 1 is teacher uid "13", whose auditStatus is "0", so it carries the flag and opens
        // that teacher's info with propIsAudio() set; tile 0 shows no flag.
        auto* waiting = header->findChild<SPWTeacherAvatarView*>("teacherTile1");
        QVERIFY(waiting && waiting->flag()->isVisibleTo(waiting));
        QVERIFY(!header->findChild<SPWTeacherAvatarView*>("teacherTile0")
                     ->flag()
                     ->isVisibleTo(waiting));
        QVERIFY(Finger::tap(waiting));
        auto* info = qobject_cast<SPWTeacherInfoViewController*>(m_navigation->topViewController());
        QTRY_VERIFY((
            info = qobject_cast<SPWTeacherInfoViewController*>(m_navigation->topViewController())));
        QCOMPARE(info->teacherId(), OptionalString("13"));
        QVERIFY(info->propIsAudio());
    }

    // The page's replies never wait behind its pictures: with pictures the server never
    // finishes and a kept picture whose reading never ends (until the test lets it), the class
    // shows and the spinner goes as soon as the three replies are in.
    void classPageDataDoesNotWaitForItsPictures() {
        // Every child gets a picture URL on the fixture server, and child 0's picture is also
        // written to the image loader's disk cache through a HeldDiskEntry whose read blocks until
        // let() is called.
        logInDirector(QStringLiteral("5"));
        QJsonObject info = classInfoJson(12);
        QJsonArray children = info.value("children").toArray();
        const auto address = [this](int child) {
            return server().baseUrl() + QStringLiteral("pictures/%1.png").arg(child);
        };
        for (int i = 0; i < children.size(); ++i) {
            QJsonObject child = children[i].toObject();
            child.insert("headIcon", address(i));
            children.replace(i, child);
        }
        info.insert("children", children);
        // Requests under /pictures/ are held forever; returning nullopt lets every other path fall
        // through to the replies set with setReply.
        server().setResponder([](const RecordedRequest& request) -> std::optional<FixtureReply> {
            if (!request.path.startsWith(QStringLiteral("/pictures/")))
                return std::nullopt;
            FixtureReply never;
            never.contentType = "image/png";
            never.hold = true;
            return never;
        });
        const QByteArray png = FixtureServer::png(QSize(4, 4), Qt::red);
        HeldDiskEntry kept(ImageLoader::shared()->diskCachePath(QUrl(address(0))), png);
        QVERIFY(kept.made());
        server().setReply("GET", ClassPath, FixtureServer::envelope(0, info));
        server().setReply("GET", ReviewPath, FixtureServer::envelope(0, QJsonObject{}));
        server().setReply("GET", LeavePath, FixtureServer::envelope(0, leavesJson(2)));

        auto* page = new SPWClassInfoViewController;
        page->setClassID(QStringLiteral("31"));
        m_navigation = new NavigationController(page);
        Application::shared()->setRootViewController(m_navigation);
        // The header and the vanished spinner with all 12 items prove the data was drawn while no
        // picture had finished. The held count shows the pictures were asked for; let() releases
        // the blocked cache read before the test ends.
        QTRY_VERIFY(page->header() && !ScreenCheck::progressShowing());
        QCOMPARE(page->collectionView()->numberOfItems(0), 12);
        QVERIFY(!kept.gaveUp());
        QTRY_VERIFY(server().heldCount() > 0);
        kept.let();
    }

    // Statistics without some figures: each missing one reads 0, never "(null)".
    void classPageShowsMissingReviewFiguresAsZero() {
        // Worked numbers: count is absent and goodCommentCount is null, both read as 0, so the
        // summary says 0 submitted and the three counts are good 0, others 0 - 0 - 2 = -2, bad 2.
        logInDirector(QStringLiteral("5"));
        server().setReply("GET", ClassPath, FixtureServer::envelope(0, classInfoJson(1)));
        server().setReply("GET", ReviewPath,
                          FixtureServer::envelope(0, QJsonObject{{"month", "11"},
                                                                 {"goodCommentCount", QJsonValue()},
                                                                 {"badCommentCount", "2"}}));
        server().setReply("GET", LeavePath, FixtureServer::envelope(0, leavesJson(0)));
        auto* page = new SPWClassInfoViewController;
        page->setClassID(QStringLiteral("31"));
        m_navigation = new NavigationController(page);
        Application::shared()->setRootViewController(m_navigation);
        QTRY_VERIFY(page->header() != nullptr);
        QWidget* header = page->header();
        QCOMPARE(header->findChild<Label*>("reviewSummary")->text(), QString("11月份 - 提交0份"));
        QStringList counts;
        for (int i = 0; i < 3; ++i)
            counts << header->findChild<Label*>(QStringLiteral("reviewCount%1").arg(i))->text();
        QCOMPARE(counts, (QStringList{"(0)", "(-2)", "(2)"}));
        QVERIFY(ScreenCheck::unreadableTexts(header).isEmpty());
    }

    // The class changed between two appearances (a child left, another came) and the reload
    // failed after the class came: the page draws the class it came with, so a tile opens the
    // child it shows.
    void classPageReloadFailingAfterTheClassDrawsTheNewClass_data() {
        // Either failing step comes after the class reply, so the reloaded class has already
        // arrived when the chain stops.
        QTest::addColumn<QString>("failing");
        QTest::newRow("reviews fail") << ReviewPath;
        QTest::newRow("leaves fail") << LeavePath;
    }
    // The first appearance succeeds with child "c0" in the first tile. The class reply then
    // replaces that child with "c9" and the chosen step fails; opening the review panel and coming
    // back makes the page reload, and the failing path is hit a second time.
    void classPageReloadFailingAfterTheClassDrawsTheNewClass() {
        QFETCH(QString, failing);
        logInDirector(QStringLiteral("5"));
        server().setReply("GET", ClassPath, FixtureServer::envelope(0, classInfoJson(3)));
        server().setReply("GET", ReviewPath, FixtureServer::envelope(0, QJsonObject{}));
        server().setReply("GET", LeavePath, FixtureServer::envelope(0, leavesJson(1)));
        auto* page = new SPWClassInfoViewController;
        page->setClassID(QStringLiteral("31"));
        m_navigation = new NavigationController(page);
        Application::shared()->setRootViewController(m_navigation);
        QTRY_VERIFY(page->header() && !ScreenCheck::progressShowing());
        const auto firstTile = [page] {
            return qobject_cast<SPWChildAvatarView*>(
                page->collectionView()->cellForItem(IndexPath{0, 0}));
        };
        QVERIFY(firstTile());
        QCOMPARE(firstTile()->nameLabel()->text(), QString("孩子0"));

        QJsonObject changed = classInfoJson(3);
        QJsonArray children = changed.value("children").toArray();
        children.replace(0, QJsonObject{{"childId", "c9"},
                                        {"childName", "新来的孩子"},
                                        {"headIcon", ""},
                                        {"isLeave", "0"}});
        changed.insert("children", children);
        server().setReply("GET", ClassPath, FixtureServer::envelope(0, changed));
        server().setReply("GET", failing, FixtureServer::envelope(1099, QJsonValue(), "忙"));
        QVERIFY(Finger::tap(page->header()->findChild<QWidget*>("reviewPanel")));
        QTRY_VERIFY(m_navigation->topViewController() != page);
        // A toast (here the list's own failure) covers the screen until it fades.
        const auto toastGone = [] {
            return Application::shared()->window()->findChildren<ProgressOverlay*>().isEmpty();
        };
        QTRY_VERIFY(toastGone());
        QVERIFY(Finger::tap(m_navigation->navigationBar()->backButton()));
        QTRY_VERIFY(m_navigation->topViewController() == page &&
                    server().hits("GET", failing) == 2 && !ScreenCheck::progressShowing());
        QVERIFY(ProgressOverlay::recentToasts().contains("忙"));

        // Even though the reload failed, the first tile has to show the new child and open "c9",
        // so the drawn class and the class behind the tiles stay the same.
        QVERIFY(firstTile());
        QCOMPARE(firstTile()->nameLabel()->text(), QString("新来的孩子"));
        QTRY_VERIFY(toastGone());
        QVERIFY(Finger::tap(firstTile()));
        SPWChildDetailViewController* detail = nullptr;
        QTRY_VERIFY((detail = qobject_cast<SPWChildDetailViewController*>(
                         m_navigation->topViewController())));
        QCOMPARE(detail->childId(), OptionalString("c9"));
    }

    // Row 1 is the second class of schoolJson, id 31 + 1 = "32", which the class page and its
    // request are expected to carry.
    void homeOpensTheClassPageOfTheRow() {
        answerSchool(3, "4");
        SPWDirectorViewController* home = showLoadedHome();
        QVERIFY(home);
        server().setReply("GET", ClassPath, FixtureServer::envelope(0, classInfoJson(2)));
        home->table()->tapRow(IndexPath{0, 1});
        auto* page = qobject_cast<SPWClassInfoViewController*>(m_navigation->topViewController());
        QVERIFY(page);
        QCOMPARE(page->classID(), OptionalString("32"));
        QTRY_COMPARE(server().hits("GET", ClassPath), 1);
        QCOMPARE(server().requests().constLast().query.value("classId"), QStringLiteral("32"));
    }

    void menuShowsTheDayAndAsksEachDayOnce() {
        logInDirector(QStringLiteral("5"));
        // The shared cookbook is reset so days cached by earlier tests do not hide requests
        // counted here.
        SPWCookBook::resetSharedInstance();
        // Every day answers its own menu, named by its weekday number.
        server().setResponder([](const RecordedRequest& request) -> std::optional<FixtureReply> {
            if (request.path != CookbookPath)
                return std::nullopt;
            const QDateTime day = QDateTime::fromSecsSinceEpoch(
                request.query.value("date").toLongLong(), Clock::timeZone());
            return FixtureServer::envelope(0, meals(QString::number(day.date().dayOfWeek())));
        });
        auto* menu = new SPWRecipeViewController;
        m_navigation = new NavigationController(menu);
        Application::shared()->setRootViewController(m_navigation);
        const auto breakfast = [menu] {
            auto* cell =
                qobject_cast<SPWRecipeCell*>(menu->tableView()->cellForRow(IndexPath{0, 0}));
            return cell ? cell->recipeLabel()->text() : QString();
        };
        const QString today =
            QString::number(Clock::now().toTimeZone(Clock::timeZone()).date().dayOfWeek());
        QTRY_COMPARE(breakfast(), today + "的牛奶 鸡蛋");
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QStringList names;
        // Five meal sections, each with its name; only the first hides its top separator.
        for (int section = 0; section < 5; ++section) {
            auto* cell =
                qobject_cast<SPWRecipeCell*>(menu->tableView()->cellForRow(IndexPath{section, 0}));
            names.append(cell->recipeNameLabel()->text());
            QCOMPARE(cell->topSeperator()->isVisibleTo(cell), section > 0);
        }
        QCOMPARE(names, (QStringList{"早餐", "加餐", "午餐", "加餐", "晚餐"}));

        SPWWeekView* week = menu->weekView();
        const int asked = server().hits("GET", CookbookPath);
        // Picks a week button other than the selected one; button i is expected to show weekday i
        // + 1, so tapping it fetches one more day.
        const int other = week->selectedIndex() == 0 ? 1 : 0;
        QVERIFY(Finger::tap(week->weekButtons().at(other)));
        QTRY_COMPARE(breakfast(), QString::number(other + 1) + "的牛奶 鸡蛋");
        QCOMPARE(server().hits("GET", CookbookPath), asked + 1);
        // The next week and back: the day already seen comes from the cache.
        QVERIFY(Finger::tap(week->rightButton()));
        QTRY_COMPARE(server().hits("GET", CookbookPath), asked + 2);
        QVERIFY(Finger::tap(week->leftButton()));
        QTRY_COMPARE(breakfast(), QString::number(other + 1) + "的牛奶 鸡蛋");
        QCOMPARE(server().hits("GET", CookbookPath), asked + 2);
        QVERIFY(!ScreenCheck::progressShowing());
    }

    // A meal that needs more than one line shows every line of it, in a row as high as they
    // are, reached from the home through the centre.
    void menuShowsEveryLineOfAMeal() {
        // The menu is reached through the home and the personal centre rather than built directly,
        // and every day answers the same long lunch.
        answerSchool(2, "3");
        SPWCookBook::resetSharedInstance();
        QJsonObject day = meals("1");
        const QString lunch =
            QStringLiteral("米饭、番茄炒蛋、清炒西兰花、紫菜蛋花汤、红烧排骨、凉拌黄瓜、水果拼盘");
        day.insert("lunch", lunch);
        server().setReply("GET", CookbookPath, FixtureServer::envelope(0, day));
        SPWDirectorViewController* home = showLoadedHome();
        QVERIFY(home);
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QVERIFY(Finger::tap(home->view()->findChild<QWidget*>("personalButton")));
        auto* centre =
            qobject_cast<SPWLeaderCenterViewController*>(m_navigation->topViewController());
        QVERIFY(centre);
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QVERIFY(Finger::tap(centre->view()->findChild<QWidget*>("recipeRow")));
        auto* menu = qobject_cast<SPWRecipeViewController*>(m_navigation->topViewController());
        QVERIFY(menu);
        SPWRecipeCell* cell = nullptr;
        QTRY_VERIFY(
            (cell = qobject_cast<SPWRecipeCell*>(menu->tableView()->cellForRow(IndexPath{2, 0}))) &&
            cell->recipeLabel()->text() == lunch);
        Label* label = cell->recipeLabel();
        QCOMPARE(label->shownText(), lunch);
        // The lunch is wider than its label, so showing all of it means wrapping; the drawn text
        // has to fit inside the cell, and nothing on the window may overlap.
        QVERIFY(QFontMetricsF(label->font()).horizontalAdvance(lunch) > label->width());
        const QRectF drawn = label->textRect().translated(label->pos());
        QVERIFY(QRectF(cell->rect()).contains(drawn));
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QVERIFY(ScreenCheck::crowdedTexts(Application::shared()->window()).isEmpty());
    }

    // After a good first day, a refused lookup for the next week must raise no toast, stop the
    // spinner and empty every meal's text while keeping the five meal names.
    void menuHidesItsIndicatorAndEmptiesWhenTheLookupFails() {
        logInDirector(QStringLiteral("5"));
        SPWCookBook::resetSharedInstance();
        server().setReply("GET", CookbookPath, FixtureServer::envelope(0, meals("1")));
        auto* menu = new SPWRecipeViewController;
        m_navigation = new NavigationController(menu);
        Application::shared()->setRootViewController(m_navigation);
        const auto breakfast = [menu] {
            auto* cell =
                qobject_cast<SPWRecipeCell*>(menu->tableView()->cellForRow(IndexPath{0, 0}));
            return cell ? cell->recipeLabel()->text() : QString();
        };
        QTRY_COMPARE(breakfast(), QString("1的牛奶 鸡蛋"));
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        const int asked = server().hits("GET", CookbookPath);
        server().setReply("GET", CookbookPath,
                          FixtureServer::envelope(1099, QJsonValue(), QString("忙")));
        QVERIFY(Finger::tap(menu->weekView()->rightButton()));
        QTRY_COMPARE(server().hits("GET", CookbookPath), asked + 1);
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        // Nothing said; the other day's dishes go, the five meals stay named and empty.
        QVERIFY(!ProgressOverlay::recentToasts().contains("忙"));
        for (int section = 0; section < 5; ++section) {
            auto* cell =
                qobject_cast<SPWRecipeCell*>(menu->tableView()->cellForRow(IndexPath{section, 0}));
            QVERIFY(cell);
            QVERIFY(!cell->recipeNameLabel()->text().isEmpty());
            QCOMPARE(cell->recipeLabel()->text(), QString());
        }
    }

    // The school's first load fails (the server refuses, or sends a school the model cannot
    // take): the top bar is there with its buttons over its strip, the page names the failure
    // and offers to ask again, and the unread broadcast lights the dot. Asking again shows the
    // school; the centre opens from the bar all along.
    void failedFirstLoadKeepsTheBarAndAsksAgain_data() {
        // An empty reply means the server refuses with the given message; the last row sends a
        // school with an extra sickLeaveCount key and code 0, and has no fixed message, so only
        // the label is compared with the last toast.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("server refuses") << QByteArray() << "稍后再试";
        QTest::newRow("server refuses at length")
            << QByteArray()
            << QStringLiteral("学校信息暂时无法读取，系统正在维护升级，请稍后再试或联系管理员。")
                   .repeated(2);
        QJsonObject refused = schoolJson(2, "3");
        refused.insert("sickLeaveCount", "3");
        QTest::newRow("school the model refuses")
            << QJsonDocument(refused).toJson(QJsonDocument::Compact) << "";
    }
    void failedFirstLoadKeepsTheBarAndAsksAgain() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        logInDirector(QStringLiteral("5"));
        server().setReply(
            "GET", SchoolPath,
            reply.isEmpty() ? FixtureServer::envelope(1099, QJsonValue(), message)
                            : FixtureServer::envelope(0, QJsonDocument::fromJson(reply).object()));
        // The broadcast reply is held so the failure view can be checked before the unread
        // broadcast arrives; releaseAll then lets it through and the red dot has to appear.
        FixtureReply unread =
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"id", "1"}, {"is_read", "1"}},
                                                  QJsonObject{{"id", "2"}, {"is_read", "0"}}});
        unread.hold = true;
        server().setReply("GET", MessagePath, unread);
        auto* home = new SPWDirectorViewController;
        m_navigation = new NavigationController(home);
        Application::shared()->setRootViewController(m_navigation);
        QWidget* failed = nullptr;
        QTRY_VERIFY((failed = home->view()->findChild<QWidget*>("loadFailedView")) &&
                    failed->isVisibleTo(home->view()));
        QTRY_VERIFY(!ProgressOverlay::recentToasts().isEmpty());
        const QString shown = ProgressOverlay::recentToasts().constLast();
        if (!message.isEmpty())
            QCOMPARE(shown, message);
        QCOMPARE(failed->findChild<Label*>("loadFailedMessage")->text(), shown);
        // Every line of it.
        QCOMPARE(failed->findChild<Label*>("loadFailedMessage")->shownText(), shown);
        QTRY_COMPARE(server().heldCount(), 1);
        server().releaseAll();
        QTRY_VERIFY(home->broadcastButton()->showsNewMark());
        // On the button, where the finger and the eye find it, not clipped by its edge.
        SPWBroadcastButton* button = home->broadcastButton();
        // The dot sits at (35, 5) on the broadcast button and wholly inside it. The sampled top
        // pixel matches the bar's colour even though nothing was scrolled.
        QCOMPARE(ViewGeometry::frame(button->redDot()).topLeft(), QPointF(35, 5));
        QVERIFY(QRectF(button->rect()).contains(ViewGeometry::frame(button->redDot())));
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        const QImage drawn = ScreenCheck::render();
        QCOMPARE(drawn.pixelColor(QPoint(drawn.width() / 2, 4 * drawn.devicePixelRatio())),
                 QColor(77, 201, 227));
        QVERIFY(ScreenCheck::unreadableTexts(home->view()).isEmpty());
        QVERIFY(ScreenCheck::capture(QStringLiteral("director-LoadFailed")));

        // The centre, where the director signs out, opens from the bar.
        QVERIFY(Finger::tap(home->view()->findChild<QWidget*>("personalButton")));
        QVERIFY(qobject_cast<SPWLeaderCenterViewController*>(m_navigation->topViewController()));
        // The centre asks for the school too; back on the home, the home asks again.
        QTRY_COMPARE(server().hits("GET", SchoolPath), 2);
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        m_navigation->popViewController(false);
        QTRY_COMPARE(server().hits("GET", SchoolPath), 3);
        QTRY_VERIFY(!ScreenCheck::progressShowing());
        QVERIFY(failed->isVisibleTo(home->view()));

        // The successful reply is set before the reload tap, and the tap waits for the toast to
        // fade because an overlay would catch it.
        server().setReply("GET", SchoolPath, FixtureServer::envelope(0, schoolJson(2, "3")));
        // The last failure's toast covers the page until it fades.
        QTRY_VERIFY(Application::shared()->window()->findChildren<ProgressOverlay*>().isEmpty());
        QVERIFY(Finger::tap(failed->findChild<QWidget*>("reloadButton")));
        QTRY_VERIFY(home->table()->tableHeaderView() != nullptr);
        QCOMPARE(server().hits("GET", SchoolPath), 4);
        QVERIFY(!failed->isVisibleTo(home->view()));
        QCOMPARE(names(home), (QStringList{"小一班", "中一班"}));
    }

    // A returning director: the welcome screen logs in again, and the home asks for the school
    // as it is built, before its page. The school and the broadcasts are asked once each, the
    // cards and the header show the school, and the picture under the header waits for the
    // header, then shows the school's own picture, made once, at the pixels it is drawn at.
    void returningStartAsksOnceAndShowsTheSchool() {
        // Stops the app from watching the system network and fixes reachability through an
        // override; Restore clears the override when the function returns, including an early
        // return from a failed check.
        AppDelegate::Services services = AppDelegate::services();
        services.watchSystemNetwork = false;
        AppDelegate::setServices(services);
        Reachability::setOverride(true, false);
        struct Restore {
            ~Restore() { Reachability::clearOverride(); }
        } restore;
        const QString picturePath = QStringLiteral("/pictures/school.png");
        FixtureReply pictureReply;
        pictureReply.contentType = "image/png";
        const QSize pictureSize(40, 20);
        pictureReply.body = FixtureServer::png(pictureSize, Qt::darkGreen);
        // The school's banner picture is served by the fixture server, and schoolImg points at it
        // through the server's base URL.
        server().setReply("GET", picturePath, pictureReply);
        server().setReply(
            "POST", "/api/user/login",
            FixtureServer::envelope(
                0,
                QJsonObject{{"uid", "7"}, {"identity", "0"}, {"schoolId", "5"}, {"token", "tok"}}));
        QJsonObject school = schoolJson(6, "3");
        school.insert("schoolImg", server().baseUrl() + picturePath.mid(1));
        server().setReply("GET", SchoolPath, FixtureServer::envelope(0, school));
        server().setReply("GET", MessagePath, FixtureServer::envelope(0, QJsonArray()));
        logInDirector(QStringLiteral("5"));
        // Stored credentials let the relaunched welcome screen log in on its own, which is the one
        // login POST counted at the end.
        SPWLoginHandler().saveCellNum(QStringLiteral("13800000001"));
        SPWLoginHandler().savePassword(QStringLiteral("secret1"));
        TestEnvironment::relaunch();

        // Counts the pictures the image loader makes; one is expected, for the banner, named by
        // its URL and the form computed from the banner's size, cover fit and pixel ratio.
        QSignalSpy made(ImageLoader::shared(), &ImageLoader::makingPicture);
        // The picture travels while the header and the classes are built: it is asked for
        // before the header shows, not once the page is done.
        bool askedBeforeTheHeader = false;
        // Records, when the picture is made, whether the home is on screen without its header yet;
        // the scope guard removes the connection so it does not outlive the lambda's references.
        const QMetaObject::Connection asking =
            connect(ImageLoader::shared(), &ImageLoader::makingPicture, this, [&] {
                SPWDirectorViewController* shown = directorOnScreen();
                askedBeforeTheHeader = shown && !shown->table()->tableHeaderView();
            });
        const auto stopAsking = qScopeGuard([asking] { QObject::disconnect(asking); });
        m_fixture->launch();
        SPWDirectorViewController* home = nullptr;
        QTRY_VERIFY((home = directorOnScreen()));
        // The banner may only be visible once the header exists.
        QVERIFY(!home->banner()->isVisible() || home->table()->tableHeaderView());
        QTRY_VERIFY(home->table()->tableHeaderView() != nullptr);
        QVERIFY(ScreenTestFixture::settled());
        QCOMPARE(names(home),
                 (QStringList{"小一班", "中一班", "大一班", "小二班", "中二班", "大二班"}));
        QCOMPARE(home->header()->findChild<Label*>("schoolName")->text(),
                 QStringLiteral("阳光幼儿园"));
        QVERIFY(home->banner()->isVisible());
        QTRY_COMPARE(home->banner()->image().pixelSize(), pictureSize);
        ImageView* banner = home->banner();
        QCOMPARE(made.size(), 1);
        QVERIFY(askedBeforeTheHeader);
        QCOMPARE(made.first(),
                 (QVariantList{QUrl(school.value("schoolImg").toString()),
                               ImageForm::forBox(banner->size(), ImageForm::Fit::Cover,
                                                 ImageForm::ratioOf(*banner))
                                   .name}));
        // One request each for login, school, broadcasts and picture, and no toast at all.
        QCOMPARE(server().hits("POST", "/api/user/login"), 1);
        QCOMPARE(server().hits("GET", SchoolPath), 1);
        QCOMPARE(server().hits("GET", MessagePath), 1);
        QCOMPARE(server().hits("GET", picturePath), 1);
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // With the home on screen, the broadcast notification has to make it ask again for both the
    // school and the broadcasts.
    void broadcastNotificationReloadsWhileShown() {
        answerSchool(2, "3");
        SPWDirectorViewController* home = showLoadedHome();
        QVERIFY(home);
        QTRY_COMPARE(server().hits("GET", MessagePath), 1);
        NotificationCenter::defaultCenter().post("SPWReceivedBroadcastNotification");
        QTRY_COMPARE(server().hits("GET", SchoolPath), 2);
        QTRY_COMPARE(server().hits("GET", MessagePath), 2);
    }
};

// QTEST_MAIN creates the application and runs every private slot between init() and cleanup(); the
// .moc include supplies the meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(DirectorHomeTest)
#include "tst_directorhome.moc"
