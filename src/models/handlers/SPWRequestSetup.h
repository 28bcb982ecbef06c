#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QDateTime>
#include <source_location>

// Builds what a setup method gives its request: the path, the parameters, and the checks on the
// arguments. When a check fails nothing is filled in: the failure text goes to the error log and
// becomes the invalid-argument error, so the request completes at once without the network.
//
//   SPWRequestSetup(*this, "user/randomCode").valid("mobile", cell)
//       .done(QStringLiteral("CellNumber wrong:%1").arg(SPWRequestSetup::describe(cell)));
//
// The error line of a failed setup names the setup method that built it (file, function and
// line of the constructor's caller), not this class.
class SPWRequestSetup {
public:
    SPWRequestSetup(SPWBaseHandler& handler, QString path,
                    std::source_location caller = std::source_location::current());

    // Sent; the setup fails unless the value is a non-empty text.
    SPWRequestSetup& valid(const QString& key, const std::optional<QString>& value);
    // Sent as the lower-case hex MD5 of the typed text, which must be a non-empty text.
    SPWRequestSetup& password(const QString& key, const std::optional<QString>& typed);
    // Sent when set, an empty text included; never checked.
    SPWRequestSetup& optional(const QString& key, const std::optional<QString>& value);
    // Sent as it is; numbers go out as decimal text, flags as "1" or "0".
    SPWRequestSetup& value(const QString& key, const QVariant& value);
    SPWRequestSetup& flag(const QString& key, bool value);
    // A number sent as decimal text; the setup fails when it is below `lowest` (a page number
    // below 0, a page of no rows).
    SPWRequestSetup& atLeast(const QString& key, qint64 value, qint64 lowest);
    // Whole seconds since 1970 of the instant, the fraction cut off (toward zero); the setup
    // fails without one.
    SPWRequestSetup& seconds(const QString& key, const std::optional<QDateTime>& instant);
    // The same rounded down (toward the past), which differs before 1970; the setup fails
    // without an instant. Each endpoint keeps the rounding its server counterpart expects.
    SPWRequestSetup& secondsRoundedDown(const QString& key,
                                        const std::optional<QDateTime>& instant);
    // Sent as indented JSON text written by the JSON writer, never assembled by hand, so any
    // text inside arrives intact.
    SPWRequestSetup& json(const QString& key, const QJsonValue& value);
    // Any further condition of the setup.
    SPWRequestSetup& require(bool condition);

    // Fills the request, or records the failure. Answers whether the request was filled.
    bool done(const QString& failureText);

    // The school-wide sorted lists (leave, reviews): school, sort code, day, page and page
    // count, each sent as "%d" text; only a negative page or page count is refused. A refusal
    // is logged as the calling setup method's.
    static bool sortedSchoolList(SPWBaseHandler& handler, QString path, int schoolId, int sortBy,
                                 int date, int page, int pageCount,
                                 std::source_location caller = std::source_location::current());

    // A failure text becomes the request's error, which screens show as it is: a value that is
    // missing appears in it as nothing, never as "(null)".
    static QString describe(const std::optional<QString>& value);
    static QString describe(const QJsonValue& value);
    static QString describe(const QVariant& value);
    // How a typed secret appears inside a failure text: its content never, "******" for one.
    static QString masked(const std::optional<QString>& secret);
    // How an instant appears inside a failure text: in UTC with its offset.
    static QString describe(const std::optional<QDateTime>& instant);

private:
    SPWBaseHandler& m_handler;
    QString m_path;
    std::source_location m_caller;
    QVariantMap m_params;
    bool m_ok = true;
};
