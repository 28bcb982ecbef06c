/*
 * Builds the form request by which a director answers a teacher's request to join, sending uid,
 * teacherId and a review state to master/updateTeacherReviewState through SPWRequestSetup.
 */
#include "models/handlers/SPWUpdateTeacherStateHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

// Any state other than 3 is sent as given: state 1 sends reviewState=1 alone, while state 3 sends
// delete=1 together with reviewState=2.
void SPWUpdateTeacherStateHandler::setupAgreeTeacher(const std::optional<QString>& uid,
                                                     const std::optional<QString>& teacherID,
                                                     qint64 state) {
    SPWRequestSetup setup(*this, QStringLiteral("master/updateTeacherReviewState"));
    setup.valid(QStringLiteral("uid"), uid).valid(QStringLiteral("teacherId"), teacherID);
    // The server removes a teacher as a refusal marked for deletion.
    if (state == 3)
        setup.value(QStringLiteral("delete"), QStringLiteral("1"))
            .value(QStringLiteral("reviewState"), QStringLiteral("2"));
    else
        setup.value(QStringLiteral("reviewState"), state);
    setup.done(QStringLiteral("param wrong:uid:%1,teacherID:%2")
                   .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(teacherID)));
}
