/*
 * Turns one leave request into the texts and flags that its cells and detail show. All functions
 * are static and read only the model, with no state between calls. Missing text yields an empty
 * string or a fallback word.
 */
#include "records/SPWLeavePresentation.h"

#include "common/SPWTools.h"
#include "models/SPWLeaveInfo.h"
#include "platform/foundation/Values.h"

bool SPWLeavePresentation::isUsableText(const OptionalString& text) {
    // A value of "(null)" counts as missing, just like an absent or empty one.
    return text && !text->isEmpty() && *text != QLatin1String("(null)");
}

QString SPWLeavePresentation::length(const SPWLeaveInfo& leave) {
    // With no start date or no end date, the length is an empty string rather than a guess.
    if (!leave.startDate() || !leave.endDate())
        return QString();
    return SPWTools::daysBetween(*leave.startDate(), *leave.endDate());
}

bool SPWLeavePresentation::hasFever(const SPWLeaveInfo& leave) {
    // Only the exact kind "病假" can carry the fever mark. A missing flag is read as an empty
    // string.
    return leave.type() == QStringLiteral("病假") &&
           Values::integerValue(QStringView(leave.isFever().value_or(QString()))) == 0;
}

QString SPWLeavePresentation::kindWithFever(const SPWLeaveInfo& leave) {
    // For example, a kind of "病假" with a fever flag of "0" becomes "病假(发烧)".
    return hasFever(leave) ? QStringLiteral("%1(发烧)").arg(leave.type()) : leave.type();
}

QString SPWLeavePresentation::reason(const SPWLeaveInfo& leave) {
    return isUsableText(leave.reason()) ? *leave.reason() : QStringLiteral("无");
}

bool SPWLeavePresentation::isRead(const SPWLeaveInfo& leave) {
    // An absent flag is read as an empty string before it is converted.
    return Values::boolValue(QStringView(leave.isRead().value_or(QString())));
}

QString SPWLeavePresentation::readState(const SPWLeaveInfo& leave) {
    return isRead(leave) ? QStringLiteral("老师已读") : QStringLiteral("老师未读");
}

bool SPWLeavePresentation::showsUnreadStar(const SPWLeaveInfo& leave) {
    // This is an exact text match on the optional. An absent flag or any text other than "0" shows
    // no star, even where isRead would say unread.
    return leave.isRead() == OptionalString(QStringLiteral("0"));
}

QString SPWLeavePresentation::listLine(const SPWLeaveInfo& leave) {
    // A missing send date leaves the last part empty, so the line ends in a space.
    const QString sent = leave.createDate()
                             ? SPWTools::dateString(*leave.createDate(), QStringLiteral("MM.dd"))
                             : QString();
    return QStringLiteral("%1 %2 %3").arg(leave.type(), length(leave), sent);
}

bool SPWLeavePresentation::offersAcknowledgement(const OptionalString& identity,
                                                 const SPWLeaveInfo& leave) {
    return rowsOfferKnowButton(identity) && !isRead(leave);
}

bool SPWLeavePresentation::rowsOfferKnowButton(const OptionalString& identity) {
    // The identity must be present and read as the integer 1. Any other value, including a missing
    // one, gets no button.
    return identity && Values::integerValue(QStringView(*identity)) == 1;
}
