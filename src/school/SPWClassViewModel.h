#pragma once

#include "platform/foundation/JsonModel.h"
#include "school/SPWClassRecord.h"

#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// The director's view of one class: the class, then last month's review figures, then today's
// leave requests, each asked only after the one before succeeded. What a step brought stays
// when a later step fails.
//
// The class page keeps one in a shared pointer; a load holds it until its replies are in, so a
// reply that comes after the page closed lands here and touches no widget.
class SPWClassViewModel : public SPWClassRecord,
                          public std::enable_shared_from_this<SPWClassViewModel> {
public:
    OptionalString classID() const { return m_classID; }
    void setClassID(const OptionalString& classID) { m_classID = classID; }

    void loadClassInfoWithCompletionHandler(const SPWSend& send, LoadCompletion completion);

    void setClassInfo(const QJsonObject& classInfo) { m_classInfo = classInfo; }
    const QJsonObject& reviewInfo() const { return m_reviewInfo; }
    void setReviewInfo(const QJsonObject& reviewInfo) { m_reviewInfo = reviewInfo; }

    // The four review figures under their own keys: "month", "count", "goodCommentCount",
    // "badCommentCount" (missing ones are absent).
    QVariantMap reviewDesc() const;
    // Reviews neither good nor bad: count − good − bad.
    qint64 ordinaryReviewCount() const;

private:
    void loadReviews(const SPWSend& send, const LoadCompletion& finish);

    OptionalString m_classID;
    QJsonObject m_reviewInfo;
};
