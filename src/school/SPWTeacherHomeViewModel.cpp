#include "school/SPWTeacherHomeViewModel.h"

#include "common/SPWTools.h"
#include "models/SPWSession.h"
#include "platform/foundation/Values.h"

#include <QStringList>
#include <algorithm>

namespace {
qint64 birthdayOf(const QJsonObject& child) {
    return Values::integerValue(child.value(QStringLiteral("birthday")));
}

std::optional<QString> classIdOfUser() {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    return user ? user->classID() : std::nullopt;
}
} // namespace

SPWTeacherHomeViewModel::SPWTeacherHomeViewModel() = default;

void SPWTeacherHomeViewModel::loadClassInfoWithCompletionHandler(LoadCompletion completion) {
    std::shared_ptr<SPWTeacherHomeViewModel> self = shared_from_this();
    askForClass(classIdOfUser(), completion, [self, completion](const QJsonObject& classInfo) {
        self->setClassInfo(classInfo);
        loadTodaysLeaves(self, classIdOfUser(), completion);
    });
}

void SPWTeacherHomeViewModel::setClassInfo(const QJsonObject& classInfo) {
    m_classInfo = classInfo;
    generateBirthdayNote();
}

void SPWTeacherHomeViewModel::generateBirthdayNote() {
    const QString sortPattern = QStringLiteral("MM.dd");
    QList<QJsonObject> sorted;
    for (const QJsonValue& child : children())
        sorted.append(child.toObject());
    const auto monthAndDay = [&sortPattern](const QJsonObject& child) {
        return SPWTools::dateString(QDateTime::fromSecsSinceEpoch(birthdayOf(child)), sortPattern);
    };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&monthAndDay](const QJsonObject& a, const QJsonObject& b) {
                         return monthAndDay(a) < monthAndDay(b);
                     });
    QStringList entries;
    for (const QJsonObject& child : std::as_const(sorted)) {
        const qint64 birthday = birthdayOf(child);
        if (!SPWTools::isBirhhday(birthday))
            continue;
        entries.append(QStringLiteral("%1-%2生日")
                           .arg(textOf(child.value(QStringLiteral("childName"))),
                                SPWTools::dateString(QDateTime::fromSecsSinceEpoch(birthday),
                                                     QStringLiteral("M.dd"))));
    }
    m_birthdayString = entries.isEmpty()
                           ? std::nullopt
                           : std::optional<QString>(entries.join(QStringLiteral("; ")));
}

bool SPWTeacherHomeViewModel::isAuditingForChildrenIndex(int index) const {
    return Values::integerValue(childAt(index).value(QStringLiteral("auditStatus"))) == 0;
}

bool SPWTeacherHomeViewModel::parentsSentGrowthRecord(int index) const {
    return Values::integerValue(childAt(index).value(QStringLiteral("read_status"))) == 0;
}

bool SPWTeacherHomeViewModel::IsGraduation() const {
    return Values::truthValue(m_classInfo.value(QStringLiteral("is_graduation")));
}
