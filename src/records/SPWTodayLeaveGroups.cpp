#include "records/SPWTodayLeaveGroups.h"

#include "models/SPWLeaveInfo.h"
#include "records/SPWLeavePresentation.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace {
constexpr QStringView Sick = u"病假";
constexpr QStringView Personal = u"事假";

QString groupKey(const SPWLeaveInfo& leave, int type) {
    return type == 1 ? leave.className().value_or(QString()) : leave.type();
}

// Appends text pieces and numbers, remembering where each number went.
// The digits of the first " n " in the text, or nothing when the count does not occur there.
std::optional<QPair<int, int>> firstCount(const QString& text, qint64 count) {
    const QString digits = QString::number(count);
    const qsizetype at = text.indexOf(QLatin1Char(' ') + digits + QLatin1Char(' '));
    if (at < 0)
        return std::nullopt;
    return QPair<int, int>(int(at + 1), int(digits.size()));
}
} // namespace

int SPWTodayLeaveGroups::groupType(qint64 sortCode) {
    return sortCode == 3 || sortCode == 4 ? 2 : 1;
}

QList<SPWTodayLeaveGroups::Leaves> SPWTodayLeaveGroups::groups(const Leaves& rows,
                                                               qint64 sortCode) {
    const int type = groupType(sortCode);
    QList<Leaves> result;
    QString current;
    for (const std::shared_ptr<SPWLeaveInfo>& leave : rows) {
        if (!leave)
            continue;
        const QString key = groupKey(*leave, type);
        if (result.isEmpty() || key != current) {
            result.append(Leaves());
            current = key;
        }
        result.last().append(leave);
    }
    return result;
}

QString SPWTodayLeaveGroups::childKey(const SPWLeaveInfo& leave) {
    if (SPWLeavePresentation::isUsableText(leave.childID()))
        return QStringLiteral("id:") + *leave.childID();
    return QStringLiteral("name:") + leave.childName().value_or(QString());
}

SPWTodayLeaveGroups::Counts SPWTodayLeaveGroups::counts(const Leaves& rows) {
    QSet<QString> children, sick, personal, fever;
    for (const std::shared_ptr<SPWLeaveInfo>& leave : rows) {
        if (!leave)
            continue;
        const QString key = childKey(*leave);
        children.insert(key);
        if (leave->type() == Sick) {
            sick.insert(key);
            if (SPWLeavePresentation::hasFever(*leave))
                fever.insert(key);
        } else if (leave->type() == Personal) {
            personal.insert(key);
        }
    }
    return {children.size(), sick.size(), personal.size(), fever.size()};
}

QString SPWTodayLeaveGroups::title(int type, const Leaves& group) {
    if (group.isEmpty() || !group.last())
        return QString();
    return groupKey(*group.last(), type);
}

SPWTodayLeaveGroups::Intro SPWTodayLeaveGroups::intro(int type, const QString& title,
                                                      const Counts& counts) {
    Intro intro;
    if (type == 1)
        intro.text = QStringLiteral("全班请假 %1 人，病假 %2 人，发烧 %3 人")
                         .arg(counts.children)
                         .arg(counts.sick)
                         .arg(counts.fever);
    else if (title == Sick)
        intro.text = QStringLiteral("病假 %1 人，发烧 %2 人").arg(counts.sick).arg(counts.fever);
    else if (title == Personal)
        intro.text = QStringLiteral("事假 %1 人").arg(counts.personal);
    // The counts are found in the text, not placed: the first " n " of the sick and personal
    // counts together and the first of the sick count are orange, so an equal number earlier
    // in the line takes the colour and a sum that is not in the line colours nothing.
    for (const qint64 count : {counts.sick + counts.personal, counts.sick}) {
        const std::optional<QPair<int, int>> range = firstCount(intro.text, count);
        if (range && !intro.highlighted.contains(*range))
            intro.highlighted.append(*range);
    }
    std::sort(intro.highlighted.begin(), intro.highlighted.end());
    // The last number, before the closing " 人", is the fever count and red.
    const QString end = QStringLiteral(" 人");
    if (title != Personal && intro.text.endsWith(end)) {
        int start = int(intro.text.size() - end.size());
        const int stop = start;
        while (start > 0 && intro.text.at(start - 1).isDigit())
            --start;
        if (start < stop) {
            // Red is laid over an orange that found the same number.
            intro.alarming.append({start, stop - start});
            intro.highlighted.removeAll(intro.alarming.first());
        }
    }
    return intro;
}
