/*
 * Tests the settings screen of a logged-in user and the screens it opens. The tests check which
 * rows each identity sees, where each row leads, app sharing, the picture-cache sweep, and logout
 * while replies are still under way. They also cover a sign-in-elsewhere answer under a progress
 * overlay, the about and agreement pages, and how feedback is counted, limited and sent. init
 * gives each test a fresh fixture, points the image loader's disk cache at the test object's
 * temporary folder and resets ShareKit; cleanup takes focus from any text field before dropping
 * the fixture. showSettings logs in before building a two-level stack, and top<T>() then reads
 * whatever the last tap pushed. Held fixture replies let tests act while requests are in flight
 * and release them later.
 */
#include "account/SPWAboutViewController.h"
#include "account/SPWBindingTelViewController.h"
#include "account/SPWBingdingTelView.h"
#include "account/SPWFeedbackViewController.h"
#include "account/SPWLoginViewController.h"
#include "account/SPWSettingsViewController.h"
#include "account/SPWTeacherInputInviteCodeViewController.h"
#include "account/SPWUserAgreementViewController.h"
#include "app/AppDelegate.h"
#include "common/AppDelegateCalls.h"
#include "common/SPWTools.h"
#include "family/SPWDirectorPushViewController.h"
#include "family/SPWParentPushViewController.h"
#include "family/SPWTeacherPushViewController.h"
#include "models/SPWSession.h"
#include "models/SPWUploadMgr.h"
#include "models/handlers/SPWCheckTelHandler.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ShareKit.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <memory>

namespace {
// Route of the upload-token request that the logout test holds until after signing out.
const QString TokenRoute = QStringLiteral("/api/Qiniu/getUploadToken");

// Like a plain login, but with a mobile number, the same one the logout and re-login tests store
// and type.
void logIn(const QString& identity) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(identity);
    user->setMobile(QStringLiteral("13800000001"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// The expected share text and link end with the deployment setting share/productAddress, so the
// test follows whatever value the deployment holds.
QString productAddress() {
    return DeploymentSettings::instance().value("share/productAddress").toString();
}
} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    QPointer<NavigationController> m_navigation;
    // A member, so one temporary folder serves every test of this object; the cache-sweep test
    // writes its pictures into it.
    QTemporaryDir m_pictureCache;

    // The settings of a logged-in user, on top of a screen standing for the user's centre.
    SPWSettingsViewController* showSettings(const QString& identity) {
        // Logs in first, so the settings screen reads the identity when it is built.
        logIn(identity);
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        auto* settings = new SPWSettingsViewController;
        m_navigation->pushViewController(settings, false);
        // Shows the window, so finger taps, screenshots and visibility checks reach real widgets.
        Application::shared()->makeKeyAndVisible();
        return settings;
    }

    // Returns null when the top controller is not a T; the sign-in-elsewhere test uses this to
    // tell the feedback screen from the push screen.
    template <class T>
    T* top() const {
        return qobject_cast<T*>(m_navigation->topViewController());
    }

    SPWAboutViewController* showAbout() {
        SPWSettingsViewController* settings = showSettings("2");
        // Both helpers log in as a parent and open their row with tapRow; the pointer they return
        // is null if something else was pushed.
        settings->tableView()->tapRow({0, SPWSettingsViewController::AboutRow});
        return top<SPWAboutViewController>();
    }

    SPWFeedbackViewController* showFeedback() {
        SPWSettingsViewController* settings = showSettings("2");
        settings->tableView()->tapRow({0, SPWSettingsViewController::FeedbackRow});
        return top<SPWFeedbackViewController>();
    }

private Q_SLOTS:
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        ImageLoader::shared()->setDiskCacheDirectory(m_pictureCache.path());
        // ShareKit is reset on both sides of a test, so installed targets and recorded posts never
        // carry over.
        ShareKit::instance().reset();
    }

    void cleanup() {
        // Takes away text-field focus before the fixture and its screens go.
        TextField::resignFirstResponder();
        m_fixture.reset();
        ShareKit::instance().reset();
    }

    // Row 0 is a teacher's; row 1 waits for the store's "online" answer.
    void rowsEachUserSees_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<OptionalString>("onlineParam");
        QTest::addColumn<bool>("relink");
        QTest::addColumn<bool>("share");
        // The relink row belongs to teachers only, and the share row shows only when OnlineParam
        // is "1"; with no stored value, as for the director, it stays hidden.
        QTest::newRow("director, no store answer") << "0" << OptionalString() << false << false;
        QTest::newRow("teacher, offline") << "1" << OptionalString("0") << true << false;
        QTest::newRow("teacher, online") << "1" << OptionalString("1") << true << true;
        QTest::newRow("parent, online") << "2" << OptionalString("1") << false << true;
    }
    void rowsEachUserSees() {
        QFETCH(QString, identity);
        QFETCH(OptionalString, onlineParam);
        QFETCH(bool, relink);
        QFETCH(bool, share);
        // Stored before showSettings, so the table is laid out with it.
        UserDefaults::standard().setString("OnlineParam", onlineParam);
        SPWSettingsViewController* settings = showSettings(identity);
        TableView* table = settings->tableView();
        // Hidden rows get height 0 instead of being removed, so the other row indexes never move;
        // visible rows are 45 high.
        QCOMPARE(table->rectForRow({0, SPWSettingsViewController::RelinkSchoolRow}).height(),
                 relink ? 45.0 : 0.0);
        QCOMPARE(table->rectForRow({0, SPWSettingsViewController::ShareRow}).height(),
                 share ? 45.0 : 0.0);
        // Every row from BindingTelRow up to RowCount is shown for every identity.
        for (int row = SPWSettingsViewController::BindingTelRow;
             row < SPWSettingsViewController::RowCount; ++row)
            QCOMPARE(table->rectForRow({0, row}).height(), 45.0);
        // A hidden relink row also has no cell at all.
        QCOMPARE(bool(table->cellForRow({0, SPWSettingsViewController::RelinkSchoolRow})), relink);
        QVERIFY(ScreenCheck::capture(QStringLiteral("settings-%1").arg(identity)));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }

    // Where each row leads; the push settings follow the identity code.
    void rowsOpenTheirScreens_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("screen");
        // Rows are raw indexes here: 0 re-links, 2 binds the phone, 3 opens push settings, 5
        // feedback and 6 about.
        QTest::newRow("teacher re-links") << "1" << 0 << "SPWTeacherInputInviteCodeViewController";
        QTest::newRow("phone binding") << "2" << 2 << "SPWBindingTelViewController";
        QTest::newRow("director's push") << "0" << 3 << "SPWDirectorPushViewController";
        QTest::newRow("teacher's push") << "1" << 3 << "SPWTeacherPushViewController";
        QTest::newRow("parent's push") << "2" << 3 << "SPWParentPushViewController";
        // Identity "7" is none of the three codes and still gets the parent's push screen.
        QTest::newRow("unknown identity gets the parent's")
            << "7" << 3 << "SPWParentPushViewController";
        QTest::newRow("feedback") << "0" << 5 << "SPWFeedbackViewController";
        QTest::newRow("about") << "2" << 6 << "SPWAboutViewController";
    }
    void rowsOpenTheirScreens() {
        QFETCH(QString, identity);
        QFETCH(int, row);
        QFETCH(QString, screen);
        SPWSettingsViewController* settings = showSettings(identity);
        // A real finger tap on the cell rather than tapRow, so the selection the row keeps is the
        // one a user leaves.
        QWidget* cell = settings->tableView()->cellForRow({0, row});
        QVERIFY(cell);
        QVERIFY(Finger::tap(cell));
        QCOMPARE(QString(m_navigation->topViewController()->metaObject()->className()), screen);
        // The touched row stays selected.
        QCOMPARE(settings->tableView()->indexPathForSelectedRow(),
                 std::optional(IndexPath{0, row}));
    }

    void shareRowSharesTheApp() {
        // OnlineParam "1" makes the share row visible; only the messaging chat target is marked
        // installed.
        UserDefaults::standard().setString("OnlineParam", QStringLiteral("1"));
        ShareKit::instance().setInstalled(ShareKit::Target::MessagingChat, true);
        SPWSettingsViewController* settings = showSettings("2");
        // Row 1 is the share row.
        QVERIFY(Finger::tap(settings->tableView()->cellForRow({0, 1})));
        SPWShareView* panel = settings->shareView();
        QVERIFY(panel && panel->isVisible());
        // Over the navigation bar too.
        QCOMPARE(panel->parentWidget(), Application::shared()->window());
        // Button 0 is the messaging chat target; its one post carries the fixed sentence followed
        // by productAddress, productAddress as the link, a title and an image.
        QVERIFY(Finger::tap(panel->targetButtons().at(0)));
        const QList<ShareKit::Post> posts = ShareKit::instance().posts();
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().target, ShareKit::Target::MessagingChat);
        QCOMPARE(posts.first().text,
                 "小苗圃，一个让幼儿园和家长更了解孩子的App。下载地址: " + productAddress());
        QCOMPARE(posts.first().settings.title, QString("专注细节， 陪伴成长"));
        QCOMPARE(posts.first().settings.link, productAddress());
        QVERIFY(!posts.first().image.isNull());
        // The screen tells the kit to share a choice of its icon sheet at once.
        QVERIFY(posts.first().direct);

        // The micro-blog is not installed: nothing is posted, and nothing is said.
        settings->tableView()->tapRow({0, 1});
        QVERIFY(Finger::tap(panel->targetButtons().at(2)));
        QCOMPARE(ShareKit::instance().posts().size(), 1);
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void cacheSweepKeepsTheLastWeek() {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDir folder(m_pictureCache.path());
        // Writes a small file and backdates its modification time by daysOld days; a failing
        // QVERIFY here returns from the lambda and still marks the test failed.
        const auto picture = [&](const QString& name, int daysOld) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("png");
            file.flush();
            QVERIFY(file.setFileTime(now.addDays(-daysOld), QFileDevice::FileModificationTime));
        };
        // 8 days is past the last week and 6 days inside it, so the sweep must delete only "old".
        picture("old", 8);
        picture("recent", 6);
        SPWSettingsViewController* settings = showSettings("0");
        // Row 4 is the clear-cache row.
        QVERIFY(Finger::tap(settings->tableView()->cellForRow({0, 4})));
        // Again at once, while the first toast still covers the window.
        settings->tableView()->tapRow({0, 4});
        // Each of the two taps shows its own toast, even though the first toast is still up when
        // the second tap comes.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList({"已清除", "已清除"}));
        QVERIFY(!folder.exists("old"));
        QVERIFY(folder.exists("recent"));
    }

    // Signing out leaves nothing to sign in with, and nothing that arrives later brings it back.
    void logoutClearsTheCredentialsAndLateRepliesChangeNothing() {
        // Credentials that logout must remove: phone and password in the user strings and an
        // upload token in the keychain.
        SPWTools::setUserInfoWithString(QStringLiteral("13800000001"), "SPWLogin_CellNumber");
        SPWTools::setUserInfoWithString(QStringLiteral("secret1"), "SPWLogin_Password");
        Keychain::setString(SPWUploadMgr::TokenKey, QStringLiteral("tok:old"));
        SPWSettingsViewController* settings = showSettings("1");
        // Replies under way when the user signs out: a new upload token, a user refresh, and a
        // request the server answers as signed in elsewhere.
        FixtureReply token = FixtureServer::envelope(0, QJsonObject{{"uploadToken", "tok:late"}});
        token.hold = true;
        // Each queued reply is served once; hold keeps all three pending until releaseAll, so they
        // arrive only after logout.
        m_fixture->server().queueReplies("GET", TokenRoute, {token});
        FixtureReply refresh = FixtureServer::envelope(
            0, QJsonObject{{"uid", "12"}, {"identity", "1"}, {"token", "tok"}});
        refresh.hold = true;
        m_fixture->server().queueReplies("GET", "/api/user/getUserInfo", {refresh});
        FixtureReply elsewhere = FixtureServer::envelope(1002);
        elsewhere.hold = true;
        m_fixture->server().queueReplies("GET", "/api/School/DetectionMobile", {elsewhere});
        // Starts the three requests; a held count of 3 proves all are in flight before the logout
        // tap.
        SPWUploadMgr::GetInstance()->getQiNiuToken();
        SPWSession::sharedInstance()->updateUserInfoFromServer();
        auto check = std::make_shared<SPWCheckTelHandler>();
        check->setupCheckTelWithTel(QStringLiteral("13800000001"));
        SPWSession::sharedInstance()->addHandler(check);
        QTRY_COMPARE(m_fixture->server().heldCount(), 3);

        QVERIFY(Finger::tap(settings->logoutButton()));
        // Logout puts the login screen at the root; it is remembered to show later that no late
        // reply replaces it.
        QVERIFY(AppDelegateCalls::shared()->isRootViewControllerIsLogin());
        ViewController* login = Application::shared()->rootViewController();
        // Checks every store: the user strings, the keychain password, the upload token, the
        // session's login state and user, and the cached uid and app key.
        const auto signedOut = [] {
            QCOMPARE(SPWTools::getUserString("SPWLogin_CellNumber"), OptionalString());
            QCOMPARE(SPWTools::getUserString("SPWLogin_Password"), OptionalString());
            QCOMPARE(Keychain::string("SPWLogin_Password"), OptionalString());
            QCOMPARE(SPWUploadMgr::uploadToken(), OptionalString());
            QVERIFY(!SPWSession::sharedInstance()->isLoggedIn());
            QVERIFY(!SPWSession::sharedInstance()->loggedInUser());
            QCOMPARE(SPWSession::getCachedUID(), OptionalString());
            QCOMPARE(SPWSession::getCachedAppKey(), OptionalString());
        };
        signedOut();

        // After releasing, waits until no handler is executing and runs posted events once more,
        // so follow-up work of the late replies has happened before the second check.
        m_fixture->server().releaseAll();
        QTRY_VERIFY(SPWSession::sharedInstance()->handlerQueue().executingCount() == 0);
        QCoreApplication::processEvents();
        signedOut();
        // The late replies, the sign-in-elsewhere answer included, leave the same login root and
        // no alert.
        QCOMPARE(Application::shared()->rootViewController(), login);
        QVERIFY(!UiTestHooks::isPopupVisible());

        // The next launch finds nobody and opens the login screen without signing in.
        m_fixture->closeScreens();
        TestEnvironment::relaunch();
        m_fixture->launch();
        QTRY_VERIFY(AppDelegateCalls::shared()->isRootViewControllerIsLogin());
        QCoreApplication::processEvents();
        QCOMPARE(m_fixture->server().hits("POST", "/api/user/login"), 0);
    }

    // A request answered "signed in elsewhere" while its progress covers the screen, over the
    // whole window (a list screen) or over the page: the login that follows lies bare under the
    // one alert, and takes taps and keys until the user is signed in again.
    void signedInElsewhereUnderProgressLeavesALoginThatWorks_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("path");
        QTest::newRow("push settings")
            << int(SPWSettingsViewController::PushRow) << "/api/user/getPushConfig";
        QTest::newRow("feedback") << int(SPWSettingsViewController::FeedbackRow)
                                  << "/api/message/feedBack";
    }
    void signedInElsewhereUnderProgressLeavesALoginThatWorks() {
        QFETCH(int, row);
        QFETCH(QString, path);
        FixtureServer& server = m_fixture->server();
        FixtureReply elsewhere = FixtureServer::envelope(1002);
        elsewhere.hold = true;
        server.queueReplies("POST", path, {elsewhere});
        // A launched app, which answers a sign-in elsewhere.
        m_fixture->launch();
        QTRY_VERIFY(AppDelegateCalls::shared()->isRootViewControllerIsLogin());
        SPWSettingsViewController* settings = showSettings("2");
        QVERIFY(Finger::tap(settings->tableView()->cellForRow({0, row})));
        // Only the feedback screen needs text and a commit before it sends; the push screen sends
        // when it opens.
        if (auto* feedback = top<SPWFeedbackViewController>()) {
            QVERIFY(Finger::tap(feedback->textView()));
            QVERIFY(Finger::type(QStringLiteral("希望增加相册功能")));
            QVERIFY(Finger::tap(feedback->commitButton()));
        }
        QTRY_COMPARE(server.heldCount(), 1);
        ViewController* screen = m_navigation->topViewController();
        // Depending on the screen, the progress covers the whole window or only the page.
        QTRY_VERIFY(ProgressOverlay::isProgressVisible(Application::shared()->window()) ||
                    ProgressOverlay::isProgressVisible(screen->view()));
        server.releaseAll();
        QTRY_VERIFY(AppDelegateCalls::shared()->isRootViewControllerIsLogin());
        // After release exactly one alert is up and no overlay is left on the window that could
        // swallow taps on the login.
        QCOMPARE(UiTestHooks::visiblePopups().size(), 1);
        QVERIFY(ProgressOverlay::overlays(Application::shared()->window()).isEmpty());
        QVERIFY(UiTestHooks::tapPopupButton("确定"));

        // The login reply makes the user a teacher, so success must end on the teacher home.
        server.setReply("POST", "/api/user/login",
                        FixtureServer::envelope(0, QJsonObject{{"uid", "12"},
                                                               {"identity", "1"},
                                                               {"mobile", "13800000001"},
                                                               {"token", "tok-12"}}));
        auto* navigation =
            qobject_cast<NavigationController*>(Application::shared()->rootViewController());
        // The new root is a navigation controller whose first screen is the login.
        auto* login = qobject_cast<SPWLoginViewController*>(navigation->viewControllers().first());
        QVERIFY(Finger::tap(login->phoneTextField()));
        QVERIFY(Finger::type("13800000001"));
        QVERIFY(Finger::tap(login->passwordTextField()));
        QVERIFY(Finger::type("secret1"));
        // Shows that keys reach the login fields after the alert is gone.
        QCOMPARE(login->phoneTextField()->text(), QString("13800000001"));
        QVERIFY(Finger::tap(login->loginButton()));
        QTRY_VERIFY(qobject_cast<SPWTeacherHomeViewController*>(
            qobject_cast<NavigationController*>(Application::shared()->rootViewController())
                ->viewControllers()
                .value(0)));
    }

    void aboutShowsTheVersionAndTheWaysToReachUs() {
        SPWAboutViewController* about = showAbout();
        QVERIFY(about);
        const QString version = Bundle::shortVersionString();
        // The version is three dot-separated numbers, shown after a fixed prefix, and equals the
        // bundle's CFBundleShortVersionString.
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(version).hasMatch());
        QCOMPARE(about->versionLabel()->text(), "版本v" + version);
        QCOMPARE(Bundle::infoDictionary().value("CFBundleShortVersionString").toString(), version);
        QVERIFY(ScreenCheck::capture("about"));
        QCOMPARE(ScreenCheck::unreadableTexts(about->view()), QStringList());
        // Every line the page writes is Chinese (the phone number and the address are no words).
        const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
        for (const Label* label : about->view()->findChildren<Label*>())
            QVERIFY2(!word.match(label->text()).hasMatch(), qPrintable(label->text()));

        // Cancel in the alert opens nothing; calling opens a tel URL with the number's digits and
        // no dashes.
        QCOMPARE(about->phoneButton()->title(), QString("400-820-6688"));
        QVERIFY(Finger::tap(about->phoneButton()));
        UiTestHooks::Popup alert = UiTestHooks::visiblePopups().value(0);
        QVERIFY(alert.title.isEmpty());
        QCOMPARE(alert.message, QString("400-820-6688"));
        QCOMPARE(alert.buttonTitles, QStringList({"取消", "呼叫"}));
        QVERIFY(UiTestHooks::tapPopupButton("取消"));
        QVERIFY(Application::shared()->openedURLs().isEmpty());
        QVERIFY(Finger::tap(about->phoneButton()));
        QVERIFY(UiTestHooks::tapPopupButton("呼叫"));
        QCOMPARE(Application::shared()->openedURLs(), QList<QUrl>{QUrl("tel://4008206688")});

        // The link button opens the company site as the last opened URL.
        QVERIFY(Finger::tap(about->linkButton()));
        QCOMPARE(Application::shared()->openedURLs().last(), QUrl("http://www.sproutway.cn"));
    }

    void agreementShowsTheShippedDocument() {
        SPWAboutViewController* about = showAbout();
        QVERIFY(Finger::tap(about->agreementButton()));
        auto* agreement = top<SPWUserAgreementViewController>();
        QVERIFY(agreement);
        QCOMPARE(agreement->title(), QString("用户协议"));
        // The plain text of the shipped agreement must hold both title phrases, have no Latin
        // words, and open no links.
        const QString text = agreement->userAgreementView()->toPlainText();
        QVERIFY(text.contains("小苗圃用户协议"));
        QVERIFY(text.contains("儿童信息与隐私保护"));
        QVERIFY(!QRegularExpression(QStringLiteral("[A-Za-z]{3,}")).match(text).hasMatch());
        QVERIFY(!agreement->userAgreementView()->openLinks());
        // It scrolls as every page does: no desktop scroll bar, a drag moves the document.
        QVERIFY(!agreement->userAgreementView()->verticalScrollBar()->isVisible());
        WebView* page = agreement->webView();
        // The document is taller than the page, so a 300-point drag scrolls exactly 300.
        QVERIFY(page->contentSize().height() > page->height());
        page->drag(QPointF(0, -300));
        page->endDrag();
        QCOMPARE(page->contentOffset().y(), 300.0);
        QVERIFY(ScreenCheck::capture("agreement"));
        // Resource lookup gives an empty URL both for a path that climbs with ".." and for a
        // missing file.
        QVERIFY(Bundle::urlForResource("../images/login-logo", "svg").isEmpty());
        QVERIFY(Bundle::urlForResource("missing", "html").isEmpty());
    }

    // Offered by the settings, called by nothing on screen.
    void commitSucceedSaysSo() {
        SPWSettingsViewController* settings = showSettings("1");
        // Called directly, with nothing on screen calling it; it still shows the success toast.
        settings->CommitSucceed();
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"提交成功"});
    }

    void feedbackCountsHalvesForLatinLetters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        // Latin letters count half and the total is rounded up: "abc" is 1.5 and gives 2, 100
        // letters give 50, and two Chinese characters plus "ok" give 2 + 1 = 3.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one letter") << "a" << 1;
        QTest::newRow("two letters") << "ab" << 1;
        QTest::newRow("three letters") << "abc" << 2;
        QTest::newRow("a Chinese character") << "中" << 1;
        QTest::newRow("a code with a zero byte") << QString(QChar(0x4E00)) << 1;
        QTest::newRow("two such") << QString(2, QChar(0x4E00)) << 1;
        QTest::newRow("100 letters") << QString(100, 'a') << 50;
        QTest::newRow("mixed") << "好的ok" << 3;
    }
    void feedbackCountsHalvesForLatinLetters() {
        QFETCH(QString, text);
        QFETCH(int, size);
        // Both classes give the same count for every case.
        QCOMPARE(SPWFeedbackViewController::GetStringCharSize(text), size);
        // The binding form counts as the feedback does.
        QCOMPARE(SPWBingdingTelView::GetStringCharSize(text), size);
    }

    // At most 100 characters can be typed or pasted; deleting always works.
    void feedbackTypingStopsAtTheLimit_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("kept");
        // before is the number of Chinese characters already present; kept is what insertText
        // returns and whether the input stays.
        QTest::newRow("99 plus one") << 99 << "好" << true;
        QTest::newRow("100 plus one") << 100 << "好" << false;
        QTest::newRow("paste over the limit") << 99 << "好好" << false;
        QTest::newRow("deleting at the limit") << 100 << "" << true;
    }
    void feedbackTypingStopsAtTheLimit() {
        QFETCH(int, before);
        QFETCH(QString, typed);
        QFETCH(bool, kept);
        SPWFeedbackViewController* feedback = showFeedback();
        TextView* text = feedback->textView();
        QCOMPARE(text->placeholder(), QString("请输入您的反馈意见, 最多不超过100个字"));
        // Fills the text and puts the cursor at the end; with nothing to type, the last character
        // is selected, so inserting an empty string deletes it.
        text->setText(QString(before, QChar(0x4E2D)));
        text->moveCursor(QTextCursor::End);
        if (typed.isEmpty())
            text->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
        QCOMPARE(text->insertText(typed), kept);
        QCoreApplication::processEvents();
        // Refused input shows the over-limit toast, and kept input shows none.
        QCOMPARE(ProgressOverlay::recentToasts(),
                 kept ? QStringList() : QStringList{"超过最大字数限制"});
        // Whatever was typed or refused, the text never grows past MaxLength.
        QVERIFY(text->text().size() <= SPWFeedbackViewController::MaxLength);
    }

    void feedbackIsCheckedBeforeSending_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << ""
                               << "请输入反馈内容";
        QTest::newRow("101 Chinese characters")
            << QString(101, QChar(0x4E2D)) << "超过最大字数限制";
    }
    void feedbackIsCheckedBeforeSending() {
        QFETCH(QString, text);
        QFETCH(QString, toast);
        SPWFeedbackViewController* feedback = showFeedback();
        feedback->textView()->setText(text);
        QVERIFY(Finger::tap(feedback->commitButton()));
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QCOMPARE(m_fixture->server().hits("POST", "/api/message/feedBack"), 0);
    }

    void sentFeedbackPopsAndSaysSoOverTheSettings() {
        m_fixture->server().setReply("POST", "/api/message/feedBack", FixtureServer::envelope(0));
        SPWFeedbackViewController* feedback = showFeedback();
        QVERIFY(ScreenCheck::capture("feedback"));
        QCOMPARE(ScreenCheck::unreadableTexts(feedback->view()), QStringList());
        // 100 Latin letters count as 50, well inside the limit, and must arrive unchanged in the
        // form field content.
        const QString text = QString(100, 'a');
        feedback->textView()->setText(text);
        QVERIFY(Finger::tap(feedback->commitButton()));
        QVERIFY(m_fixture->server().waitForHits("POST", "/api/message/feedBack", 1));
        // A successful send pops back to the settings, and the toast then shows on the window
        // above them.
        QTRY_VERIFY(top<SPWSettingsViewController>());
        QCOMPARE(m_fixture->server().requests().last().form.value("content"), text);
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"提交成功"});
        QVERIFY(!ProgressOverlay::overlays(Application::shared()->window()).isEmpty());
    }

    void refusedFeedbackKeepsTheText() {
        // A refusing code with a message: the message shows as a toast, the screen and its text
        // stay, and its progress is taken down.
        m_fixture->server().setReply(
            "POST", "/api/message/feedBack",
            FixtureServer::envelope(3000, QJsonValue(), QString("稍后再试")));
        SPWFeedbackViewController* feedback = showFeedback();
        feedback->textView()->setText(QStringLiteral("希望增加相册功能"));
        QVERIFY(Finger::tap(feedback->commitButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"稍后再试"});
        QCOMPARE(top<SPWFeedbackViewController>(), feedback);
        QCOMPARE(feedback->textView()->text(), QString("希望增加相册功能"));
        QVERIFY(!ProgressOverlay::isProgressVisible(feedback->view()));
    }
};

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
