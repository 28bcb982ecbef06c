/*
 * Serves the monthly reviews that families give. sendEvaluation prepends a Review to
 * school.reviews. reviewsWhere filters that newest-first list, and reviewList turns the kept
 * pointers into JSON. The list routes use both to answer by class, by parent, or by school and
 * month sorted on a rating. reply lets the director of the child's school set the reply text on a
 * stored review in place. Ratings are stored as text clamped to 0 to 5.
 */
#include "ReviewEndpoints.h"

#include "DemoJson.h"
#include "HttpMessage.h"
#include "SandboxRequest.h"
#include "SandboxRoutes.h"

#include <algorithm>

namespace {
// Turns the found reviews into JSON in the order given.
QJsonArray reviewList(const DemoSchool& school, const QString& base,
                      const QList<const DemoSchool::Review*>& reviews) {
    const DemoJson json(school, base);
    QJsonArray list;
    for (const DemoSchool::Review* review : reviews)
        list.append(json.review(*review));
    return list;
}

// Reviews are kept newest first, so every list below is too.
QList<const DemoSchool::Review*>
reviewsWhere(const DemoSchool& school, const std::function<bool(const DemoSchool::Review&)>& keep) {
    QList<const DemoSchool::Review*> found;
    // The pointers point into school.reviews, so they are used before the list changes.
    for (const DemoSchool::Review& review : school.reviews) {
        if (keep(review))
            found.append(&review);
    }
    return found;
}

QString rating(const SandboxRequest& request, const QString& key) {
    // Values are clamped to 0 to 5; for example 7 is stored as "5" and -2 as "0".
    return QString::number(std::clamp<qint64>(request.integer(key), 0, 5));
}

// The sandbox takes a review on any day of the month (the real server only on the 1st to the
// 5th), so the form can be tried whenever the demo runs; one review a child and month still holds.
HttpReply sendEvaluation(const SandboxRequest& request, DemoSchool& school,
                         DemoSchool::User& caller) {
    const QString childId = request.text(QStringLiteral("childId"));
    // Past this check both the child and the membership are used without a null test, so a zero
    // from familyRefusal is taken to mean both exist.
    if (const int refusal = school.familyRefusal(childId, caller.uid))
        return SandboxRoutes::refuse(refusal);
    const DemoSchool::Child* child = school.child(childId);
    const DemoSchool::Member* member = school.membership(childId, caller.uid);
    // Any review of this child since the start of the current month refuses a new one, whichever
    // family member wrote it.
    const qint64 month = school.monthStart(school.nowSeconds());
    for (const DemoSchool::Review& review : std::as_const(school.reviews)) {
        if (review.childId == child->id && review.createdAt >= month)
            return SandboxRoutes::refuse(1015);
    }
    DemoSchool::Review review;
    review.id = school.nextId(QStringLiteral("review"));
    review.childId = child->id;
    review.parentUid = caller.uid;
    review.relation = member->relation;
    review.suggestion = request.text(QStringLiteral("suggestion"));
    review.teacherRating = rating(request, QStringLiteral("teacherRating"));
    review.mealRating = rating(request, QStringLiteral("mealRating"));
    review.busRating = rating(request, QStringLiteral("schoolBusRating"));
    review.createdAt = school.nowSeconds();
    school.reviews.prepend(review);
    // The reply carries the new review's id as eid.
    return SandboxRoutes::ok(QJsonObject{{"eid", review.id}});
}

// The reviews of the whole school in one month: by meals (codes 1 and 2) or by the bus (3 and
// 4), descending for the odd codes; pages count from 1.
HttpReply schoolReviews(const SandboxRequest& request, DemoSchool& school) {
    const QString schoolId = QString::number(request.integer(QStringLiteral("schoolId")));
    if (!school.garden(schoolId))
        return SandboxRoutes::refuse(1010);
    const qint64 month = school.monthStart(request.integer(QStringLiteral("date")));
    // The month's end is the first of the next calendar month.
    const qint64 next = school.secondsOf(school.dateOf(month).addMonths(1));
    QList<const DemoSchool::Review*> found =
        reviewsWhere(school, [&](const DemoSchool::Review& review) {
            const DemoSchool::Child* child = school.child(review.childId);
            // A review whose child no longer exists is dropped from the school's list.
            return child && school.schoolOfClass(child->classId) == schoolId &&
                   review.createdAt >= month && review.createdAt < next;
        });
    // Without sortBy, reviews are sorted by meal rating, ascending.
    const qint64 sort = request.integer(QStringLiteral("sortBy"), 2);
    const bool byBus = sort == 3 || sort == 4;
    const bool descending = sort == 1 || sort == 3;
    // A stable sort keeps newest first among equal ratings, which are compared as numbers.
    std::stable_sort(found.begin(), found.end(), [&](const auto* a, const auto* b) {
        const double left = (byBus ? a->busRating : a->mealRating).toDouble();
        const double right = (byBus ? b->busRating : b->mealRating).toDouble();
        return descending ? left > right : left < right;
    });
    return SandboxRoutes::ok(SandboxRoutes::page(reviewList(school, request.base(), found),
                                                 request.integer(QStringLiteral("page")),
                                                 request.integer(QStringLiteral("pageCount")), 1));
}

// Only a director (identity "0") of the child's school may reply; a new reply replaces any earlier
// one.
HttpReply reply(const SandboxRequest& request, DemoSchool& school, DemoSchool::User& caller) {
    DemoSchool::Review* review = school.review(request.text(QStringLiteral("eid")));
    if (!review)
        return SandboxRoutes::refuse(1001);
    const DemoSchool::Child* child = school.child(review->childId);
    if (caller.identity != QLatin1String("0") || !child ||
        school.schoolOfClass(child->classId) != caller.schoolId)
        return SandboxRoutes::refuse(1007);
    const QString content = request.text(QStringLiteral("content"));
    if (content.isEmpty())
        return SandboxRoutes::refuse(1001);
    review->reply = content;
    review->repliedAt = school.nowSeconds();
    return SandboxRoutes::ok();
}
} // namespace

void ReviewEndpoints::install(SandboxRoutes& routes) {
    routes.addForCaller("POST", QStringLiteral("School/sendEvaluation"), sendEvaluation);
    // Lists the reviews of a class's children, from page 0, with no check on who asks.
    routes.add("GET", QStringLiteral("school/GetEvaluationByClassId"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   const QString classId = request.text(QStringLiteral("classId"));
                   if (!school.room(classId))
                       return SandboxRoutes::refuse(1012);
                   const auto found = reviewsWhere(school, [&](const DemoSchool::Review& r) {
                       const DemoSchool::Child* child = school.child(r.childId);
                       return child && child->classId == classId;
                   });
                   return SandboxRoutes::ok(
                       SandboxRoutes::page(reviewList(school, request.base(), found),
                                           request.integer(QStringLiteral("page")),
                                           request.integer(QStringLiteral("pageCount")), 0));
               });
    routes.add("GET", QStringLiteral("School/GetEvaluationListByParentId"),
               [](const SandboxRequest& request, DemoSchool& school) {
                   // The parent must be a known user; their reviews are paged from 0.
                   const QString parent = request.text(QStringLiteral("targetUid"));
                   if (!school.user(parent))
                       return SandboxRoutes::refuse(1004);
                   const auto found = reviewsWhere(
                       school, [&](const DemoSchool::Review& r) { return r.parentUid == parent; });
                   return SandboxRoutes::ok(
                       SandboxRoutes::page(reviewList(school, request.base(), found),
                                           request.integer(QStringLiteral("page")),
                                           request.integer(QStringLiteral("pageCount")), 0));
               });
    routes.add("GET", QStringLiteral("school/GetEvaluationBySchoolId"), schoolReviews);
    routes.addForCaller("POST", QStringLiteral("master/ReplyParentEvaluation"), reply);
}
