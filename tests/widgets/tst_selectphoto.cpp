/*
 * Drives the photo picker widgets end to end against a local fixture server. For each test, init
 * builds a fresh server, environment, prepared photo source and screen, points the storage
 * settings at the server and seeds the keychain token. cleanup restores the saved settings and
 * tears everything down. A test picks a photo by setting the source's next image and tapping a
 * sheet button, waits for the upload the server records, and then checks the key, token, body
 * format and pixel size, the public address handed back, and any toast. The sheet must already be
 * up before pick() is called, and an editor must be on screen before its choose button is tapped.
 */
#include "models/SPWUploadMgr.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Keychain.h"
#include "platform/services/ObjectStoreUploader.h"
#include "platform/services/PhotoSource.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/FixtureServer.h"
#include "support/PreparedPhotoSource.h"
#include "support/TestEnvironment.h"
#include "widgets/KJImageEditorView.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWImageEditorView.h"
#include "widgets/SPWSelectPhoto.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {
// Uploads are recorded as POSTs to this path, and uploads() filters on it so token requests are
// not counted.
const QString UploadRoute = QStringLiteral("/");
const QString TokenRoute = QStringLiteral("/api/Qiniu/getUploadToken");
// The upload route is enabled with this token, so any other token the keychain holds is refused by
// the fixture; the "401" row of aFailedUploadKeepsTheEarlierAddress relies on that.
const QString Token = QStringLiteral("up-token-1");
// Public addresses are expected to be this bucket, then "/", then the object key, with the scheme
// kept as given.
const QString Bucket = QStringLiteral("http://img.test");
// Toast expected when an upload fails after a token was available.
const QString FailedUpload = QStringLiteral("上传失败，请重新添加");
// Toast expected when a pick finds no token in the keychain.
const QString NoToken = QStringLiteral("上传失败，请重试");

// Builds a solid-colour ARGB picture at scale 1.0. The orientation is only metadata, so a 400x300
// picture tagged Right stands for a photo taken upright.
Image picture(int width, int height, Image::Orientation orientation = Image::Orientation::Up) {
    QImage bitmap(width, height, QImage::Format_ARGB32);
    bitmap.fill(QColor(77, 201, 227));
    return Image(bitmap, 1.0, orientation);
}

// Keys contain the pinned clock in seconds since the epoch, so only the 32 hex digits vary between
// runs.
QString keyPattern() {
    return QStringLiteral("^Sproutway_%1_[0-9a-f]{32}\\.png$")
        .arg(TestEnvironment::pinnedNow().toSecsSinceEpoch());
}

// Keeps the recorded order, so first() is the earliest upload.
QList<RecordedRequest> uploads(const FixtureServer& server) {
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : server.requests())
        if (request.method == "POST" && request.path == UploadRoute)
            found << request;
    return found;
}

// Collects every callback invocation in order, so a test can check both how many calls there were
// and what each one carried.
struct Calls {
    QStringList urls;
    QList<Image> images;
};
} // namespace

class SelectPhotoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureServer> server;
    // Built from the server's base URL, so it is created after the server and reset before it in
    // cleanup.
    std::unique_ptr<TestEnvironment> env;
    // Shared with PhotoSource::setCurrent. Tests set camera and next on it, and read asked to see
    // which sources were requested.
    std::shared_ptr<PreparedPhotoSource> source;
    // Owned by the test and deleted in cleanup, which also deletes widgets parented to its view.
    ViewController* screen = nullptr;
    // Read once before any test runs and written back after each one, because init overwrites both
    // settings.
    QVariant savedHost;
    QVariant savedBucket;

    QWidget* view() { return screen->view(); }

    template <typename Editor>
    Editor* editorOnScreen() {
        // Only direct children of the screen's view are searched, and the last one is taken, so
        // the most recently shown editor wins; the result is null when none is up.
        const auto editors = view()->findChildren<Editor*>(Qt::FindDirectChildrenOnly);
        return editors.isEmpty() ? nullptr : editors.last();
    }

    // Picks through the sheet: the sheet must be up with the given titles.
    void pick(const Image& photo, const QString& choice = QStringLiteral("相册")) {
        // The prepared source answers the next request with this image; the tap fails the test if
        // no visible popup has a button with that title.
        source->next = photo;
        QVERIFY(UiTestHooks::tapPopupButton(choice));
    }

private Q_SLOTS:
    void initTestCase() {
        // A duration factor of zero makes animations finish at once, so popups and editors appear
        // without waiting.
        Animation::setDurationFactor(0);
        savedHost = DeploymentSettings::instance().value("storage/uploadHost");
        savedBucket = DeploymentSettings::instance().value("storage/publicBucket");
    }
    // The server comes first because the environment and both storage settings need its base URL.
    // The token is stored before any picker exists, since the token test removes it first.
    void init() {
        server = std::make_unique<FixtureServer>();
        env = std::make_unique<TestEnvironment>(server->baseUrl());
        server->enableUploadRoute(UploadRoute, Token);
        DeploymentSettings::instance().setValue("storage/uploadHost", server->baseUrl());
        DeploymentSettings::instance().setValue("storage/publicBucket", Bucket);
        Keychain::setString(SPWUploadMgr::TokenKey, Token);
        source = std::make_shared<PreparedPhotoSource>();
        PhotoSource::setCurrent(source);
        screen = new ViewController();
        // The window, and then the view, are sized to the screen so that sheets and editors lay
        // out as they would on a device.
        Application::shared()->window()->resize(ScreenMetrics::size().toSize());
        Application::shared()->window()->setContentView(view());
        view()->resize(ScreenMetrics::size().toSize());
        // Cleared so recentToasts only ever holds toasts raised by the current test.
        ProgressOverlay::clearRecentToasts();
    }
    void cleanup() {
        // Popups are dismissed before the screen they were shown on is deleted.
        UiTestHooks::dismissAllPopups();
        delete screen;
        screen = nullptr;
        PhotoSource::setCurrent(nullptr);
        // Drops the upload manager singleton so that a token request or a pending upload cannot
        // carry over into the next test.
        SPWUploadMgr::resetInstance();
        DeploymentSettings::instance().setValue("storage/uploadHost", savedHost);
        DeploymentSettings::instance().setValue("storage/publicBucket", savedBucket);
        env.reset();
        server.reset();
        Application::shared()->reset();
        ProgressOverlay::clearRecentToasts();
        // Runs deleteLater deletions now, so objects from this test are gone before the next init.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The camera button appears only when the device has a camera, the picker is not a banner, and
    // the caller allows taking photos. Every other row offers the album and cancel only.
    void theSheetOffersWhatTheCallerAllows_data() {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("takePhoto");
        QTest::addColumn<QStringList>("titles");
        const QStringList both{"相册", "拍照", "取消"};
        const QStringList album{"相册", "取消"};
        QTest::newRow("camera offered") << true << false << true << both;
        QTest::newRow("no camera on the device") << false << false << true << album;
        QTest::newRow("banner never offers the camera") << true << true << true << album;
        QTest::newRow("caller turned the camera off") << true << false << false << album;
    }
    void theSheetOffersWhatTheCallerAllows() {
        QFETCH(bool, camera);
        QFETCH(bool, banner);
        QFETCH(bool, takePhoto);
        QFETCH(QStringList, titles);
        source->camera = camera;
        SPWSelectPhoto picker;
        picker.setIsBanner(banner);
        picker.setHaveTakePhoto(takePhoto);
        picker.showPhotoSelection(screen);
        const auto popups = UiTestHooks::visiblePopups();
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().kind, UiTestHooks::Popup::Kind::ActionSheet);
        QCOMPARE(popups.first().buttonTitles, titles);
        // Cancelling must close the sheet without asking the source for anything.
        QVERIFY(UiTestHooks::tapPopupButton(QStringLiteral("取消")));
        QVERIFY(source->asked.isEmpty());
    }

    // A 3024x4032 photo comes out as a 1500x1500 square, while a 100x100 photo is scaled up to
    // 300x300.
    void theAvatarIsCutSizedAndUploaded_data() {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("uploaded");
        QTest::newRow("large photo: the square at twice its size")
            << QSize(3024, 4032) << QSize(1500, 1500);
        QTest::newRow("small photo: raised to the limit") << QSize(100, 100) << QSize(300, 300);
    }
    void theAvatarIsCutSizedAndUploaded() {
        QFETCH(QSize, photo);
        QFETCH(QSize, uploaded);
        source->camera = true;
        auto* button = new SPWHeadButton(view());
        button->setGeometry(137, 100, 100, 100);
        // With a parent view controller the button opens the sheet on tap;
        // aDisplayOnlyAvatarPicksNothing shows the case without one.
        button->setParentViewController(screen);
        button->show();
        QVERIFY(!button->headImageURL());
        QVERIFY(Finger::tap(button));
        // The avatar sheet offers only the album even though the device has a camera.
        QCOMPARE(UiTestHooks::visiblePopups().last().buttonTitles, QStringList({"相册", "取消"}));
        pick(picture(photo.width(), photo.height()));
        QTRY_VERIFY(editorOnScreen<KJImageEditorView>());
        QCOMPARE(source->asked,
                 QList<PhotoSource::SourceType>{PhotoSource::SourceType::PhotoLibrary});
        // Choosing the crop is what starts the upload.
        QVERIFY(Finger::tap(editorOnScreen<KJImageEditorView>()->chooseButton()));

        QTRY_VERIFY(button->headImageURL().has_value());
        const QList<RecordedRequest> sent = uploads(*server);
        QCOMPARE(sent.size(), 1);
        // The object key is sent as a multipart form part named "key".
        const QString key = QString::fromUtf8(sent.first().parts.value("key"));
        QVERIFY2(QRegularExpression(keyPattern()).match(key).hasMatch(), qPrintable(key));
        QCOMPARE(sent.first().parts.value("token"), Token.toUtf8());
        // The file part is declared as JPEG, and the stored body starts with the JPEG
        // start-of-image marker even though the key ends in .png.
        QCOMPARE(sent.first().partTypes.value("file"), QByteArray("image/jpeg"));
        const QByteArray body = server->uploadedObjects().value(key);
        QVERIFY(body.startsWith("\xFF\xD8\xFF"));
        QCOMPARE(Image::fromData(body).pixelSize(), uploaded);
        QCOMPARE(*button->headImageURL(), Bucket + "/" + key);
        QVERIFY(!button->image().isNull());
        // A hidden progress overlay and no toast mark the success path.
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(view()));
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // A camera photo skips the editor. The 400x300 picture tagged Right comes back to the callback
    // as taken, with a size of 300x400 and orientation Right, and it is stored turned upright with
    // 300x400 pixels and orientation Up.
    void aCameraPhotoIsUploadedUprightAndHandedBackAsTaken() {
        source->camera = true;
        SPWSelectPhoto picker;
        Calls calls;
        picker.setCallback([&calls](const QString& url, const Image& image) {
            calls.urls << url;
            calls.images << image;
        });
        picker.showPhotoSelection(screen);
        // Held upright, the camera stores the picture on its side.
        pick(picture(400, 300, Image::Orientation::Right), QStringLiteral("拍照"));
        QCOMPARE(source->asked, QList<PhotoSource::SourceType>{PhotoSource::SourceType::Camera});
        QTRY_COMPARE(calls.urls.size(), 1);
        QVERIFY(!editorOnScreen<KJImageEditorView>());
        // Only one object has been uploaded at this point, so the first key is this pick's key.
        const QString key = server->uploadedObjects().firstKey();
        QCOMPARE(calls.urls.first(), Bucket + "/" + key);
        QCOMPARE(picker.imageURL(), OptionalString(calls.urls.first()));
        QCOMPARE(calls.images.first().orientation(), Image::Orientation::Right);
        QCOMPARE(calls.images.first().size(), QSizeF(300, 400));
        const Image stored = Image::fromData(server->uploadedObjects().value(key));
        QCOMPARE(stored.orientation(), Image::Orientation::Up);
        QCOMPARE(stored.pixelSize(), QSize(300, 400));
    }

    // The banner uses the other editor and cuts 16:9. For a 3024x4032 photo the width is 1500 and
    // the height is 1500*9/16 = 843.75, rounded to 844.
    void theBannerIsCutSixteenByNine() {
        SPWSelectPhoto picker;
        picker.setIsBanner(true);
        int called = 0;
        picker.setCallback([&called](const QString&, const Image&) { ++called; });
        picker.showPhotoSelection(screen);
        pick(picture(3024, 4032));
        QTRY_VERIFY(editorOnScreen<SPWImageEditorView>());
        QVERIFY(Finger::tap(editorOnScreen<SPWImageEditorView>()->chooseButton()));
        QTRY_COMPARE(called, 1);
        const QByteArray body = server->uploadedObjects().first();
        QCOMPARE(Image::fromData(body).pixelSize(), QSize(1500, 844));
    }

    void cancellingTheEditorUploadsNothing() {
        SPWSelectPhoto picker;
        // With resizing requested, even a 300x400 photo goes through the editor.
        picker.setNeedResizeImage(true);
        int called = 0;
        picker.setCallback([&called](const QString&, const Image&) { ++called; });
        picker.showPhotoSelection(screen);
        pick(picture(300, 400));
        QTRY_VERIFY(editorOnScreen<KJImageEditorView>());
        QVERIFY(Finger::tap(editorOnScreen<KJImageEditorView>()->cancelButton()));
        // Lets any queued work run before uploads are counted, so an upload started by the cancel
        // would be seen.
        QCoreApplication::processEvents();
        QCOMPARE(uploads(*server).size(), 0);
        QCOMPARE(called, 0);
        QVERIFY(!editorOnScreen<KJImageEditorView>());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void aFailedUploadKeepsTheEarlierAddress_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("token refused") << "401";
        QTest::newRow("store unreachable") << "closed port";
    }
    void aFailedUploadKeepsTheEarlierAddress() {
        QFETCH(QString, failure);
        SPWSelectPhoto picker;
        int called = 0;
        picker.setCallback([&called](const QString&, const Image&) { ++called; });
        picker.showPhotoSelection(screen);
        pick(picture(200, 200));
        // The first pick succeeds and sets the address that the failed second pick must keep.
        QTRY_COMPARE(called, 1);
        const OptionalString first = picker.imageURL();
        QVERIFY(first);

        if (failure == "401") {
            // The fixture refuses this token because the route only accepts Token.
            Keychain::setString(SPWUploadMgr::TokenKey, QStringLiteral("expired"));
        } else {
            // A port with nothing listening; 0 means no free port was found.
            const quint16 port = FixtureServer::unusedPort();
            QVERIFY(port != 0);
            DeploymentSettings::instance().setValue(
                "storage/uploadHost", QStringLiteral("http://127.0.0.1:%1/").arg(port));
        }
        picker.showPhotoSelection(screen);
        pick(picture(200, 200));
        // The failure shows one toast, keeps the earlier address, does not call the callback
        // again, and stores nothing new.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{FailedUpload});
        QCOMPARE(picker.imageURL(), first);
        QCOMPARE(called, 1);
        QCOMPARE(server->uploadedObjects().size(), 1);
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(view()));
    }

    void withoutATokenNothingIsSentAndATokenIsFetched() {
        Keychain::setString(SPWUploadMgr::TokenKey, std::nullopt);
        SPWSelectPhoto picker; // asks for a token once on creation
        // The picker's creation alone triggers the first token request.
        QVERIFY(server->waitForHits("GET", TokenRoute, 1));
        int called = 0;
        picker.setCallback([&called](const QString&, const Image&) { ++called; });
        picker.showPhotoSelection(screen);
        pick(picture(200, 200));
        // A pick without a token asks for one again instead of uploading.
        QVERIFY(server->waitForHits("GET", TokenRoute, 2));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{NoToken});
        QVERIFY(!ProgressOverlay::isProgressVisible(view()));
        QCOMPARE(uploads(*server).size(), 0);
        QCOMPARE(called, 0);
        QVERIFY(!picker.imageURL());

        // Once a token is there the next pick goes through.
        Keychain::setString(SPWUploadMgr::TokenKey, Token);
        picker.showPhotoSelection(screen);
        pick(picture(200, 200));
        QTRY_COMPARE(called, 1);
    }

    void theLatestPickWinsWhenAnswersCrossOver() {
        SPWSelectPhoto picker;
        QStringList urls;
        picker.setCallback([&urls](const QString& url, const Image&) { urls << url; });
        FixtureReply held;
        held.hold = true;
        held.stored = true;
        // The first upload's reply is held back but its object is still stored, so the second
        // upload finishes first.
        server->queueReplies("POST", UploadRoute, {held});
        picker.showPhotoSelection(screen);
        pick(picture(200, 200));
        QTRY_COMPARE(server->heldCount(), 1);

        picker.showPhotoSelection(screen);
        pick(picture(200, 200));
        QTRY_COMPARE(urls.size(), 1);
        const OptionalString latest = picker.imageURL();
        QCOMPARE(latest, OptionalString(urls.first()));

        // Capture starts after the second upload has finished, so the only status line it can see
        // comes from the released first reply.
        LogCapture log;
        server->releaseAll();
        // The older answer arrives last and changes nothing.
        QTRY_COMPARE(log.text().count(QStringLiteral("info.statusCode=200")), 1);
        QCoreApplication::processEvents();
        // The late answer neither calls the callback nor replaces the newer address.
        QCOMPARE(urls.size(), 1);
        QCOMPARE(picker.imageURL(), latest);
    }

    // Without a parent view controller the tap still shows a popup, but picking from it asks the
    // source for nothing and sets no address.
    void aDisplayOnlyAvatarPicksNothing() {
        SPWHeadButton button(view());
        button.setGeometry(137, 100, 100, 100);
        button.show();
        QVERIFY(Finger::tap(&button));
        QVERIFY(UiTestHooks::isPopupVisible());
        pick(picture(200, 200));
        QCoreApplication::processEvents();
        QVERIFY(source->asked.isEmpty());
        QVERIFY(!button.headImageURL());
    }

    void aNullPictureLeavesTheButtonAsItIs() {
        SPWHeadButton button(view());
        button.resize(60, 60);
        // A 120x80 picture is drawn into the button's 60x60 size.
        button.updateImage(picture(120, 80));
        const QPixmap shown = button.image();
        QCOMPARE(shown.size(), QSize(60, 60));
        button.updateImage(Image());
        // The same cache key means the pixmap was not replaced when the null image was passed.
        QCOMPARE(button.image().cacheKey(), shown.cacheKey());
    }

    void thePublicAddressFollowsTheBucketsScheme_data() {
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<QString>("address");
        QTest::newRow("bare host gets https") << "img.sproutway.cn"
                                              << "https://img.sproutway.cn/k.png";
        QTest::newRow("scheme kept") << "http://img.test/"
                                     << "http://img.test/k.png";
    }
    void thePublicAddressFollowsTheBucketsScheme() {
        QFETCH(QString, bucket);
        QFETCH(QString, address);
        DeploymentSettings::instance().setValue("storage/publicBucket", bucket);
        QCOMPARE(ObjectStoreUploader::publicAddress("k.png"), address);
    }
};

QTEST_MAIN(SelectPhotoTest)
#include "tst_selectphoto.moc"
