#pragma once

#include "platform/ui/Image.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class AlertView;
class QJsonObject;
class ViewController;

// Helpers shared by the screens: the checks of the account forms, the date texts, the blur of
// the parent's home, the phone-call prompt, the creation of screens by storyboard and
// identifier, and the credential store. Every date text is in the app's time zone
// (Clock::timeZone()) and "now" is Clock::now().
//
// The credential store keeps the phone number and password of the last successful login under
// the suite "User"; the password itself goes to the keychain.
class SPWTools {
public:
    enum class ComparisonResult { OrderedAscending = -1, OrderedSame = 0, OrderedDescending = 1 };

    // Eleven characters: "1", one of 3 4 5 7 8 (the class as the app has always written it
    // also admits "|"), then nine digits; the whole text must match.
    static bool validPhoneNumber(const QString& text);
    // 6 to 19 characters.
    static bool validPassword(const QString& text);

    // The current year and the three before it, ascending, as "2016级".
    static QStringList lastFourYears();
    static int year(const QDateTime& date);
    // Qt date-format patterns ("yyyy-MM-dd HH:mm").
    static QString dateString(const QDateTime& date, const QString& format);
    static QString timeString(const QDateTime& date, const QString& format);

    // When a growth post was made, as its list shows it: "刚刚", "5分钟前" and "2小时前" by the
    // clock within the same day, "12月01日08时05分" earlier this year, "2025年12月01日" before.
    static QString growTimeString(const QDateTime& date);
    // The length of a leave: "2天" for whole days, otherwise the half of the day it starts in,
    // "上午" (before 06:00) or "下午".
    static QString daysBetween(const QDateTime& startDate, const QDateTime& endDate);
    // Whether a birthday (seconds since 1970) falls today or within the next 15 days, by month
    // and day in the current year (29 February is the 28th in a common year). The window does
    // not run over the year's end.
    static bool isBirhhday(qint64 secondsSince1970);
    // The same against a given local day, for checking many birthdays against one reading of
    // the clock.
    static bool isBirhhday(qint64 secondsSince1970, const QDate& today);
    // The same for a birthday already read as a local day.
    static bool isBirthdayDue(const QDate& birthday, const QDate& today);
    // Today in the app's time zone.
    static QDate today();
    // Earlier day ascending, today same, later day descending.
    static ComparisonResult compareWithToday(const QDateTime& date);

    // Whether the child info's "parentId" names this user, the child's first parent. The server
    // sends the id as a number or as its text: the two are the same id.
    static bool isFirstParent(const QJsonObject& childInfo, const QString& uid);

    // A Gaussian blur with the radius as standard deviation, of the image's own size.
    static Image gaussianImage(const Image& image, qreal radius);

    // The screen a push of this type opens, new and not yet shown: the broadcast list for 1, 4
    // and 9, the class's leave list for 3, the leave history for 5, the parent's reviews for 8
    // and the family relations for 15. Nothing for every other type; the caller sets what the
    // screen needs and owns it. Each is the screen of its class in the storyboards' table.
    static ViewController* IntoSpecifiedPage(qint64 pushType);

    // Asks "是否拨打电话：<number>" and, on "确定", opens "tel:" with the number's dialable
    // characters only (digits, "+", "*", "#"), so that a number from the server can never
    // smuggle another address part into the URL. Answers the alert shown.
    static AlertView* makePhoneCall(const QString& phoneNumber);
    static QString dialableNumber(const QString& phoneNumber);

    // Storing nothing removes the key.
    static void setUserInfoWithString(const std::optional<QString>& value, const QString& key);
    // Every key of the dictionary, as text; a null value removes its key.
    static void setUserInfoWithDictionary(const QVariantMap& dictionary);
    static std::optional<QString> getUserString(const QString& key);

    // Keys of the store whose values are secrets and therefore live in the keychain.
    static bool isSecretKey(const QString& key);
};
