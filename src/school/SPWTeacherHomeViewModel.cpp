#include "school/SPWTeacherHomeViewModel.h"

#include "common/SPWTools.h"
#include "models/SPWSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"

#include <QJsonArray>
#include <QStringList>
#include <algorithm>
#include <vector>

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

void SPWTeacherHomeViewModel::loadClassInfoWithCompletionHandler(const SPWSend& send,
                                                                 LoadCompletion completion) {
    std::shared_ptr<SPWTeacherHomeViewModel> self = shared_from_this();
    askForClass(send, classIdOfUser(), completion,
                [send, self, completion](const QJsonObject& classInfo) {
                    // The class is kept only together with its leave: the home keeps drawing the
                    // last load that succeeded, and its tiles are looked up here, so a class kept
                    // without its leave would put another child behind a tile.
                    loadTodaysLeaves(send, self, classIdOfUser(), completion,
                                     [self, classInfo] { self->setClassInfo(classInfo); });
                });
}

void SPWTeacherHomeViewModel::setClassInfo(const QJsonObject& classInfo) {
    m_classInfo = classInfo;
    generateBirthdayNote();
}

void SPWTeacherHomeViewModel::generateBirthdayNote() {
    // The children with a birthday in the window, ordered by month and day ("MM.dd" order),
    // ties kept in the class's order. The clock is read once per note and the key made once per
    // child: a class of thousands spent most of its load formatting dates inside comparisons.
    struct Entry {
        int key;
        QDateTime birthday;
        QJsonObject child;
    };
    const QTimeZone zone = Clock::timeZone();
    const QDate today = SPWTools::today();
    std::vector<Entry> due;
    for (const QJsonValue& value : children()) {
        QJsonObject child = value.toObject();
        const qint64 seconds = birthdayOf(child);
        if (!SPWTools::isBirhhday(seconds, today))
            continue;
        const QDateTime birthday = QDateTime::fromSecsSinceEpoch(seconds, zone);
        const QDate day = birthday.date();
        due.push_back(
            {day.isValid() ? day.month() * 100 + day.day() : 0, birthday, std::move(child)});
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    QStringList entries;
    for (const Entry& entry : due)
        entries.append(QStringLiteral("%1-%2生日")
                           .arg(textOf(entry.child.value(QStringLiteral("childName"))),
                                SPWTools::dateString(entry.birthday, QStringLiteral("M.dd"))));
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
