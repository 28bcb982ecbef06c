#include "school/SPWClassViewModel.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWClassInfoHandler.h"
#include "models/handlers/SPWGetLastMonthReviewHandler.h"
#include "platform/foundation/Values.h"

namespace {
const char* const ReviewKeys[] = {"month", "count", "goodCommentCount", "badCommentCount"};
} // namespace

void SPWClassViewModel::loadClassInfoWithCompletionHandler(LoadCompletion completion) {
    auto handler = std::make_shared<SPWClassInfoHandler>();
    std::shared_ptr<SPWClassViewModel> self = shared_from_this();
    handler->setCompletionHandler(
        [self, completion](const QVariant& result, const OptionalError& error) {
            const std::optional<QJsonObject> classInfo = resultAs<QJsonObject>(result, error);
            if (!classInfo) {
                if (completion)
                    completion(error ? messageOf(error) : fallbackMessage());
                return;
            }
            self->m_classInfo = *classInfo;
            self->loadReviews(completion);
        });
    handler->setupGetClassInfo(m_classID);
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWClassViewModel::loadReviews(const LoadCompletion& finish) {
    auto handler = std::make_shared<SPWGetLastMonthReviewHandler>();
    std::shared_ptr<SPWClassViewModel> self = shared_from_this();
    handler->setCompletionHandler(
        [self, finish](const QVariant& result, const OptionalError& error) {
            const std::optional<QJsonObject> reviews = resultAs<QJsonObject>(result, error);
            if (!reviews) {
                if (finish)
                    finish(error ? messageOf(error) : fallbackMessage());
                return;
            }
            self->m_reviewInfo = *reviews;
            loadTodaysLeaves(self, self->m_classID, finish);
        });
    handler->setupGetLastMonthReviews(m_classID);
    SPWSession::sharedInstance()->addHandler(handler);
}

QVariantMap SPWClassViewModel::reviewDesc() const {
    QVariantMap desc;
    for (const char* key : ReviewKeys) {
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
    return figure("count") - figure("goodCommentCount") - figure("badCommentCount");
}
