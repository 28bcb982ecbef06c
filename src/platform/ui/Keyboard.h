#pragma once

#include <QRectF>
#include <QString>

// The on-screen keyboard's notifications through the default NotificationCenter. There is no
// keyboard on a desktop, so they are posted by whoever stands in for it (a test, a debugging
// session). userInfo carries the keyboard's final frame in screen points under FrameEndKey (a
// QRectF) and the animation's length in seconds under AnimationDurationKey (a double).
class Keyboard {
public:
    static constexpr QLatin1StringView WillShowNotification{"KeyboardWillShowNotification"};
    static constexpr QLatin1StringView DidShowNotification{"KeyboardDidShowNotification"};
    static constexpr QLatin1StringView WillHideNotification{"KeyboardWillHideNotification"};
    static constexpr QLatin1StringView DidHideNotification{"KeyboardDidHideNotification"};
    static constexpr QLatin1StringView FrameEndKey{"KeyboardFrameEndKey"};
    static constexpr QLatin1StringView AnimationDurationKey{"KeyboardAnimationDurationKey"};

    static constexpr qreal DefaultHeight = 216.0;
    static constexpr double DefaultDuration = 0.25;

    // Posts "will show" then "did show" with the frame (by default the bottom 216 points of the
    // logical screen).
    static void postShown(const QRectF& frameEnd = QRectF(), double duration = DefaultDuration);
    // Posts "will hide" then "did hide"; the frame lies just below the screen.
    static void postHidden(double duration = DefaultDuration);
    // Whether the last posts said it is shown, and its frame then.
    static bool isShown();
    static QRectF frame();
};
