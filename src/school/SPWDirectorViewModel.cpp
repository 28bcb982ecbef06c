/*
 * Turns the logged-in director's school record into the texts the home shows and reorders its
 * classes. The load builds a school info request from the session's uid and m_sortIndex and hands
 * it to the caller's send function. Its model work stores the decoded record in m_school, success
 * reports nothing to the completion, and failure reports a text. Every per-class getter goes
 * through classAt, which bounds the index by countOfClass, so a missing school or class list
 * yields nothing. sortClasses reorders a copy of the class list and writes it back, and
 * classOrderCode turns a report from the sort bar into one of its order codes.
 */
#include "school/SPWDirectorViewModel.h"

#include "models/SPWClassBrief.h"
#include "models/SPWSchoolInfo.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWGetSchoolInfoHandler.h"
#include "platform/foundation/Values.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

namespace {
// The leading decimal number of a text as a 32-bit float, 0 when it has none. The ratings are
// read this way: "4.45" becomes 4.4499998..., which C's "%.1f" prints as 4.4.
float floatValue(const std::optional<QString>& text) {
    // Absent text reads as 0, and so does text with no leading number, because the match below
    // fails.
    if (!text)
        return 0;
    // Compiled once: an optional sign, digits with an optional fraction or a bare ".5" style
    // fraction, and an optional exponent. "12abc" reads as 12 and "abc" reads as 0.
    static const QRegularExpression leading(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = leading.match(*text);
    return match.hasMatch() ? match.captured(0).trimmed().toFloat() : 0.0f;
}

int intOf(const std::optional<QString>& text) {
    return text ? Values::intValue(*text) : 0;
}

QString textOf(const std::optional<QString>& text) {
    return text.value_or(QString());
}

// A count of 100 or more shows the styled "99" with a small "+". A lower count shows the server's
// own text unstyled. An absent count reads as 0 and shows an empty text.
SPWFigureText recordCount(const std::optional<QString>& count) {
    if (intOf(count) < 100)
        return SPWFigureText{textOf(count), QString(), false};
    return SPWFigureText{QStringLiteral("99"), QStringLiteral("+"), true};
}

// code / 2 picks the key, so codes 0 and 1 both sort by overall rating, and code 7 becomes 3, the
// growth records. The default case takes codes 8 and 9, the children, because sortClasses rejects
// any code above 9.
double sortKey(const SPWClassBrief& brief, int code) {
    switch (code / 2) {
    case 0: {
        // Summed as floats in this order: the order rests on the same float figures the card
        // shows, ties included.
        const float sum = floatValue(brief.avgFoodRating()) +
                          floatValue(brief.avgSchoolBusRating()) +
                          floatValue(brief.avgTeacherRating());
        return sum;
    }
    case 1:
        return brief.attendanceRate();
    case 2:
        return intOf(brief.liveNotesCount());
    case 3:
        return intOf(brief.growNotesCount());
    default:
        return intOf(brief.childCount());
    }
}
} // namespace

QString SPWDirectorViewModel::fallbackMessage() {
    return QStringLiteral("加载失败，请重新尝试");
}

void SPWDirectorViewModel::loadSchoolInfoWithCompletionHandler(const SPWSend& send,
                                                               LoadCompletion completion) {
    using School = std::shared_ptr<SPWSchoolInfo>;
    auto handler = std::make_shared<SPWGetSchoolInfoHandler>();
    // shared_from_this needs the model to be owned by a shared_ptr. The copy captured in modelWork
    // keeps the model alive until the reply comes in.
    std::shared_ptr<SPWDirectorViewModel> self = shared_from_this();
    handler->setupGetSchoolInfoWithuid(SPWSession::sharedInstance()->uid(), m_sortIndex);
    send(handler, {.expects = spw_reads<School>(),
                   .missingDataText = fallbackMessage(),
                   .modelWork =
                       [self](const QVariant& result) {
                           // Replaces the stored record with the decoded reply, and the class
                           // order is the one the server returned.
                           self->m_school = *resultAs<School>(result, std::nullopt);
                       },
                   .success =
                       [completion](const QVariant&) {
                           if (completion)
                               completion(std::nullopt);
                       },
                   .failure =
                       [completion](const Error& error) {
                           // An empty description falls back to fallbackMessage, so a failure
                           // never hands the completion an empty text.
                           const QString description = error.localizedDescription();
                           if (completion)
                               completion(description.isEmpty() ? fallbackMessage() : description);
                       },
                   .showsProgress = false});
}

std::optional<QString> SPWDirectorViewModel::schoolName() const {
    return m_school ? m_school->name() : std::nullopt;
}

std::optional<QString> SPWDirectorViewModel::schoolImg() const {
    return m_school ? m_school->schoolImg() : std::nullopt;
}

QString SPWDirectorViewModel::schoolTotalLeavesCount() const {
    // With no school loaded, these two show "0" and "0%".
    return QString::number(m_school ? m_school->leaveCount() : 0);
}

QString SPWDirectorViewModel::attendanceRate() const {
    return QStringLiteral("%1%").arg(m_school ? m_school->attendance() : 0);
}

bool SPWDirectorViewModel::shownInvitation() const {
    // The first test short-circuits on zero classes, so m_school is only dereferenced when it
    // holds a class list.
    return countOfClass() == 0 || intOf(m_school->teacherCount()) == 0;
}

int SPWDirectorViewModel::countOfClass() const {
    return m_school && m_school->classList() ? int(m_school->classList()->size()) : 0;
}

std::shared_ptr<SPWClassBrief> SPWDirectorViewModel::classAt(int index) const {
    if (index < 0 || index >= countOfClass())
        return nullptr;
    return m_school->classList()->at(index);
}

std::optional<QString> SPWDirectorViewModel::nameForClassIndex(int index) const {
    const auto brief = classAt(index);
    return brief ? brief->name() : std::nullopt;
}

std::optional<QString> SPWDirectorViewModel::ratingForClassIndex(int index) const {
    const auto brief = classAt(index);
    if (!brief)
        return std::nullopt;
    // C's own rounding of the float's exact value, not Qt's shortest-decimal formatting.
    char text[64];
    // An absent teacher rating prints "0.0".
    std::snprintf(text, sizeof text, "%.1f", double(floatValue(brief->avgTeacherRating())));
    return QString::fromLatin1(text);
}

std::optional<SPWFigureText> SPWDirectorViewModel::attendanceRateForClassIndex(int index) const {
    const auto brief = classAt(index);
    if (!brief)
        return std::nullopt;
    // Attendance is always styled, with the "%" shown small.
    return SPWFigureText{QString::number(brief->attendanceRate()), QStringLiteral("%"), true};
}

std::optional<SPWFigureText> SPWDirectorViewModel::liveRecordCountForClassIndex(int index) const {
    const auto brief = classAt(index);
    return brief ? std::optional(recordCount(brief->liveNotesCount())) : std::nullopt;
}

std::optional<SPWFigureText> SPWDirectorViewModel::growRecordCountForClassIndex(int index) const {
    const auto brief = classAt(index);
    return brief ? std::optional(recordCount(brief->growNotesCount())) : std::nullopt;
}

std::optional<QString> SPWDirectorViewModel::childCountForClassIndex(int index) const {
    const auto brief = classAt(index);
    return brief ? std::optional(textOf(brief->childCount()) + QStringLiteral("人")) : std::nullopt;
}

std::optional<QString> SPWDirectorViewModel::boyCountForClassIndex(int index) const {
    const auto brief = classAt(index);
    return brief ? std::optional(textOf(brief->boyCount()) + QStringLiteral("人")) : std::nullopt;
}

std::optional<QString> SPWDirectorViewModel::girlCountForClassIndex(int index) const {
    const auto brief = classAt(index);
    if (!brief)
        return std::nullopt;
    // The girls are not read from the record; they are children minus boys, so 30 children and 14
    // boys give "16人".
    return QStringLiteral("%1人").arg(intOf(brief->childCount()) - intOf(brief->boyCount()));
}

std::optional<QString> SPWDirectorViewModel::classIDForClassIndex(int index) const {
    const auto brief = classAt(index);
    return brief ? brief->cid() : std::nullopt;
}

bool SPWDirectorViewModel::hasAuditingTeacherForClassIndex(int index) const {
    const auto brief = classAt(index);
    // True only for an existing class whose auditStatus is false.
    return brief && !brief->auditStatus();
}

void SPWDirectorViewModel::sortClasses(int code) {
    // This early return also guarantees that m_school and its class list exist for the dereference
    // below.
    if (code < 0 || code > 9 || countOfClass() == 0)
        return;
    QList<std::shared_ptr<SPWClassBrief>> sorted = *m_school->classList();
    // A strict comparison of keys, so the sort stays well defined for equal keys.
    const bool descending = code % 2 == 0;
    // The key is computed again on each comparison, and a rating key sums three parses of text.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [code, descending](const auto& first, const auto& second) {
                         const double a = sortKey(*first, code);
                         const double b = sortKey(*second, code);
                         // Even codes sort descending and odd codes ascending; for example, code 4
                         // sorts life records from most to fewest.
                         return descending ? a > b : a < b;
                     });
    m_school->setClassList(sorted);
}

int SPWDirectorViewModel::classOrderCode(int optionIndex, quint64 direction) {
    // Option 0 maps to rating (0), option 1 to attendance (2) and option 2 to growth records (6).
    // Option 2 with direction 1 gives 7, growth ascending, and an out-of-range option gives 0,
    // rating descending.
    static constexpr int descendingCodes[] = {0, 2, 6};
    if (optionIndex < 0 || optionIndex > 2)
        return 0;
    return descendingCodes[optionIndex] + (direction == 0 ? 0 : 1);
}
