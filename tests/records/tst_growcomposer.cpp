#include "models/SPWSession.h"
#include "models/SPWUploadMgr.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Keychain.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "records/SPWAddGrowRecordViewController.h"
#include "records/SPWChooseChildCell.h"
#include "support/Finger.h"
#include "support/PreparedPhotoSource.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "support/ScriptedLocationSource.h"
#include "widgets/SPWSelectPhoto.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {
// Written into weather/accessKey and given to the weather route; the weather request must carry it
// as "ak", checked further down.
const QString Key = QStringLiteral("Wq4Xb8Nc2Vd6Mf0Lg3Kh7Jj1Hp5Tr9Sy");
const QString WeatherRoute = QStringLiteral("/telematics/v3/weather");
const QString PostRoute = QStringLiteral("/api/message/addGrowRecord");
const QString ChildrenRoute = QStringLiteral("/api/class/getChildrenList");
const QString UploadRoute = QStringLiteral("/upload");
const QString UploadToken = QStringLiteral("up-token-7");
// Post text with non-ASCII characters, an ampersand and a plus, so form encoding must keep them
// intact; it is compared verbatim against the posted "content".
const QString Text = QStringLiteral("今天学会了自己穿鞋 & 系鞋带+1");
// Most rows give only this fix; its two fields appear swapped in the weather query, so {39.916527,
// 116.397128} must arrive as "116.397128,39.916527". Elsewhere is a second fix used to show that a
// later fix asks for no more weather.
const Coordinate Here{39.916527, 116.397128};
const Coordinate Elsewhere{31.23, 121.47};
// Marker in expected forms meaning the key must not be sent at all; it is compared by string
// value, so no real expected value may equal it.
const QString Absent = QStringLiteral("<absent>");

// Children list with ids counting up from 301, so classOf(6) gives 301..306 and classOf(0) an
// empty array; names cycle through the six, repeating once count passes 6.
QJsonArray classOf(int count) {
    QJsonArray children;
    const QStringList names = {"张子轩", "李欣怡", "王浩然", "陈雨桐", "刘一诺", "赵梓涵"};
    for (int i = 0; i < count; ++i)
        children.append(QJsonObject{{"childId", QString::number(301 + i)},
                                    {"childName", names.value(i % names.size())},
                                    {"headIcon", ""},
                                    {"birthday", "1514736000"}});
    return children;
}

// Installs a logged-in session for uid 1002 in class 11; the row names treat identity "1" as
// teacher and "2" as parent. A parent's post sends nowChildId as childIds, hence "301" in the
// expected forms.
void logIn(const QString& identity, const QString& nowChildId = QStringLiteral("301")) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("1002"));
    user->setIdentity(identity);
    user->setClassID(QStringLiteral("11"));
    user->setNowChildID(nowChildId);
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("1002"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// 640x480 image; these sizes reach the post as img_width "640" and img_height "480".
Image photo() {
    QImage bitmap(640, 480, QImage::Format_ARGB32);
    bitmap.fill(QColor(255, 180, 90));
    return Image(bitmap, 1.0);
}

// Delegate handed to the composer; counts PostSuccess calls so a test can require exactly one
// reported success, or none.
class Opener : public QObject, public SPWAddGrowRecordViewControllerDelegate {
public:
    int posted = 0;
    void PostSuccess() override { ++posted; }
};

// How the weather route behaves in a row: Answers replies at once, Fails gets a 502 HTML body,
// Held answers only on releaseAll, and NoFix gives no location fix, so nothing is asked.
enum class Weather { Answers, Fails, Held, NoFix };
} // namespace

// Registered so the enum and Coordinate can be QTest data columns.
Q_DECLARE_METATYPE(Weather)
Q_DECLARE_METATYPE(Coordinate)

class GrowComposerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // Installed as the current photo source in init; pickPhoto sets its next image before the
    // picker runs.
    std::shared_ptr<PreparedPhotoSource> m_photos;
    // Guarded pointer, since the application root owns the controller and closing the screens may
    // destroy it.
    QPointer<NavigationController> m_navigation;
    // The four settings as they were before init overwrote them; cleanup writes them back.
    QVariantMap m_saved;

    FixtureServer& server() { return m_fixture->server(); }

    // Pushed over a home, as the openers do.
    SPWAddGrowRecordViewController* open(const QStringList& preselected = {},
                                         Opener* opener = nullptr) {
        // Preselection and delegate are set before the push, so they are in place when the screen
        // loads.
        auto* composer = new SPWAddGrowRecordViewController;
        composer->setSelectedChildIds(preselected);
        if (opener)
            composer->setPropDelegate(opener);
        // A fresh root each time replaces the previous stack; the plain controller underneath is
        // the home, so a stack of size 1 later means the composer has gone back.
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        m_navigation->pushViewController(composer, true);
        return composer;
    }

    bool typeText(SPWAddGrowRecordViewController* composer, const QString& text) {
        // Taps to focus the text view, then types; false if either gesture fails.
        return Finger::tap(composer->textView()) && Finger::type(text);
    }

    bool send(SPWAddGrowRecordViewController* composer) {
        // The send button is a bar item, so the tap goes to the widget the navigation bar made for
        // it.
        return Finger::tap(m_navigation->navigationBar()->widgetForItem(composer->sendButton()));
    }

    bool pickPhoto(SPWAddGrowRecordViewController* composer) {
        // Must be set before the tap, because choosing the popup button with that title takes the
        // next prepared image.
        m_photos->next = photo();
        return Finger::tap(composer->addImageButton()) && UiTestHooks::tapPopupButton("相册");
    }

    // Only requests to the post route, in recorded order, so the first entry is the first send.
    QList<RecordedRequest> posts() {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : server().requests())
            if (request.path == PostRoute)
                found << request;
        return found;
    }

private Q_SLOTS:
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        DeploymentSettings& settings = DeploymentSettings::instance();
        // Saved before being overwritten; QTest runs cleanup even after a failed test function, so
        // the values always come back.
        for (const char* key :
             {"weather/address", "weather/accessKey", "storage/uploadHost", "storage/publicBucket"})
            m_saved.insert(key, settings.value(key));
        settings.setValue("weather/address", server().baseUrl());
        settings.setValue("weather/accessKey", Key);
        // Upload host and public bucket both live under the fixture's base URL; the posted img
        // must start with the bucket path.
        settings.setValue("storage/uploadHost", server().baseUrl() + "upload");
        settings.setValue("storage/publicBucket", server().baseUrl() + "bucket");
        server().enableUploadRoute(UploadRoute, UploadToken);
        server().enableWeatherRoute(WeatherRoute, Key, "晴转多云", "8 ~ -2℃");
        server().setReply("GET", "/api/Qiniu/getUploadToken",
                          FixtureServer::envelope(0, QJsonObject{{"uploadToken", UploadToken}}));
        server().setReply("GET", ChildrenRoute, FixtureServer::envelope(0, classOf(6)));
        server().setReply("POST", PostRoute, FixtureServer::envelope(0));
        // The upload token is both stored in the keychain under the upload manager's key and
        // served by the getUploadToken route.
        Keychain::setString(SPWUploadMgr::TokenKey, UploadToken);
        m_photos = std::make_shared<PreparedPhotoSource>();
        PhotoSource::setCurrent(m_photos);
        // Toasts left from an earlier test would break the exact comparisons of recentToasts.
        ProgressOverlay::clearRecentToasts();
    }

    void cleanup() {
        // Screens close first, then the photo source and upload manager are reset and the settings
        // restored; the fixture goes last.
        m_fixture->closeScreens();
        PhotoSource::setCurrent(nullptr);
        SPWUploadMgr::resetInstance();
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            DeploymentSettings::instance().setValue(it.key(), it.value());
        m_fixture.reset();
        ProgressOverlay::clearRecentToasts();
    }

    // What arrives while the screen is open, and when, decides what the post carries.
    void thePostCarriesWhatHasArrived_data() {
        // weatherRequests is the expected number of weather GETs; form maps each checked key to
        // its expected value or Absent.
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QStringList>("preselected");
        QTest::addColumn<QList<Coordinate>>("fixes");
        QTest::addColumn<Weather>("weather");
        QTest::addColumn<bool>("withPhoto");
        QTest::addColumn<int>("weatherRequests");
        QTest::addColumn<QVariantMap>("form");
        const QList<Coordinate> one{Here};
        const QVariantMap weather{{"weather", "晴转多云"}, {"temperature", "8 ~ -2℃"}};
        const QVariantMap noWeather{{"weather", Absent}, {"temperature", Absent}};
        const QVariantMap noPhoto{{"img", Absent}, {"img_width", Absent}, {"img_height", Absent}};
        // Starts from uid and content, then inserts each part in turn, a later part replacing an
        // earlier value for the same key.
        const auto form = [](std::initializer_list<QVariantMap> parts) {
            QVariantMap all{{"uid", "1002"}, {"content", Text}};
            for (const QVariantMap& part : parts)
                all.insert(part);
            return all;
        };
        QTest::newRow("location, then weather: both posted")
            << "2" << QStringList() << one << Weather::Answers << false << 1
            << form({weather, noPhoto, {{"childIds", "301"}}});
        QTest::newRow("weather fails: posted without")
            << "2" << QStringList() << one << Weather::Fails << false << 1
            << form({noWeather, {{"childIds", "301"}}});
        QTest::newRow("weather late: posted without")
            << "2" << QStringList() << one << Weather::Held << false << 1
            << form({noWeather, {{"childIds", "301"}}});
        QTest::newRow("no fix: no weather asked")
            << "2" << QStringList() << QList<Coordinate>() << Weather::NoFix << false << 0
            << form({noWeather, {{"childIds", "301"}}});
        QTest::newRow("two fixes: one weather request")
            << "2" << QStringList() << QList<Coordinate>{Here, Elsewhere} << Weather::Answers
            << false << 1 << form({weather, {{"childIds", "301"}}});
        QTest::newRow("photo upload beside the weather")
            << "2" << QStringList() << one << Weather::Answers << true << 1
            << form({weather, {{"childIds", "301"}, {"img_width", "640"}, {"img_height", "480"}}});
        // Preselected as 305 then 302 but posted as "302,305", so the given order of ids is not
        // what is sent.
        QTest::newRow("teacher: the opener's children preselected")
            << "1" << QStringList{"305", "302"} << one << Weather::Answers << true << 1
            << form({weather, {{"childIds", "302,305"}}});
    }
    void thePostCarriesWhatHasArrived() {
        QFETCH(QString, identity);
        QFETCH(QStringList, preselected);
        QFETCH(QList<Coordinate>, fixes);
        QFETCH(Weather, weather);
        QFETCH(bool, withPhoto);
        QFETCH(int, weatherRequests);
        QFETCH(QVariantMap, form);
        // Replaces the weather reply from init with a 502 whose body is not JSON.
        if (weather == Weather::Fails)
            server().setReply("GET", WeatherRoute, FixtureServer::json("<html>busy</html>", 502));
        if (weather == Weather::Held) {
            // Different values from init's reply; since this hold is released only after the post,
            // neither value may appear in it.
            FixtureReply held = FixtureServer::weatherReply("暴雨", "30℃");
            held.hold = true;
            server().setReply("GET", WeatherRoute, held);
        }
        // The upload waits until the weather is in, so both run at once.
        if (withPhoto) {
            // Held and stored, so the photo counts as uploaded only once the test releases it.
            FixtureReply upload;
            upload.hold = true;
            upload.stored = true;
            server().queueReplies("POST", UploadRoute, {upload});
        }
        // Lives for the whole test, feeding the listed fixes to the composer.
        ScriptedLocationSource location(fixes);
        logIn(identity);
        Opener opener;
        SPWAddGrowRecordViewController* composer = open(preselected, &opener);
        QPointer<SPWAddGrowRecordViewController> alive(composer);
        // The teacher's chooser is checked once the six children arrive and the preselection is
        // applied.
        if (identity == "1") {
            QTRY_COMPARE(composer->childList().size(), 6);
            QTRY_COMPARE(composer->collectionView()->indexPathsForSelectedItems().size(),
                         preselected.size());
            // The opener's choice is not the teacher's: select-all stays off.
            QVERIFY(!composer->selectAllButton()->isSelected());
        }
        QVERIFY(typeText(composer, Text));
        if (withPhoto) {
            QVERIFY(pickPhoto(composer));
            // With the weather already answered, the held upload is the single held request.
            QTRY_COMPARE(server().heldCount(), 1);
        }
        // Waits for each weather outcome; Held only waits for the request to sit at the server,
        // and NoFix runs events once before requiring that nothing was asked.
        switch (weather) {
        case Weather::Answers:
            QTRY_COMPARE(composer->draft().weatherState(), SPWGrowPostDraft::WeatherState::Arrived);
            break;
        case Weather::Fails:
            QTRY_COMPARE(composer->draft().weatherState(), SPWGrowPostDraft::WeatherState::Failed);
            break;
        case Weather::Held:
            QTRY_COMPARE(server().heldCount(), 1);
            break;
        case Weather::NoFix:
            QCoreApplication::processEvents();
            QCOMPARE(composer->draft().weatherState(), SPWGrowPostDraft::WeatherState::NotAsked);
            break;
        }
        if (withPhoto) {
            // No image URL until the held upload is released; afterwards the delete button shows.
            QVERIFY(!composer->imageURL());
            server().releaseAll();
            QTRY_VERIFY(composer->imageURL());
            QVERIFY(composer->deleteImageButton()->isVisible());
        }
        // The row with two fixes still expects a single request.
        QCOMPARE(server().hits("GET", WeatherRoute), weatherRequests);
        if (weatherRequests) {
            // Keeps the last weather request recorded; its query must carry exactly location,
            // output and ak, without uid or appkey.
            RecordedRequest asked;
            for (const RecordedRequest& request : server().requests())
                if (request.path == WeatherRoute)
                    asked = request;
            QCOMPARE(asked.query.value("location"), QString("116.397128,39.916527"));
            QCOMPARE(asked.query.value("output"), QString("json"));
            QCOMPARE(asked.query.value("ak"), Key);
            QVERIFY(!asked.query.contains("uid") && !asked.query.contains("appkey"));
        }

        QVERIFY(send(composer));
        QTRY_COMPARE(posts().size(), 1);
        const QMap<QString, QString> sent = posts().first().form;
        // Absent keys must be missing; every other expected key must match as a string. Keys not
        // in form go unchecked.
        for (auto it = form.cbegin(); it != form.cend(); ++it) {
            if (it.value().toString() == Absent)
                QVERIFY2(!sent.contains(it.key()), qPrintable(it.key()));
            else
                QCOMPARE(sent.value(it.key()), it.value().toString());
        }
        // The stored name is not known ahead, so only its prefix under the bucket is checked.
        if (withPhoto)
            QVERIFY(sent.value("img").startsWith(server().baseUrl() + "bucket/Sproutway_"));
        // After success the delegate is called once and the stack is back to the home alone.
        QTRY_COMPARE(opener.posted, 1);
        QTRY_COMPARE(m_navigation->viewControllers().size(), 1);
        // Releases the held weather after the composer has closed; no toast may follow.
        if (weather == Weather::Held)
            server().releaseAll();
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // The weather that comes after a post leaves that post as it was sent; a post sent again
    // after a failure takes it.
    void lateWeatherGoesWithTheNextSend() {
        // The held weather stays out while the first post is sent; the queued 3000 reply with its
        // message answers that first post.
        FixtureReply held = FixtureServer::weatherReply("暴雨", "30℃");
        held.hold = true;
        server().setReply("GET", WeatherRoute, held);
        server().queueReplies("POST", PostRoute,
                              {FixtureServer::envelope(3000, {}, QString("发布失败"))});
        ScriptedLocationSource location({Here});
        logIn("2");
        SPWAddGrowRecordViewController* composer = open();
        QTRY_COMPARE(server().heldCount(), 1);
        QVERIFY(typeText(composer, Text));
        QVERIFY(send(composer));
        // The failure's message from the server is shown as the only toast.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"发布失败"});
        server().releaseAll();
        // Once the weather is in, resending the same draft carries it, while the failed post stays
        // without it.
        QTRY_COMPARE(composer->draft().weatherState(), SPWGrowPostDraft::WeatherState::Arrived);
        QVERIFY(send(composer));
        QTRY_COMPARE(posts().size(), 2);
        const QList<RecordedRequest> sent = posts();
        QVERIFY(!sent[0].form.contains("weather") && !sent[0].form.contains("temperature"));
        QCOMPARE(sent[1].form.value("weather"), QString("暴雨"));
        QCOMPARE(sent[1].form.value("temperature"), QString("30℃"));
    }

    // Blanks are text: they are sent as typed, not refused as nothing to post.
    void blanksAreSentAsTyped() {
        ScriptedLocationSource location;
        logIn("2");
        SPWAddGrowRecordViewController* composer = open();
        // Three spaces alone must be posted unchanged as the content.
        QVERIFY(typeText(composer, QStringLiteral("   ")));
        QVERIFY(send(composer));
        QTRY_COMPARE(posts().size(), 1);
        QCOMPARE(posts().constFirst().form.value("content"), QString("   "));
    }

    void sendingChecksInOrder_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<int>("children");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("toast");
        // Each row fails a different check; the parent row with no children and no text gets the
        // text toast, so the text check comes before any class check.
        QTest::newRow("nothing to post") << "1" << 6 << false << "请输入文字或者选择图片";
        QTest::newRow("a class without children")
            << "1" << 0 << true << "班级还没有学生，不能发布交流记录";
        QTest::newRow("no child chosen") << "1" << 6 << true << "请选择孩子";
        QTest::newRow("parent with nothing to post")
            << "2" << 0 << false << "请输入文字或者选择图片";
    }
    void sendingChecksInOrder() {
        QFETCH(QString, identity);
        QFETCH(int, children);
        QFETCH(bool, typed);
        QFETCH(QString, toast);
        // Overrides init's six-child reply with this row's count.
        server().setReply("GET", ChildrenRoute, FixtureServer::envelope(0, classOf(children)));
        ScriptedLocationSource location;
        logIn(identity);
        SPWAddGrowRecordViewController* composer = open();
        // For a teacher, waits until the children list is answered and the progress overlay is
        // gone, so the send is not made during loading.
        if (identity == "1")
            QTRY_VERIFY(server().hits("GET", ChildrenRoute) == 1 &&
                        !ProgressOverlay::isProgressVisible(composer->view()));
        if (typed)
            QVERIFY(typeText(composer, Text));
        QVERIFY(send(composer));
        // Exactly one toast, no post recorded, and the composer still on top.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QCOMPARE(posts().size(), 0);
        QCOMPARE(m_navigation->topViewController(), composer);
    }

    // A parent without a current child is refused by the request itself: "childIds=0" never
    // leaves the phone.
    void noCurrentChildIsRefused_data() {
        QTest::addColumn<QString>("nowChildId");
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
    }
    void noCurrentChildIsRefused() {
        QFETCH(QString, nowChildId);
        ScriptedLocationSource location;
        // A current child of "0" or "" must end in a toast starting with "param wrong:uid:1002",
        // with no post recorded.
        logIn("2", nowChildId);
        SPWAddGrowRecordViewController* composer = open();
        QVERIFY(typeText(composer, Text));
        QVERIFY(send(composer));
        QTRY_COMPARE(ProgressOverlay::recentToasts().size(), 1);
        QVERIFY(ProgressOverlay::recentToasts().first().startsWith("param wrong:uid:1002"));
        QCOMPARE(posts().size(), 0);
        QCOMPARE(m_navigation->topViewController(), composer);
    }

    // Removed from the class meanwhile: the user is refreshed, the screens go back to the home,
    // then the server's reason shows.
    void removedFromTheClassGoesHome() {
        // The post is answered with code 1019; the test expects that toast, the stack back at the
        // home, one refresh of the user info and no reported success.
        server().setReply("POST", PostRoute, FixtureServer::envelope(1019));
        ScriptedLocationSource location;
        logIn("1");
        Opener opener;
        SPWAddGrowRecordViewController* composer = open({"301"}, &opener);
        QTRY_COMPARE(composer->collectionView()->indexPathsForSelectedItems().size(), 1);
        QVERIFY(typeText(composer, Text));
        QVERIFY(send(composer));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"你已经被班级删除"});
        QCOMPARE(m_navigation->viewControllers().size(), 1);
        QTRY_COMPARE(server().hits("GET", "/api/user/getUserInfo"), 1);
        QCOMPARE(opener.posted, 0);
    }

    // Select-all selects six; unticking one clears select-all, reticking sets it again, and
    // tapping select-all again clears everything. Then only item 3 is ticked, posted as childIds
    // "304", which is 301 + 3.
    void theChooserFollowsTheTeachersTaps() {
        ScriptedLocationSource location;
        logIn("1");
        SPWAddGrowRecordViewController* composer = open();
        QTRY_COMPARE(composer->childList().size(), 6);
        CollectionView* chooser = composer->collectionView();
        Button* all = composer->selectAllButton();
        QVERIFY(Finger::tap(all));
        QVERIFY(all->isSelected());
        QCOMPARE(chooser->indexPathsForSelectedItems().size(), 6);
        auto* first = static_cast<SPWChooseChildCell*>(chooser->cellForItem(IndexPath{0, 0}));
        QVERIFY(first->isTickLit());
        QVERIFY(Finger::tap(first));
        QVERIFY(!first->isTickLit());
        QVERIFY(!all->isSelected());
        QVERIFY(Finger::tap(first));
        QVERIFY(all->isSelected());
        QVERIFY(Finger::tap(all));
        QCOMPARE(chooser->indexPathsForSelectedItems().size(), 0);
        QVERIFY(Finger::tap(chooser->cellForItem(IndexPath{0, 3})));
        QVERIFY(typeText(composer, Text));
        QVERIFY(send(composer));
        QTRY_COMPARE(posts().size(), 1);
        QCOMPARE(posts().first().form.value("childIds"), QString("304"));
    }

    // A photo alone is a post; a deleted photo leaves nothing of it in the post.
    void photoAloneOrDeleted() {
        ScriptedLocationSource location;
        logIn("2");
        SPWAddGrowRecordViewController* composer = open();
        QVERIFY(pickPhoto(composer));
        QTRY_VERIFY(composer->imageURL());
        // Deleting clears the image URL and hides the delete button, so a send with nothing typed
        // is refused.
        QVERIFY(Finger::tap(composer->deleteImageButton()));
        QVERIFY(!composer->imageURL());
        QVERIFY(!composer->deleteImageButton()->isVisible());
        QVERIFY(send(composer));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请输入文字或者选择图片"});
        ProgressOverlay::hideNow(composer->view()); // the toast's time is up
        QVERIFY(pickPhoto(composer));
        QTRY_VERIFY(composer->imageURL());
        const QString photoUrl = *composer->imageURL(); // the composer closes once it has posted
        QVERIFY(send(composer));
        QTRY_COMPARE(posts().size(), 1);
        const QMap<QString, QString> sent = posts().first().form;
        // Nothing was typed, so the content key is left out of the post entirely.
        QVERIFY(!sent.contains("content"));
        QCOMPARE(sent.value("img"), photoUrl);
        QCOMPARE(sent.value("img_width"), QString("640"));
    }

    // The send button stays within reach while the photo uploads: it waits for the upload's
    // answer rather than posting what was there before the photo.
    void sendingWaitsForThePhotoUpload_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("toasts");
        const QString waiting = QStringLiteral("图片上传中，请稍候");
        QTest::newRow("text, then the photo is stored: both posted")
            << true << true << QStringList{waiting};
        QTest::newRow("photo alone: posted once stored") << false << true << QStringList{waiting};
        QTest::newRow("the upload fails: the text goes alone")
            << true << false << QStringList{waiting, QStringLiteral("上传失败，请重新添加")};
    }
    void sendingWaitsForThePhotoUpload() {
        QFETCH(bool, typed);
        QFETCH(bool, stored);
        QFETCH(QStringList, toasts);
        // A stored upload answers as the store does; the status is for the failing one.
        FixtureReply upload = FixtureServer::json("{}", 500);
        // Held so the send happens mid-upload; stored decides whether the release counts as a
        // stored photo or as the 500 failure.
        upload.hold = true;
        upload.stored = stored;
        server().queueReplies("POST", UploadRoute, {upload});
        ScriptedLocationSource location;
        logIn("2");
        Opener opener;
        SPWAddGrowRecordViewController* composer = open({}, &opener);
        if (typed)
            QVERIFY(typeText(composer, Text));
        QVERIFY(pickPhoto(composer));
        QTRY_COMPARE(server().heldCount(), 1);
        QVERIFY(send(composer));
        // Sending during the upload shows only the waiting toast; nothing is posted and the
        // composer stays.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toasts.first()});
        QCOMPARE(posts().size(), 0);
        QCOMPARE(m_navigation->topViewController(), composer);

        // On release the progress hides and the full toast sequence shows, the failure adding a
        // second toast.
        server().releaseAll();
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(composer->view()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), toasts);
        const OptionalString photoUrl = composer->imageURL(); // gone once the composer closes
        // The photo URL exists only if the upload was stored.
        QCOMPARE(bool(photoUrl), stored);
        QVERIFY(send(composer));
        QTRY_COMPARE(posts().size(), 1);
        const QMap<QString, QString> sent = posts().first().form;
        // Content, img and img_width appear only when typed or stored; otherwise each must be
        // absent.
        QCOMPARE(sent.value("content", Absent), typed ? Text : Absent);
        QCOMPARE(sent.value("img", Absent), photoUrl.value_or(Absent));
        QCOMPARE(sent.value("img_width", Absent), stored ? QString("640") : Absent);
        QTRY_COMPARE(opener.posted, 1);
    }

    void everyTextCanBeRead() {
        ScriptedLocationSource location;
        logIn("1");
        SPWAddGrowRecordViewController* composer = open({"302"});
        QTRY_COMPARE(composer->childList().size(), 6);
        QVERIFY(typeText(composer, Text));
        // Captures the teacher's chooser with text typed; no text on the window may be unreadable.
        QVERIFY(ScreenCheck::capture("teacher-AddGrowRecord-chooser"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }
};

// Generates main, running every private slot as a test with init before and cleanup after each.
QTEST_MAIN(GrowComposerTest)
#include "tst_growcomposer.moc"
