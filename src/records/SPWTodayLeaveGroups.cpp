#include "records/SPWTodayLeaveGroups.h"

#include "models/SPWLeaveInfo.h"
#include "records/SPWLeavePresentation.h"

#include <QSet>

namespace {
constexpr QStringView Sick = u"病假";
constexpr QStringView Personal = u"事假";

QString groupKey(const SPWLeaveInfo& leave, int type) {
    return type == 1 ? leave.className().value_or(QString()) : leave.type();
}

// Appends text pieces and numbers, remembering where each number went.
class IntroBuilder {
public:
    IntroBuilder& text(const QString& piece) {
        m_intro.text += piece;
        return *this;
    }
    IntroBuilder& number(qint64 value, bool alarming = false) {
        const QString digits = QString::number(value);
        const QPair<int, int> range(int(m_intro.text.size()), int(digits.size()));
        (alarming ? m_intro.alarming : m_intro.highlighted).append(range);
        m_intro.text += digits;
        return *this;
    }
    SPWTodayLeaveGroups::Intro done() const { return m_intro; }

private:
    SPWTodayLeaveGroups::Intro m_intro;
};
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
    IntroBuilder intro;
    if (type == 1) {
        intro.text(QStringLiteral("全班请假 "))
            .number(counts.children)
            .text(QStringLiteral(" 人，病假 "))
            .number(counts.sick)
            .text(QStringLiteral(" 人，发烧 "))
            .number(counts.fever, true)
            .text(QStringLiteral(" 人"));
    } else if (title == Sick) {
        intro.text(QStringLiteral("病假 "))
            .number(counts.sick)
            .text(QStringLiteral(" 人，发烧 "))
            .number(counts.fever, true)
            .text(QStringLiteral(" 人"));
    } else if (title == Personal) {
        intro.text(QStringLiteral("事假 ")).number(counts.personal).text(QStringLiteral(" 人"));
    }
    return intro.done();
}
