/*
 * Posts the on-screen keyboard's show and hide notifications through the default notification
 * center. It also records the last state and frame, so isShown() and frame() can answer without
 * observing anything. Each call posts the "will" notification before the "did" one, both with the
 * same userInfo.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScreenMetrics.h"

namespace {
bool shown = false;
QRectF lastFrame;

void post(const QString& name, const QRectF& frame, double duration) {
    NotificationCenter::defaultCenter().post(
        name, nullptr,
        QVariantMap{{Keyboard::FrameEndKey, frame}, {Keyboard::AnimationDurationKey, duration}});
}
} // namespace

void Keyboard::postShown(const QRectF& frameEnd, double duration) {
    const QSizeF screen = ScreenMetrics::size();
    // A null frameEnd becomes a DefaultHeight band at the screen's bottom; e.g. a 375×812 screen
    // gives (0, 596, 375, 216).
    const QRectF frame = frameEnd.isNull() ? QRectF(0, screen.height() - DefaultHeight,
                                                    screen.width(), DefaultHeight)
                                           : frameEnd;
    // State is stored before posting, so an observer that asks isShown() or frame() during either
    // notification already sees the new values.
    shown = true;
    lastFrame = frame;
    post(WillShowNotification, frame, duration);
    post(DidShowNotification, frame, duration);
}

void Keyboard::postHidden(double duration) {
    const QSizeF screen = ScreenMetrics::size();
    // The hidden frame starts at the screen's height, so it lies wholly below the visible area.
    const QRectF frame(0, screen.height(), screen.width(), DefaultHeight);
    shown = false;
    lastFrame = frame;
    post(WillHideNotification, frame, duration);
    post(DidHideNotification, frame, duration);
}

bool Keyboard::isShown() {
    return shown;
}

QRectF Keyboard::frame() {
    return lastFrame;
}
