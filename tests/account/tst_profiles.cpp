// What staff and parents read and keep about themselves and their school: the staff's personal
// information with the director's public-phone choice, the school introduction and the contacts.

#include "account/SPWContactsViewController.h"
#include "account/SPWEditInfoViewController.h"
#include "account/SPWSchoolIntroViewController.h"
#include "app/SPWStoryboards.h"
#include "models/SPWSchoolInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "support/FieldDragCheck.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWPersonCell.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>

namespace {
// Puts a logged-in user into the shared session with uid "12", the given identity, school id and
// gender, the name 吴老师, the cell number 13900001111 and current child 301. The tests below compare
// screen fields and request parameters against exactly these values.
void logIn(const QString& identity, const QString& schoolId, const OptionalString& gender) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(identity);
    user->setSchoolID(schoolId);
    user->setName(QStringLiteral("吴老师"));
    user->setGender(gender);
    user->setCellNumber(QStringLiteral("13900001111"));
    user->setNowChildID(QStringLiteral("301"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}
} // namespace

// Each test slot gets a new fixture and a new navigation stack from init. A screen is pushed onto
// a blank root controller, so a stack of size 1 means the screen has popped itself.
class ProfilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    QPointer<NavigationController> m_navigation;

    // Reduces the recorded requests to "METHOD path" with the five characters "/api/" cut off, in
    // the order they were sent. For example, POST /api/user/createUserInfo becomes "POST
    // user/createUserInfo". Requests outside /api/ are dropped, so the comparisons see only the
    // API calls.
    QStringList apiLog() const {
        QStringList log;
        for (const RecordedRequest& request : m_fixture->server().requests()) {
            if (request.path.startsWith("/api/"))
                log << QString::fromLatin1(request.method) + ' ' + request.path.mid(5);
        }
        return log;
    }
    // Pushes without animation, so the screen is on top as soon as the call returns.
    void push(ViewController* screen) { m_navigation->pushViewController(screen, false); }

private Q_SLOTS:
    // Replaces the fixture and the root view controller for every test, so no screen or recorded
    // request carries over from an earlier test.
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
    }
    // Ends any text editing before the fixture is dropped, so a field left focused by one test is
    // not still editing in the next.
    void cleanup() {
        TextField::resignFirstResponder();
        m_fixture.reset();
    }

    // ---- the staff's personal information

    void staffSaveSendsWhatChanged_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("schoolRecord"); // the director's centre hands one over
        QTest::addColumn<QString>("schoolId");
        QTest::addColumn<bool>("noGender");
        QTest::addColumn<bool>("newName");
        QTest::addColumn<bool>("toggle");
        // This is the row count of section 0. Every row with 5 rows is a director (identity "0")
        // with a school record; teachers, and the director without the record, get 4.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("requests");

        // These are the expected requests in apiLog form. When both are sent, the details come
        // first.
        const QString details = "POST user/createUserInfo";
        const QString openState = "GET school/UpdateUserInfoIsOpenState";
        // Saving with no changes sends nothing, but the screen must still close.
        QTest::newRow("teacher, nothing changed")
            << "1" << false << "1" << false << false << false << 4 << QStringList{};
        QTest::newRow("teacher, new name")
            << "1" << false << "1" << false << true << false << 4 << QStringList{details};
        // A missing stored gender alone is enough to send the details, even though nothing was
        // typed.
        QTest::newRow("teacher without a stored gender")
            << "1" << false << "1" << true << false << false << 4 << QStringList{details};
        // Only the public-phone choice changed, so only the open-state request goes out.
        QTest::newRow("director, phone made private")
            << "0" << true << "1" << false << false << true << 5 << QStringList{openState};
        QTest::newRow("director, new name and private phone")
            << "0" << true << "1" << false << true << true << 5 << QStringList{details, openState};
        // With school id "0" the toggle is tapped but no open-state request is sent. The record
        // also keeps isOpen true, as checked after the save.
        QTest::newRow("director before the school exists")
            << "0" << true << "0" << false << true << true << 5 << QStringList{details};
        // Without the school there is no choice to show or send.
        QTest::newRow("director without the school record")
            << "0" << false << "1" << false << true << false << 4 << QStringList{details};
    }
    void staffSaveSendsWhatChanged() {
        QFETCH(QString, identity);
        QFETCH(bool, schoolRecord);
        QFETCH(QString, schoolId);
        QFETCH(bool, noGender);
        QFETCH(bool, newName);
        QFETCH(bool, toggle);
        QFETCH(int, rows);
        QFETCH(QStringList, requests);

        // Gender "2" stands for a stored value; an empty OptionalString stands for none.
        logIn(identity, schoolId, noGender ? OptionalString() : OptionalString("2"));
        // Both endpoints answer with a success envelope, so a save that sends either request can
        // complete and close.
        m_fixture->server().setReply("POST", "/api/user/createUserInfo",
                                     FixtureServer::envelope(0));
        m_fixture->server().setReply("GET", "/api/school/UpdateUserInfoIsOpenState",
                                     FixtureServer::envelope(0));
        // Stays null when there is no school record, so the screen receives no school info.
        std::shared_ptr<SPWSchoolInfo> school;
        if (schoolRecord) {
            school = std::make_shared<SPWSchoolInfo>();
            // Starting at true means one tap on the button turns the phone private.
            school->setIsOpen(true);
        }
        auto* screen = qobject_cast<SPWEditInfoViewController*>(
            Storyboard::instantiate(SPWStoryboards::Leader, "SPWEditInfoViewController"));
        screen->setSchoolInfo(school);
        push(screen);
        // The row count is checked right after the push, before any tap.
        QCOMPARE(screen->numberOfRows(screen->tableView(), 0), rows);
        QCOMPARE(screen->nameTextField()->text(), QString("吴老师"));
        QCOMPARE(screen->phoneTextField()->text(), QString("13900001111"));
        // The toggle is tapped before the name is edited.
        if (toggle)
            QVERIFY(Finger::tap(screen->isOpenButton()));
        if (newName) {
            QVERIFY(Finger::tap(screen->nameTextField()));
            // Moving to the end before typing appends 好, so the sent name becomes 吴老师好.
            QVERIFY(Finger::press(Qt::Key_End));
            QVERIFY(Finger::type("好"));
        }
        QVERIFY(Finger::tap(screen->saveButton()));
        // Waits until the screen has popped and only the root controller is left.
        QTRY_COMPARE(m_navigation->viewControllers().size(), 1);
        QCOMPARE(apiLog(), requests);
        if (school)
            QCOMPARE(school->isOpen(), !toggle || schoolId == "0");
        // Every details request must carry the name exactly as it reads on screen after editing.
        for (const RecordedRequest& request : m_fixture->server().requests()) {
            if (request.path == "/api/user/createUserInfo")
                QCOMPARE(request.form.value("userName"), QString(newName ? "吴老师好" : "吴老师"));
        }
    }

    // An empty phone must block the save. In that case the screen shows a toast, sends no request
    // and stays on top.
    void staffSaveNeedsNameAndPhone() {
        logIn("1", "1", QStringLiteral("2"));
        auto* screen = qobject_cast<SPWEditInfoViewController*>(
            Storyboard::instantiate(SPWStoryboards::Leader, "SPWEditInfoViewController"));
        push(screen);
        // Takes a screenshot of the teacher form and checks that it has no unreadable text.
        QVERIFY(ScreenCheck::capture("profiles-edit-info-teacher"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()).join(", "),
                 QString());
        QVERIFY(Finger::tap(screen->phoneTextField()));
        QVERIFY(Finger::press(Qt::Key_End));
        // Eleven backspaces from the end delete every digit of the 11-digit number 13900001111.
        for (int i = 0; i < 11; ++i)
            QVERIFY(Finger::press(Qt::Key_Backspace));
        QVERIFY(Finger::tap(screen->saveButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请输入电话"});
        QCOMPARE(apiLog(), QStringList());
        QCOMPARE(m_navigation->topViewController(), screen);
    }

    // The form scrolls, and a drag across the name being typed selects it instead of moving the
    // form; a drag from the phone, not being edited, moves the form and leaves the name editing.
    void aDragSelectsOnlyInTheFieldBeingTyped() {
        logIn("1", "1", QStringLiteral("2"));
        auto* screen = qobject_cast<SPWEditInfoViewController*>(
            Storyboard::instantiate(SPWStoryboards::Leader, "SPWEditInfoViewController"));
        push(screen);
        QString failure;
        // The helper writes what went wrong into failure, and QVERIFY2 prints it when the check
        // fails.
        QVERIFY2(FieldDragCheck::selectsOnlyInTheFieldBeingEdited(
                     screen->tableView(), screen->nameTextField(), screen->phoneTextField(),
                     QStringLiteral("吴老师"), &failure),
                 qPrintable(failure));
    }

    // ---- the school

    void introductionShowsTheSchool_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("loads");
        // A non-empty picture address should end up as the banner's image URL.
        QTest::newRow("with a picture") << "http://127.0.0.1:1/banner.png" << true;
        // With an empty picture the banner URL must stay empty.
        QTest::newRow("without a picture") << "" << false;
    }
    void introductionShowsTheSchool() {
        QFETCH(QString, picture);
        QFETCH(bool, loads);
        // Identity "2" with no gender; the school id "1" is kept.
        logIn("2", "1", std::nullopt);
        // The two newlines split the intro into three paragraphs, which the block count below
        // expects.
        const QString intro = "阳光幼儿园创办于2008年。\n我们相信每个孩子都是一颗种子。\n欢迎您！";
        m_fixture->server().setReply(
            "GET", "/api/school/GetSchoolIntro",
            FixtureServer::envelope(0, QJsonObject{{"intro", intro},
                                                   {"schoolName", "阳光幼儿园"},
                                                   {"schoolImg", picture}}));
        auto* screen = new SPWSchoolIntroViewController;
        push(screen);
        // The school name is shown framed by " ● " on each side.
        QTRY_COMPARE(screen->schoolNameLabel()->text(), QString(" ● 阳光幼儿园 ● "));
        QCOMPARE(screen->textView()->text(), intro);
        // Every paragraph keeps the 5-point spacing between its lines.
        int blocks = 0;
        // Walks every text block of the document, counting them as it goes.
        for (QTextBlock block = screen->textView()->document()->begin(); block.isValid();
             block = block.next(), ++blocks) {
            // LineDistanceHeight adds the given height between lines, so 5.0 means five extra
            // points.
            QCOMPARE(block.blockFormat().lineHeightType(),
                     int(QTextBlockFormat::LineDistanceHeight));
            QCOMPARE(block.blockFormat().lineHeight(), 5.0);
        }
        QCOMPARE(blocks, 3);
        // The banner URL is empty exactly when no picture was sent.
        QCOMPARE(screen->bannerImage()->imageUrl().isEmpty(), !loads);
        // Exactly one request is expected, the intro fetch.
        QCOMPARE(apiLog(), QStringList{"GET school/GetSchoolIntro"});
        // The screenshot and text check run only in the case without a picture.
        if (!loads) {
            QVERIFY(ScreenCheck::capture("profiles-school-intro"));
            QTRY_COMPARE(ScreenCheck::unreadableTexts(screen->view()).join(", "), QString());
        }
    }

    // Two contacts are loaded. Tapping the second asks for confirmation, and confirming opens a
    // tel: URL for that contact's mobile number.
    void contactsCallThroughThePrompt() {
        logIn("2", "1", std::nullopt);
        m_fixture->server().setReply(
            "GET", "/api/parent/getSchoolAddressList",
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"headIcon", ""},
                                                              {"name", "王园长"},
                                                              {"job", "园长"},
                                                              {"mobile", "13800000001"}},
                                                  QJsonObject{{"headIcon", ""},
                                                              {"name", "李晓静"},
                                                              {"job", "班主任"},
                                                              {"mobile", "13800000002"}}}));
        auto* screen = new SPWContactsViewController;
        push(screen);
        QTRY_COMPARE(screen->tableView()->numberOfRows(0), 2);
        // The request must name the current child, 301, set in logIn.
        QCOMPARE(m_fixture->server().requests().last().query.value("childId"), QString("301"));
        // Waits for the progress overlay to go away before taking the screenshot.
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        QVERIFY(ScreenCheck::capture("profiles-contacts"));
        QTRY_COMPARE(ScreenCheck::unreadableTexts(screen->view()).join(", "), QString());

        SPWPersonCell* cell = nullptr;
        // The pair {0, 1} picks the second contact, as the prompt for 13800000002 confirms. The
        // cell may not exist yet, so the lookup is retried.
        QTRY_VERIFY((cell = qobject_cast<SPWPersonCell*>(screen->tableView()->cellForRow({0, 1}))));
        QVERIFY(Finger::tap(cell));
        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        // Exactly one popup must be showing after the tap.
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().message, QString("是否拨打电话：13800000002"));
        // Tapping 确定 confirms the call.
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        // The opened URL is the tel: scheme followed by the mobile number from the prompt.
        QCOMPARE(Application::shared()->openedURLs().last().toString(), QString("tel:13800000002"));
    }

    // Without a current child the screen shows one toast, shows an empty list and sends no
    // request.
    void contactsWithoutACurrentChildAskNothing() {
        logIn("2", "1", std::nullopt);
        // Clears the child after logIn, so the session user has no current child.
        SPWSession::sharedInstance()->loggedInUser()->setNowChildID(QString());
        auto* screen = new SPWContactsViewController;
        push(screen);
        QTRY_COMPARE(ProgressOverlay::recentToasts().size(), 1);
        QCOMPARE(screen->tableView()->numberOfRows(0), 0);
        QCOMPARE(apiLog(), QStringList());
    }
};

// Runs every private slot in turn, feeding each one every row from its _data function.
QTEST_MAIN(ProfilesTest)
#include "tst_profiles.moc"
