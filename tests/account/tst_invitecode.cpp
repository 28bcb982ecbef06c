// The invitation code by identity, its sharing through the messaging service and by text
// message, and the onboarding's close button.

#include "account/SPWInviteCodeViewController.h"
#include "app/AppDelegate.h"
#include "app/SPWStoryboards.h"
#include "models/SPWSession.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/MessagingBridge.h"
#include "platform/services/ShareKit.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageComposeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "school/SPWDirectorViewController.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

namespace {
// Put between the two halves of each expected text by expected(), and registered with ShareKit in
// init().
const QString Address = QStringLiteral("https://www.sproutway.cn/");

// The texts of each identity, cut where the product's address goes.
const QString DirectorChat[] = {
    QStringLiteral("【小苗圃APP】老师专用邀请码：%@\n●为了提高家园沟通的效率及质量，%@幼儿园园长%@"
                   "现邀请您加入小苗圃APP平台。小苗圃，是一款为幼儿园打造的园务助手软件。下载APP请"
                   "点击官网链接"),
    QStringLiteral("，安卓系统请选择“Android下载”；IOS系统请选择“IOS下载”，下载后请自行安装、注册，"
                   "并填入邀请码认领您的班级及岗位。\n●注：邀请码是老师认领所在班级的“钥匙”，请勿泄"
                   "露给任何园外无关人员。为最大化保障园内信息安全，此码动态随机生成，7天内有效，7"
                   "天内未操作使用邀请码的老师，请您及时与本园园长联系，请其重新向您发送邀请码。")};
// Two placeholders: the code, then the school name.
const QString TeacherChat[] = {
    QStringLiteral(
        "【小苗圃APP】家长专用邀请码：%@"
        "\n●尊敬的家长，您好！为了方便家长及时、准确掌握幼儿园的通知、动态，以及宝贝的成长状况，现%"
        "@幼儿园邀请您加入使用小苗圃APP。小苗圃，是一款围绕家园沟通设计的手机APP软件，能提升家长与"
        "幼儿园的沟通效率及质量。下载小苗圃APP请点击官网链接"),
    QStringLiteral(",安卓系统请选择“Android下载”；IOS系统请选择“IOS下载”。下载后请尽快安装、注册，"
                   "并填入邀请码加入您宝贝所在班级。\n●注：邀请码是家长加入宝贝班级的“密码”，请勿泄"
                   "露给任何无关人士。为最大化保障园内信息安全，此码动态随机生成，在7天内有效，7天"
                   "内未操作使用邀请码的家长，请您及时与宝贝的老师联系，请其重新向您发送邀请码。")};
// Two placeholders: the code, then the child's name.
const QString FamilyChat[] = {
    QStringLiteral(
        "【小苗圃APP】家庭成员专用邀请码：%@\n●尊敬的家长，您好！为了更好的共同关注%@"
        "宝贝的成长，现邀请您加入使用小苗圃APP。小苗圃，是一款围绕家园沟通设计的手机软件，可以帮助"
        "家庭其他成员随时了解宝贝动态，共同见证宝贝的成长。下载小苗圃APP请点击官网链接"),
    QStringLiteral(
        "，安卓系统请选择“Android下载”；IOS系统请选择“IOS下载”。下载后请尽快安装、注册，并填入邀请"
        "码关注宝贝的动态信息。\n●注：邀请码是家庭成员关注宝贝信息的“身份认证”，请勿泄露给任何无关"
        "人士。为最大化保障宝贝信息安全，此码动态随机生成，在7天内有效，7天内未操作使用邀请码的家庭"
        "成员，请您及时与宝贝的父母联系，请其重新向您发送邀请码。")};
// Three placeholders: the code, the school name, then the director's name.
const QString DirectorSms[] = {
    QStringLiteral("【小苗圃APP】老师专用邀请码：%@\n●%@幼儿园园长%@"
                   "现邀请您加入小苗圃APP平台。下载APP请点击官网链接"),
    QStringLiteral("。\n●注：老师需输入此码，才可申请进入班级。为保障园内信息安全，请勿泄露给任何园"
                   "外无关人员，此码7天内有效。")};
// Two placeholders: the code, then the school name.
const QString TeacherSms[] = {
    QStringLiteral("【小苗圃APP】家长专用邀请码：%@"
                   "\n●尊敬的家长，您好！为了方便家长及时掌握幼儿园的通知、动态，%@"
                   "幼儿园邀请您加入使用小苗圃APP。下载小苗圃APP请点击官网链接"),
    QStringLiteral("。\n●注：家长需输入此码，才可申请加入班级。为保障园内信息安全，请勿泄露给任何无"
                   "关人员，此码7天内有效。")};
// Two placeholders: the code, then the child's name.
const QString FamilySms[] = {
    QStringLiteral("【小苗圃APP】家庭成员专用邀请码：%@\n●尊敬的家长，您好！为了更好的共同关注%@"
                   "宝贝的成长，现邀请您加入使用小苗圃APP。下载小苗圃APP请点击官网链接"),
    QStringLiteral("。\n●注：家长需输入此码，才可申请加入班级。为保障宝贝信息安全，请勿泄露给任何无"
                   "关人员，此码7天内有效。")};

// Fills the "%@" in order, as the expected text of a row.
QString expected(const QString (&text)[2], const QStringList& arguments) {
    // Joins the halves around Address, then splits on "%@": two placeholders give three pieces.
    // The first piece is kept and each later piece is preceded by the matching argument, so
    // {"YG000001", "阳光"} gives piece 0, "YG000001", piece 1, "阳光", piece 2; a missing argument
    // becomes empty through value(i).
    QStringList pieces = (text[0] + Address + text[1]).split(QStringLiteral("%@"));
    QString out = pieces.takeFirst();
    for (int i = 0; i < pieces.size(); ++i)
        out += arguments.value(i) + pieces.at(i);
    return out;
}

// Puts a user with uid 12 and the given identity in the session with no network request; its name
// and school name are what the expected texts and share titles are built from.
void logIn(const QString& identity) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(identity);
    user->setName(QStringLiteral("王丽华"));
    user->setSchoolName(QStringLiteral("阳光"));
    user->setSchoolID(QStringLiteral("7"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Passed to the screen for parent rows; its id goes into the code request as childId and its name
// into the family texts.
const QJsonObject Child{{"childId", 301}, {"childName", "张子轩"}};

// A successful reply with a code and the school's full name; the expected texts take the school as
// "阳光", the session user's school name, not this reply's.
FixtureReply codeReply() {
    return FixtureServer::envelope(
        0, QJsonObject{{"inviteCode", "YG000001"}, {"schoolName", "阳光幼儿园"}});
}
} // namespace

// Each test builds its own root and invite screen over a fresh fixture.
class InviteCodeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // A QPointer, so it becomes null rather than dangling if the app replaces or deletes the root.
    QPointer<NavigationController> m_navigation;

    FixtureServer& server() { return m_fixture->server(); }

    SPWInviteCodeViewController* show(bool closeButton = false, bool loginRoot = false,
                                      const QJsonObject& child = {}) {
        // Under the login navigation the screen gets two left items; a plain navigation gives
        // none, as closeAndBackItems checks.
        ViewController* root = loginRoot ? Storyboard::instantiate(SPWStoryboards::Login,
                                                                   "SPWNavigationViewController")
                                         : new NavigationController(new ViewController);
        m_navigation = qobject_cast<NavigationController*>(root);
        Application::shared()->setRootViewController(root);
        auto* screen = qobject_cast<SPWInviteCodeViewController*>(
            Storyboard::instantiate(SPWStoryboards::Login, "SPWInviteCodeViewController"));
        screen->setShowCloseButton(closeButton);
        screen->setChildInfo(child);
        m_navigation->pushViewController(screen, false);
        Application::shared()->makeKeyAndVisible();
        return screen;
    }

    // The code has arrived and sharing is offered.
    SPWInviteCodeViewController* showLoaded(const QString& identity,
                                            const QJsonObject& child = {}) {
        // The reply is set before logIn and show, so it is in place whenever the screen sends its
        // request.
        server().setReply("GET", "/api/School/GetInviteCode", codeReply());
        logIn(identity);
        SPWInviteCodeViewController* screen = show(false, false, child);
        // Waits for both the code and the overlay to go; on timeout it only warns, leaving the
        // failure to the test's own checks.
        if (!QTest::qWaitFor([&] {
                return screen->inviteCode().has_value() &&
                       !ProgressOverlay::isProgressVisible(screen->view());
            }))
            qWarning("no code");
        return screen;
    }

private Q_SLOTS:
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        // Registers the messaging app for each test; cleanup() resets ShareKit again.
        ShareKit::instance().setMessagingApp("wx89415e29a7604612", "secret", Address);
    }
    void cleanup() {
        m_fixture.reset();
        // Resets the services and the text-message capability so installed flags from one test do
        // not reach the next.
        ShareKit::instance().reset();
        MessagingBridge::instance().reset();
        MessageComposeViewController::setCanSendText(false);
    }

    // hintBefore is the hint shown before the code arrives; childId "-" means the request carried
    // no childId.
    void identityChoosesTheCode_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QJsonObject>("child");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("codeTitle");
        QTest::addColumn<QString>("hintBefore");
        QTest::addColumn<QString>("childId");
        // The director's hint is empty before the code, while teacher and parent already show the
        // validity note.
        QTest::newRow("director") << "0" << QJsonObject() << "邀请老师"
                                  << "老师专用邀请码"
                                  << ""
                                  << "-";
        QTest::newRow("teacher") << "1" << QJsonObject() << "邀请家长"
                                 << "家长专用邀请码"
                                 << "7天内有效"
                                 << "-";
        QTest::newRow("parent") << "2" << Child << "邀请亲属"
                                << "亲属专用邀请码"
                                << "7天内有效"
                                << "301";
    }
    void identityChoosesTheCode() {
        QFETCH(QString, identity);
        QFETCH(QJsonObject, child);
        QFETCH(QString, title);
        QFETCH(QString, codeTitle);
        QFETCH(QString, hintBefore);
        QFETCH(QString, childId);
        FixtureReply held = codeReply();
        // A held reply keeps the request unanswered until releaseAll(), so the screen can be
        // checked before the code arrives.
        held.hold = true;
        server().setReply("GET", "/api/School/GetInviteCode", held);
        logIn(identity);
        SPWInviteCodeViewController* screen = show(false, false, child);
        // Waits until exactly one request is being held.
        QVERIFY(QTest::qWaitFor([&] { return server().heldCount() == 1; }));
        QCOMPARE(screen->title(), title);
        QCOMPARE(screen->inviteCodeTitleLabel()->text(), codeTitle);
        QCOMPARE(screen->hintMessageLabel()->text(), hintBefore);
        // Takes the most recent request as the code request.
        const RecordedRequest sent = server().requests().last();
        QCOMPARE(sent.query.contains("childId") ? sent.query.value("childId") : QString("-"),
                 childId);
        // Nothing to share yet.
        QVERIFY(!screen->weChatButton()->isEnabled());
        QVERIFY(!screen->smsButton()->isEnabled());
        // Makes sharing possible on the device side, so the only thing that can stop the share
        // below is the missing code.
        MessagingBridge::instance().setInstalledAndSupported(true);
        ShareKit::instance().setInstalled(ShareKit::Target::MessagingChat, true);
        // Called directly rather than through the disabled button.
        screen->inviteByWeChat();
        QVERIFY(ShareKit::instance().posts().isEmpty());
        // Lets the held reply through; the labels and buttons then fill.
        server().releaseAll();
        QTRY_COMPARE(screen->inviteCodeLabel()->text(), QString("YG000001"));
        QCOMPARE(screen->gardenNameLabel()->text(), QString("阳光幼儿园"));
        QCOMPARE(screen->hintMessageLabel()->text(), QString("7天内有效"));
        QVERIFY(screen->weChatButton()->isEnabled());
        QVERIFY(screen->smsButton()->isEnabled());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void messagingShareCarriesTheIdentitysText_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QJsonObject>("child");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shareTitle");
        QTest::newRow("director") << "0" << QJsonObject()
                                  << expected(DirectorChat, {"YG000001", "阳光", "王丽华"})
                                  << "阳光幼儿园园长邀请您加入APP“小苗圃”";
        QTest::newRow("teacher") << "1" << QJsonObject()
                                 << expected(TeacherChat, {"YG000001", "阳光"})
                                 << "阳光幼儿园的王丽华老师邀请您加入APP“小苗圃”";
        QTest::newRow("parent") << "2" << Child << expected(FamilyChat, {"YG000001", "张子轩"})
                                << "王丽华邀请你加入App“小苗圃”";
        // Identity "5" gets the family text and title, the same as a parent.
        QTest::newRow("other identity")
            << "5" << Child << expected(FamilyChat, {"YG000001", "张子轩"})
            << "王丽华邀请你加入App“小苗圃”";
    }
    void messagingShareCarriesTheIdentitysText() {
        QFETCH(QString, identity);
        QFETCH(QJsonObject, child);
        QFETCH(QString, text);
        QFETCH(QString, shareTitle);
        SPWInviteCodeViewController* screen = showLoaded(identity, child);
        MessagingBridge::instance().setInstalledAndSupported(true);
        ShareKit::instance().setInstalled(ShareKit::Target::MessagingChat, true);
        // Collects log output during the tap; the success message appears in the log, not as a
        // toast.
        LogCapture log;
        QVERIFY(Finger::tap(screen->weChatButton()));
        const QList<ShareKit::Post> posts = ShareKit::instance().posts();
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().target, ShareKit::Target::MessagingChat);
        QCOMPARE(posts.first().text, text);
        // An image goes with every share.
        QVERIFY(!posts.first().image.isNull());
        QCOMPARE(posts.first().settings.kind, ShareKit::MessageKind::Text);
        // The share link has no trailing slash, unlike the address inside the texts.
        QCOMPARE(posts.first().settings.link, QString("https://www.sproutway.cn"));
        QCOMPARE(posts.first().settings.title, shareTitle);
        QVERIFY(log.text().contains("分享成功！"));
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void missingMessagingAppIsSaid() {
        // Nothing is marked installed here, so the share is refused with a toast and nothing is
        // posted.
        SPWInviteCodeViewController* screen = showLoaded("0");
        QVERIFY(Finger::tap(screen->weChatButton()));
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList{"未安装微信"});
        QVERIFY(ShareKit::instance().posts().isEmpty());
    }

    void textMessageCarriesTheIdentitysText_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QJsonObject>("child");
        QTest::addColumn<QString>("body");
        QTest::newRow("director") << "0" << QJsonObject()
                                  << expected(DirectorSms, {"YG000001", "阳光", "王丽华"});
        QTest::newRow("teacher") << "1" << QJsonObject()
                                 << expected(TeacherSms, {"YG000001", "阳光"});
        QTest::newRow("parent") << "2" << Child << expected(FamilySms, {"YG000001", "张子轩"});
    }
    void textMessageCarriesTheIdentitysText() {
        QFETCH(QString, identity);
        QFETCH(QJsonObject, child);
        QFETCH(QString, body);
        // Text sending is enabled before the screen opens.
        MessageComposeViewController::setCanSendText(true);
        SPWInviteCodeViewController* screen = showLoaded(identity, child);
        QVERIFY(Finger::tap(screen->smsButton()));
        auto* composer =
            qobject_cast<MessageComposeViewController*>(screen->presentedViewController());
        QVERIFY(composer);
        QCOMPARE(composer->body(), body);
        QVERIFY(composer->recipients().isEmpty());
        // The composer's bar is tinted white.
        QCOMPARE(composer->barTintColor(), QColor(Qt::white));
        // Whatever the user does, the composer goes and nothing is said.
        composer->finish(MessageComposeViewController::Result::Cancelled);
        // Cancelling dismisses the composer from the screen.
        QVERIFY(!screen->presentedViewController());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void deviceWithoutTextMessagesSaysSo() {
        // setCanSendText stays false from cleanup(), so the tap only shows a toast.
        SPWInviteCodeViewController* screen = showLoaded("1");
        QVERIFY(Finger::tap(screen->smsButton()));
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList{"此设备不支持发送短信"});
        QVERIFY(!screen->presentedViewController());
    }

    void shareButtonsMoveWhileSharingIsOff_data() {
        QTest::addColumn<OptionalString>("online");
        QTest::addColumn<qreal>("constant");
        // A missing value and "0" both move the buttons up by 40; "1" leaves them in place.
        QTest::newRow("no answer yet") << OptionalString() << -40.0;
        QTest::newRow("off") << OptionalString("0") << -40.0;
        QTest::newRow("on") << OptionalString("1") << 0.0;
    }
    void shareButtonsMoveWhileSharingIsOff() {
        QFETCH(OptionalString, online);
        QFETCH(qreal, constant);
        // The setting is written only for rows with a value.
        if (online)
            UserDefaults::standard().setString("OnlineParam", *online);
        SPWInviteCodeViewController* screen = showLoaded("0");
        QCOMPARE(screen->snsButtonTopConstraint(), constant);
        // Moved or not, sharing works.
        QVERIFY(screen->weChatButton()->isEnabled());
    }

    // The close button only when the opener asked for it; it leads into the home. The login
    // navigation as root puts a way home in place of the back button.
    void closeAndBackItems_data() {
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<bool>("loginRoot");
        QTest::newRow("from a home") << false << false;
        QTest::newRow("onboarding without close button") << false << true;
        QTest::newRow("onboarding") << true << true;
    }
    void closeAndBackItems() {
        QFETCH(bool, closeButton);
        QFETCH(bool, loginRoot);
        server().setReply("GET", "/api/School/GetInviteCode", codeReply());
        logIn("0");
        SPWInviteCodeViewController* screen = show(closeButton, loginRoot);
        NavigationItem* item = screen->navigationItem();
        // A right item exists exactly when the close button was asked for.
        QCOMPARE(item->rightBarButtonItem() != nullptr, closeButton);
        // Two left items under the login root, none otherwise.
        QCOMPARE(item->leftBarButtonItems().size(), loginRoot ? 2 : 0);
        if (!closeButton)
            return;
        QCOMPARE(item->rightBarButtonItem()->title(), QString("关闭"));
        QVERIFY(Finger::tapBarButton(item->rightBarButtonItem()));
        auto* home =
            qobject_cast<NavigationController*>(Application::shared()->rootViewController());
        // Closing replaces the root with a navigation whose top is the director's home.
        QVERIFY(home && qobject_cast<SPWDirectorViewController*>(home->topViewController()));
    }

    void removedFromTheClassReturnsToTheRoot() {
        // State code 1019 shows its own toast, returns to the root and refreshes the user's info.
        server().setReply("GET", "/api/School/GetInviteCode", FixtureServer::envelope(1019));
        server().setReply(
            "GET", "/api/user/getUserInfo",
            FixtureServer::envelope(0, QJsonObject{{"uid", "12"}, {"identity", "1"}}));
        logIn("1");
        SPWInviteCodeViewController* screen = show();
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"你已经被班级删除"});
        // The stack is reduced to the root alone.
        QTRY_COMPARE(m_navigation->viewControllers().size(), 1);
        QVERIFY(server().waitForHits("GET", "/api/user/getUserInfo", 1));
        // The screen is not checked afterwards; Q_UNUSED keeps the compiler quiet.
        Q_UNUSED(screen);
    }

    // A refusal, or a reply that carries no code, leaves the placeholder, asks for a tap to
    // try again and offers no sharing.
    void failureKeepsTheLabels_data() {
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("toast");
        // The refusal shows its own message; every malformed payload shows the same data-error
        // toast.
        QTest::newRow("refused") << 1008 << QJsonValue(QJsonValue::Undefined) << "请先关联一个班级";
        QTest::newRow("no code") << 0 << QJsonValue(QJsonObject{{"schoolName", "阳光幼儿园"}})
                                 << "返回数据错误";
        QTest::newRow("empty code")
            << 0 << QJsonValue(QJsonObject{{"inviteCode", ""}, {"schoolName", "阳光幼儿园"}})
            << "返回数据错误";
        QTest::newRow("code of another kind")
            << 0
            << QJsonValue(QJsonObject{{"inviteCode", QJsonArray{"YG000001"}},
                                      {"schoolName", "阳光幼儿园"}})
            << "返回数据错误";
        QTest::newRow("data a text") << 0 << QJsonValue("YG000001") << "返回数据错误";
    }

    void failureKeepsTheLabels() {
        QFETCH(int, stateCode);
        QFETCH(QJsonValue, data);
        QFETCH(QString, toast);
        server().setReply("GET", "/api/School/GetInviteCode",
                          FixtureServer::envelope(stateCode, data));
        logIn("1");
        SPWInviteCodeViewController* screen = show();
        // Labels read before the reply lands, to compare after the failure.
        const QString before = screen->inviteCodeLabel()->text();
        const QString school = screen->gardenNameLabel()->text();
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QCOMPARE(screen->inviteCodeLabel()->text(), before);
        QCOMPARE(screen->gardenNameLabel()->text(), school);
        QCOMPARE(screen->hintMessageLabel()->text(), QString("获取失败，轻点邀请码重新获取"));
        QCOMPARE(m_navigation->topViewController(), screen);
        // Unlike state code 1019, a failure here does not refresh the user's info.
        QCOMPARE(server().hits("GET", "/api/user/getUserInfo"), 0);
        QVERIFY(!screen->weChatButton()->isEnabled());
        // No code is kept, so sharing stays off.
        QVERIFY(!screen->inviteCode());
    }

    // After a failed request the screen asks again when the code is tapped, one request at a
    // time, and sharing opens once a code arrives; a shown code asks nothing more.
    void tapOnTheCodeAsksAgainAfterAFailure() {
        server().setReply("GET", "/api/School/GetInviteCode", FixtureServer::envelope(1008));
        logIn("1");
        SPWInviteCodeViewController* screen = show();
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请先关联一个班级"});
        // The overlay must be gone before the retry hint is checked.
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        QCOMPARE(screen->hintMessageLabel()->text(), QString("获取失败，轻点邀请码重新获取"));
        // The toast has gone by.
        QTRY_VERIFY(!ProgressOverlay::overlays(screen->view()).isEmpty());
        // Clears the recorded toasts and hides the overlays at once, so the capture shows only the
        // retry hint.
        ProgressOverlay::clearRecentToasts();
        ProgressOverlay::hideNow(screen->view());
        QVERIFY(ScreenCheck::capture("invitation-code-retry"));
        QVERIFY(!screen->weChatButton()->isEnabled());

        // The next request succeeds.
        server().setReply("GET", "/api/School/GetInviteCode", codeReply());
        QVERIFY(Finger::tap(screen->inviteCodeLabel()));
        QTRY_COMPARE(screen->inviteCodeLabel()->text(), QString("YG000001"));
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible());
        // Two requests in all: the first failure and the retry.
        QCOMPARE(server().hits("GET", "/api/School/GetInviteCode"), 2);
        QVERIFY(screen->weChatButton()->isEnabled());
        QVERIFY(screen->smsButton()->isEnabled());
        QCOMPARE(screen->hintMessageLabel()->text(), QString("7天内有效"));
        // A second tap with a code shown; processEvents lets any request start, and the count must
        // stay at 2.
        QVERIFY(Finger::tap(screen->inviteCodeLabel()));
        QCoreApplication::processEvents();
        QCOMPARE(server().hits("GET", "/api/School/GetInviteCode"), 2);
    }

    void everyTextCanBeRead() {
        // Sharing turned on, so the buttons sit in place for the capture.
        UserDefaults::standard().setString("OnlineParam", "1");
        showLoaded("0");
        QVERIFY(ScreenCheck::capture("invitation-code"));
        // No text on the window may be unreadable.
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }
};

QTEST_MAIN(InviteCodeTest)
#include "tst_invitecode.moc"
