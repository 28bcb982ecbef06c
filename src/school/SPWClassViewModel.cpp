/*
 * Runs the class page's load as a chain of success callbacks: askForClass stores the class,
 * loadReviews asks for last month's reviews and stores them, and loadTodaysLeaves follows with the
 * same send and completion. Each callback holds a shared pointer to the model taken with
 * shared_from_this, so the model must already be owned by a shared pointer when a load starts.
 * reviewDesc and ordinaryReviewCount only read the stored review object.
 */
#include "school/SPWClassViewModel.h"

#include "models/handlers/SPWGetLastMonthReviewHandler.h"
#include "platform/foundation/Values.h"

namespace {
const char* const ReviewKeys[] = {"month", "count", "goodCommentCount", "badCommentCount"};
} // namespace

void SPWClassViewModel::loadClassInfoWithCompletionHandler(const SPWSend& send,
                                                           LoadCompletion completion) {
    std::shared_ptr<SPWClassViewModel> self = shared_from_this();
    askForClass(send, m_classID, completion,
                [send, self, completion](const QJsonObject& classInfo) {
                    self->m_classInfo = classInfo;
                    self->loadReviews(send, completion);
                });
}

void SPWClassViewModel::loadReviews(const SPWSend& send, const LoadCompletion& finish) {
    auto request = std::make_shared<SPWGetLastMonthReviewHandler>();
    request->setupGetLastMonthReviews(m_classID);
    std::shared_ptr<SPWClassViewModel> self = shared_from_this();
    askForObject(send, request, finish, [send, self, finish](const QJsonObject& reviews) {
        self->m_reviewInfo = reviews;
        loadTodaysLeaves(send, self, self->m_classID, finish);
    });
}

QVariantMap SPWClassViewModel::reviewDesc() const {
    QVariantMap desc;
    for (const char* key : ReviewKeys) {
        // Keys that hold null are left out as well, not stored as empty values.
        const QJsonValue value = m_reviewInfo.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            desc.insert(QLatin1String(key), value.toVariant());
    }
    return desc;
}

qint64 SPWClassViewModel::ordinaryReviewCount() const {
    const auto figure = [this](const char* key) {
        return Values::integerValue(m_reviewInfo.value(QLatin1String(key)));
    };
    // With count 10, good 6 and bad 1 this gives 3.
    return figure("count") - figure("goodCommentCount") - figure("badCommentCount");
}
