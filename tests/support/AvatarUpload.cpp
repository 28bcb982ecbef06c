/*
 * Stands up the fake avatar path for a screen test. The constructor saves the upload host and
 * public bucket settings, points them at the fixture server, installs a photo source that returns
 * a flat 600x800 picture, and stores the upload token in the keychain. The destructor removes that
 * source, resets the shared upload manager and restores the two saved settings. `pick` drives the
 * UI from the tap to the finished upload.
 */
#include "support/AvatarUpload.h"

#include "models/SPWUploadMgr.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Keychain.h"
#include "platform/services/PhotoSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/FixtureServer.h"
#include "widgets/KJImageEditorView.h"
#include "widgets/SPWHeadButton.h"

#include <QImage>
#include <QTest>
#include <QTimer>

namespace {
// Hands out a prepared picture on the next turn of the event loop, as a picker would.
class PreparedPhotoSource : public PhotoSource {
public:
    bool isCameraAvailable() const override { return false; }
    void pickPhoto(SourceType, QWidget*, QObject* context, Completion completion) override {
        QImage bitmap(600, 800, QImage::Format_ARGB32);
        bitmap.fill(QColor(240, 180, 120));
        const Image photo(bitmap);
        // Delivering through a zero-delay single shot makes the completion run after `pickPhoto`
        // returns. Tying it to `context` means Qt drops the call if `context` is destroyed first.
        QTimer::singleShot(0, context, [photo, completion] { completion(photo, QVariantMap()); });
    }
};
} // namespace

AvatarUpload::AvatarUpload(FixtureServer& server) {
    DeploymentSettings& settings = DeploymentSettings::instance();
    m_savedHost = settings.value("storage/uploadHost");
    m_savedBucket = settings.value("storage/publicBucket");
    server.enableUploadRoute("/", Token);
    settings.setValue("storage/uploadHost", server.baseUrl());
    settings.setValue("storage/publicBucket", Bucket);
    PhotoSource::setCurrent(std::make_shared<PreparedPhotoSource>());
    Keychain::setString(SPWUploadMgr::TokenKey, Token);
}

AvatarUpload::~AvatarUpload() {
    PhotoSource::setCurrent(nullptr);
    SPWUploadMgr::resetInstance();
    DeploymentSettings::instance().setValue("storage/uploadHost", m_savedHost);
    DeploymentSettings::instance().setValue("storage/publicBucket", m_savedBucket);
}

bool AvatarUpload::pick(SPWHeadButton* button) {
    // If the tap fails or no album button appears in the popup, the call stops here.
    if (!Finger::tap(button) || !UiTestHooks::tapPopupButton(QStringLiteral("相册")))
        return false;
    Window* window = Application::shared()->window();
    KJImageEditorView* editor = nullptr;
    // The assignment inside the predicate keeps the found editor; the wait gives up after 5
    // seconds.
    if (!QTest::qWaitFor([&] { return (editor = window->findChild<KJImageEditorView*>()); }, 5000))
        return false;
    editor->Choose();
    // The upload's progress goes on the turn after the address arrived.
    return QTest::qWaitFor(
        [button] {
            // The address alone is not enough, since it arrives a turn before the progress overlay
            // goes away.
            return button->headImageURL().has_value() && !ProgressOverlay::isProgressVisible();
        },
        5000);
}
