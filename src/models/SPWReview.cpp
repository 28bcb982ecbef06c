/*
 * Maps the server's review JSON onto SPWReview and provides its two display helpers. Some JSON
 * keys feed two properties. "reply_time" fills both the date replyDate and the raw text
 * reply_time, and "mealRating" fills both foodRating and mealRating. Dates are built from
 * epoch-seconds text by dateFromEpochSecondsText.
 */
#include "models/SPWReview.h"

#include "common/SPWUtilities.h"

const QList<JsonModel::Field<SPWReview>>& SPWReview::jsonFields() {
    using namespace JsonModel;
    using R = SPWReview;
    using Date = std::optional<QDateTime>;
    // Built once as a function-local static. Property names differ from keys in several entries,
    // such as reviewID from "eid" and eid from "reviewid".
    static const QList<Field<R>> fields{
        text<R>("reviewID", "eid", &R::m_reviewID),
        text<R>("childID", "childId", &R::m_childID),
        text<R>("childName", "childName", &R::m_childName),
        text<R>("childAvatar", "childIcon", &R::m_childAvatar),
        text<R>("className", "className", &R::m_className),
        text<R>("parentID", "uid", &R::m_parentID),
        text<R>("parentName", "parentName", &R::m_parentName),
        text<R>("parentAvatar", "parentIcon", &R::m_parentAvatar),
        text<R>("relation", "relation", &R::m_relation),
        text<R>("suggestion", "suggestion", &R::m_suggestion),
        text<R>("foodRating", "mealRating", &R::m_foodRating),
        text<R>("teacherRating", "teacherRating", &R::m_teacherRating),
        text<R>("schoolbusRating", "schoolBusRating", &R::m_schoolbusRating),
        // "creat_at" (sic) is the key the server sends the review date under.
        transformed<R, Date>("createDate", "creat_at", &R::m_createDate, dateFromEpochSecondsText),
        text<R>("reply", "reply", &R::m_reply),
        transformed<R, Date>("replyDate", "reply_time", &R::m_replyDate, dateFromEpochSecondsText),
        text<R>("eid", "reviewid", &R::m_eid),
        text<R>("childIcon", "childIcons", &R::m_childIcon),
        text<R>("parentIcon", "parentIcons", &R::m_parentIcon),
        text<R>("reply_time", "reply_time", &R::m_reply_time),
        text<R>("mealRating", "mealRating", &R::m_mealRating),
        text<R>("schoolBusRating", "schoolBusRating", &R::m_schoolBusRating),
        text<R>("create_at", "create_at", &R::m_create_at),
    };
    return fields;
}

bool SPWReview::hasReply() const {
    // The check is delegated to SPWUtilities::isValidString on the optional reply.
    return SPWUtilities::isValidString(m_reply);
}

QString SPWReview::ratingText(const OptionalString& rating) {
    // A missing rating becomes the empty text, which gives 0 and so "0.0". Trimming lets " 4.5 "
    // parse as 4.5.
    return QString::asprintf("%0.1f", rating.value_or(QString()).trimmed().toDouble());
}
