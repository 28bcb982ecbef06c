#pragma once

#include "platform/foundation/JsonModel.h"

#include <QMetaType>

// One parent's monthly review of teacher, meals and school bus, with the director's reply.
// Several keys are kept twice, as a date and as raw text, or under two names; the screens read
// both forms.
class SPWReview {
    SPW_PROPERTY(OptionalString, reviewID, setReviewID)
    SPW_PROPERTY(OptionalString, childID, setChildID)
    SPW_PROPERTY(OptionalString, childName, setChildName)
    SPW_PROPERTY(OptionalString, childAvatar, setChildAvatar)
    SPW_PROPERTY(OptionalString, className, setClassName)
    SPW_PROPERTY(OptionalString, parentID, setParentID)
    SPW_PROPERTY(OptionalString, parentName, setParentName)
    SPW_PROPERTY(OptionalString, parentAvatar, setParentAvatar)
    SPW_PROPERTY(OptionalString, relation, setRelation) // relation kind id: "1" father, "2" mother
    SPW_PROPERTY(OptionalString, suggestion, setSuggestion)
    SPW_PROPERTY(OptionalString, foodRating, setFoodRating) // ratings are decimal texts
    SPW_PROPERTY(OptionalString, teacherRating, setTeacherRating)
    SPW_PROPERTY(OptionalString, schoolbusRating, setSchoolbusRating)
    SPW_PROPERTY(std::optional<QDateTime>, createDate, setCreateDate)
    // replied only when this is a non-empty text
    SPW_PROPERTY(OptionalString, reply, setReply)
    SPW_PROPERTY(std::optional<QDateTime>, replyDate, setReplyDate)
    SPW_PROPERTY(OptionalString, eid, setEid)
    SPW_PROPERTY(OptionalString, childIcon, setChildIcon)
    SPW_PROPERTY(OptionalString, parentIcon, setParentIcon)
    SPW_PROPERTY(OptionalString, reply_time, setReply_time)
    SPW_PROPERTY(OptionalString, mealRating, setMealRating)
    SPW_PROPERTY(OptionalString, schoolBusRating, setSchoolBusRating)
    SPW_PROPERTY(OptionalString, create_at, setCreate_at)

public:
    static constexpr const char* modelName = "SPWReview";

    // Whether the director has replied: the reply is a non-empty text.
    bool hasReply() const;
    // A rating as the lists show it, with one decimal: "4" is "4.0", "3.456" is "3.5"; a
    // rating that is no number shows as "0.0".
    static QString ratingText(const OptionalString& rating);

    static const QList<JsonModel::Field<SPWReview>>& jsonFields();
};

Q_DECLARE_METATYPE(std::shared_ptr<SPWReview>)
Q_DECLARE_METATYPE(QList<std::shared_ptr<SPWReview>>)
