#pragma once

#include <QLatin1StringView>

// The names of the notifications the application posts and observes through
// `NotificationCenter`, spelled as the design spells them. The platform's own notifications (the
// keyboard's, a text field's, the push service's) are members of the classes that post them.

// The app became active with a badge: the homes reload their broadcasts.
inline constexpr QLatin1StringView SPWBroadcastNotification{"SPWReceivedBroadcastNotification"};
// A user refresh tagged "teacherVerify" or "parentVerify" stored the user: the teacher's and the
// parent's homes reload. The name keeps the design's spelling.
inline constexpr QLatin1StringView SPWUserUpdatedNotification{"updateTeacherAndParendInfo"};
// A login succeeded and the session holds its user.
inline constexpr QLatin1StringView SPWUserDidLoginNotification{"SPWNotificationUserDidLogin"};
// The server answered 1002: the login is no longer valid.
inline constexpr QLatin1StringView SPWRepeatLoginNotification{"RepeatLoginNotification"};
// The network's reachability changed.
inline constexpr QLatin1StringView SPWReachabilityChangedNotification{
    "kNetworkReachabilityChangedNotification"};
