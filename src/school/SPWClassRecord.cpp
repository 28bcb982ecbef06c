/*
 * Answers the staff screens' questions about one class from the class dictionary and today's leave
 * list, and sends the requests that fill them. The load helpers take an `SPWSend` and a `finish`
 * callback. The class dictionary's JSON object is handed to a `next` step that keeps it. Today's
 * leave list is written into the record by the reply's model work, with `keep` run after it. The
 * index readers copy an entry out of the stored JSON and read one key with `textOf()` or the
 * `Values` helpers, so a bad index or a missing key yields an empty value.
 */
#include "school/SPWClassRecord.h"

#include "models/SPWLeaveInfo.h"
#include "models/handlers/SPWClassInfoHandler.h"
#include "models/handlers/SPWGetTodayLeaveRequestHandler.h"
#include "platform/foundation/Values.h"

namespace {
// An empty text gives an empty QUrl rather than a URL built from nothing, so a missing "headIcon"
// reads as no avatar at all.
QUrl addressOf(const QString& text) {
    return text.isEmpty() ? QUrl() : QUrl(text);
}
} // namespace

QString SPWClassRecord::fallbackMessage() {
    return QStringLiteral("加载失败，请重新尝试");
}

// For example, an error whose description is empty yields the fallback "加载失败，请重新尝试", while a
// described error shows its own text.
QString SPWClassRecord::messageOf(const Error& error) {
    const QString description = error.localizedDescription();
    return description.isEmpty() ? fallbackMessage() : description;
}

// The fallback set as `missingDataText` is the text a success without an object ends with. The
// object handed to `next` is read from the result with an empty object as the default.
void SPWClassRecord::askForObject(const SPWSend& send, std::shared_ptr<SPWBaseHandler> request,
                                  LoadCompletion finish, ObjectStep next) {
    // The next step goes on even once the screen has gone: what it brings lands in the model.
    send(std::move(request),
         {.expects = spw_reads<QJsonObject>(),
          .missingDataText = fallbackMessage(),
          .modelWork = [next = std::move(next)](
                           const QVariant& result) { next(*resultAs<QJsonObject>(result, {})); },
          .failure =
              [finish](const Error& error) {
                  // The screen may pass no `finish`; the failure is then dropped silently.
                  if (finish)
                      finish(messageOf(error));
              },
          .showsProgress = false});
}

void SPWClassRecord::askForClass(const SPWSend& send, const std::optional<QString>& classID,
                                 LoadCompletion finish, ObjectStep next) {
    auto request = std::make_shared<SPWClassInfoHandler>();
    request->setupGetClassInfo(classID);
    askForObject(send, std::move(request), std::move(finish), std::move(next));
}

// `self` rides in the model-work lambda, so the record outlives the request even if the screen
// lets go of it.
void SPWClassRecord::loadTodaysLeaves(const SPWSend& send, std::shared_ptr<SPWClassRecord> self,
                                      const std::optional<QString>& classID, LoadCompletion finish,
                                      std::function<void()> keep) {
    using LeaveList = QList<std::shared_ptr<SPWLeaveInfo>>;
    auto handler = std::make_shared<SPWGetTodayLeaveRequestHandler>();
    handler->setupGetTodayLeavesRequest(classID);
    send(handler, {.modelWork =
                       [self, keep = std::move(keep)](const QVariant& result) {
                           // A reply that is not a leave list leaves the earlier list in place.
                           // `keep` still runs after it, inside the same model work.
                           if (const std::optional<LeaveList> leaves =
                                   resultAs<LeaveList>(result, std::nullopt))
                               self->m_leaveList = *leaves;
                           if (keep)
                               keep();
                       },
                   .success =
                       [finish](const QVariant&) {
                           // `finish` comes only after the model work has stored the list, so the
                           // screen redraws from the new data.
                           if (finish)
                               finish(std::nullopt);
                       },
                   .failure =
                       [finish](const Error& error) {
                           if (finish)
                               finish(messageOf(error));
                       },
                   .showsProgress = false});
}

// For example, a "uid" sent as the number 42 reads as "42". Booleans, null, arrays and objects
// read as an empty string.
QString SPWClassRecord::textOf(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return Values::describe(value);
    return QString();
}

QString SPWClassRecord::className() const {
    return textOf(m_classInfo.value(QStringLiteral("className")));
}

QJsonArray SPWClassRecord::teachers() const {
    return m_classInfo.value(QStringLiteral("teachers")).toArray();
}

int SPWClassRecord::teacherCount() const {
    return int(teachers().size());
}

// Each index reader goes through this bound check. With three teachers, index 3 or -1 gives an
// empty object, so the name, id and avatar come out empty.
QJsonObject SPWClassRecord::teacherAt(int index) const {
    const QJsonArray list = teachers();
    return index >= 0 && index < list.size() ? list.at(index).toObject() : QJsonObject();
}

QUrl SPWClassRecord::avatarForTeacherIndex(int index) const {
    return addressOf(textOf(teacherAt(index).value(QStringLiteral("headIcon"))));
}

QString SPWClassRecord::nameForTeacherIndex(int index) const {
    return textOf(teacherAt(index).value(QStringLiteral("name")));
}

QString SPWClassRecord::teacherIDForTeacherIndex(int index) const {
    return textOf(teacherAt(index).value(QStringLiteral("uid")));
}

int SPWClassRecord::leaveCount() const {
    return int(m_leaveList.size());
}

// A null entry in the list also reads as no avatar, as does an entry without a head icon.
QUrl SPWClassRecord::avatarForLeaveChildIndex(int index) const {
    if (index < 0 || index >= leaveCount() || !m_leaveList.at(index))
        return QUrl();
    return addressOf(m_leaveList.at(index)->headIcon().value_or(QString()));
}

QJsonArray SPWClassRecord::children() const {
    return m_classInfo.value(QStringLiteral("children")).toArray();
}

int SPWClassRecord::countOfChildren() const {
    return int(children().size());
}

// For example, "childCount" 30 and "leaveCount" 3 give "27/30". This uses the class's own counts,
// not the length of today's leave list.
QString SPWClassRecord::currentChildCount() const {
    const qint64 size = Values::integerValue(m_classInfo.value(QStringLiteral("childCount")));
    const qint64 away = Values::integerValue(m_classInfo.value(QStringLiteral("leaveCount")));
    return QStringLiteral("%1/%2").arg(size - away).arg(size);
}

// The same bound check as teacherAt(): an index past the children array reads as an empty child.
QJsonObject SPWClassRecord::childAt(int index) const {
    const QJsonArray list = children();
    return index >= 0 && index < list.size() ? list.at(index).toObject() : QJsonObject();
}

QString SPWClassRecord::childIdAtIndex(int index) const {
    return textOf(childAt(index).value(QStringLiteral("childId")));
}

QUrl SPWClassRecord::avatarForChildrenIndex(int index) const {
    return addressOf(textOf(childAt(index).value(QStringLiteral("headIcon"))));
}

QString SPWClassRecord::nameForChildrenIndex(int index) const {
    return textOf(childAt(index).value(QStringLiteral("childName")));
}

// The flag comes from the child's own "isLeave" key, not from today's leave list.
bool SPWClassRecord::isLeaveForChildrenIndex(int index) const {
    return Values::truthValue(childAt(index).value(QStringLiteral("isLeave")));
}

// Because a missing key reads as 0, a teacher entry without "auditStatus", or an index out of
// range, also counts as awaiting approval.
bool SPWClassRecord::isAuditingForTeacherIndex(int index) const {
    return Values::integerValue(teacherAt(index).value(QStringLiteral("auditStatus"))) == 0;
}
