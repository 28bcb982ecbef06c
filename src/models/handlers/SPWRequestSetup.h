#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QDateTime>

// Builds what a setup method gives its request: the path, the parameters, and the checks on the
// arguments. When a check fails nothing is filled in: the failure text goes to the error log and
// becomes the invalid-argument error, so the request completes at once without the network.
//
//   SPWRequestSetup(*this, "user/randomCode").valid("mobile", cell)
//       .done(QStringLiteral("CellNumber wrong:%1").arg(Values::describe(cell)));
class SPWRequestSetup {
public:
    SPWRequestSetup(SPWBaseHandler& handler, QString path);

    // Sent; the setup fails unless the value is a non-empty text.
    SPWRequestSetup& valid(const QString& key, const std::optional<QString>& value);
    // Sent as the lower-case hex MD5 of the typed text, which must be a non-empty text.
    SPWRequestSetup& password(const QString& key, const std::optional<QString>& typed);
    // Sent when set, an empty text included; never checked.
    SPWRequestSetup& optional(const QString& key, const std::optional<QString>& value);
    // Sent as it is; numbers go out as decimal text, flags as "1" or "0".
    SPWRequestSetup& value(const QString& key, const QVariant& value);
    SPWRequestSetup& flag(const QString& key, bool value);
    // Whole seconds since 1970 of the instant, the fraction cut off; the setup fails without one.
    SPWRequestSetup& seconds(const QString& key, const std::optional<QDateTime>& instant);
    // Any further condition of the setup.
    SPWRequestSetup& require(bool condition);

    // Fills the request, or records the failure. Answers whether the request was filled.
    bool done(const QString& failureText);

    // How a typed secret appears inside a failure text: its absence shows, its content never.
    static QString masked(const std::optional<QString>& secret);

private:
    SPWBaseHandler& m_handler;
    QString m_path;
    QVariantMap m_params;
    bool m_ok = true;
};
