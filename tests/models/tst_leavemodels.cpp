/*
 * Checks that the leave and review models map server JSON into typed properties through JsonModel:
 * every key, the JSON kind each property accepts, dates given as epoch-second text, and whole
 * lists. Each case builds a sample object, sometimes passes it through with() for one key, maps
 * it, and compares the getters or the reported error. Dates come out in UTC. Keys holding a date
 * also keep their raw text in a twin property, which is why the property counts exceed the number
 * of sample keys.
 */
#include "common/SPWUtilities.h"
#include "models/SPWLeaveInfo.h"
#include "models/SPWReview.h"
#include "support/JsonSamples.h"

#include <QTest>

namespace {

// Every key the leave model reads. All values are text except the number sid, and times are epoch
// seconds: 86400 is one day, 172800 two, 259200 three, 90000 is 25 hours.
QJsonObject leaveJson() {
    return QJsonObject{
        {"id", "501"},
        {"parentId", "88"},
        {"classId", "31"},
        {"childId", "77"},
        {"childName", "王小明"},
        {"reason", "发烧"},
        {"isRead", "0"},
        {"isFever", "0"},
        {"createTime", "86400"},
        {"type", "1"},
        {"startTime", "172800"},
        {"endTime", "259200"},
        {"parentName", "王爸爸"},
        {"parentHeadIcon", "https://img.example/p.png"},
        {"readTime", "90000"},
        {"reader_id", "5"},
        {"teacherName", "张老师"},
        {"teacherHeadIcon", "https://img.example/t.png"},
        {"headIcon", "https://img.example/h.png"},
        {"childHeadIcon", "https://img.example/c.png"},
        {"className", "小一班"},
        {"sid", 9001},
    };
}

// Every key the review model reads; eid and reviewid, and creat_at and create_at, are separate
// keys that feed different properties.
QJsonObject reviewJson() {
    return QJsonObject{
        {"eid", "61"},
        {"childId", "77"},
        {"childName", "王小明"},
        {"childIcon", "https://img.example/c.png"},
        {"className", "小一班"},
        {"uid", "88"},
        {"parentName", "王妈妈"},
        {"parentIcon", "https://img.example/p.png"},
        {"relation", "2"},
        {"suggestion", "多喝水"},
        {"mealRating", "4.5"},
        {"teacherRating", "5.0"},
        {"schoolBusRating", "3.5"},
        {"creat_at", "86400"},
        {"reply", "谢谢"},
        {"reply_time", "172800"},
        {"reviewid", "r61"},
        {"childIcons", "ci"},
        {"parentIcons", "pi"},
        {"create_at", "raw"},
    };
}

// The expected form of a mapped date: the given epoch seconds as a UTC datetime inside an
// optional.
std::optional<QDateTime> utcSeconds(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

class LeaveModelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leaveMapsEveryKey() {
        OptionalError error;
        // Maps with an error out-parameter; on failure the model is null and mappingFailure turns
        // the error into the assert message.
        const auto leave = JsonModel::model<SPWLeaveInfo>(leaveJson(), &error);
        QVERIFY2(leave, qPrintable(mappingFailure(error)));
        QCOMPARE(leave->leaveID(), OptionalString("501"));
        QCOMPARE(leave->parentID(), OptionalString("88"));
        QCOMPARE(leave->classID(), OptionalString("31"));
        QCOMPARE(leave->childID(), OptionalString("77"));
        QCOMPARE(leave->childName(), OptionalString("王小明"));
        QCOMPARE(leave->reason(), OptionalString("发烧"));
        QCOMPARE(leave->isRead(), OptionalString("0"));
        QCOMPARE(leave->isFever(), OptionalString("0"));
        QCOMPARE(leave->createDate(), utcSeconds(86400));
        // Type "1" is turned into the sick-leave text rather than kept raw.
        QCOMPARE(leave->type(), QStringLiteral("病假"));
        QCOMPARE(leave->startDate(), utcSeconds(172800));
        QCOMPARE(leave->endDate(), utcSeconds(259200));
        QCOMPARE(leave->parentName(), OptionalString("王爸爸"));
        QCOMPARE(leave->parentHeadIcon(), OptionalString("https://img.example/p.png"));
        QCOMPARE(leave->readDate(), utcSeconds(90000));
        QCOMPARE(leave->readerID(), OptionalString("5"));
        QCOMPARE(leave->teacherName(), OptionalString("张老师"));
        QCOMPARE(leave->teacherHeadIcon(), OptionalString("https://img.example/t.png"));
        QCOMPARE(leave->headIcon(), OptionalString("https://img.example/h.png"));
        QCOMPARE(leave->childHeadIcon(), OptionalString("https://img.example/c.png"));
        QCOMPARE(leave->className(), OptionalString("小一班"));
        QCOMPARE(leave->createTime(), OptionalString("86400"));
        QCOMPARE(leave->startTime(), OptionalString("172800"));
        QCOMPARE(leave->endTime(), OptionalString("259200"));
        // sid, a JSON number, becomes the int id(), while the text key "id" becomes leaveID().
        QCOMPARE(leave->id(), 9001);
        // 22 sample keys plus the raw-text twins of createTime, startTime and endTime make 25
        // properties.
        QCOMPARE(SPWLeaveInfo::jsonFields().size(), 25);
    }

    void reviewMapsEveryKey() {
        OptionalError error;
        const auto review = JsonModel::model<SPWReview>(reviewJson(), &error);
        QVERIFY2(review, qPrintable(mappingFailure(error)));
        // Getter names do not follow key names: reviewID reads "eid", eid reads "reviewid",
        // parentID reads "uid", and foodRating and mealRating both read "mealRating".
        QCOMPARE(review->reviewID(), OptionalString("61"));
        QCOMPARE(review->childID(), OptionalString("77"));
        QCOMPARE(review->childName(), OptionalString("王小明"));
        QCOMPARE(review->childAvatar(), OptionalString("https://img.example/c.png"));
        QCOMPARE(review->className(), OptionalString("小一班"));
        QCOMPARE(review->parentID(), OptionalString("88"));
        QCOMPARE(review->parentName(), OptionalString("王妈妈"));
        QCOMPARE(review->parentAvatar(), OptionalString("https://img.example/p.png"));
        QCOMPARE(review->relation(), OptionalString("2"));
        QCOMPARE(review->suggestion(), OptionalString("多喝水"));
        QCOMPARE(review->foodRating(), OptionalString("4.5"));
        QCOMPARE(review->teacherRating(), OptionalString("5.0"));
        QCOMPARE(review->schoolbusRating(), OptionalString("3.5"));
        QCOMPARE(review->createDate(), utcSeconds(86400));
        QCOMPARE(review->reply(), OptionalString("谢谢"));
        QCOMPARE(review->replyDate(), utcSeconds(172800));
        QCOMPARE(review->eid(), OptionalString("r61"));
        QCOMPARE(review->childIcon(), OptionalString("ci"));
        QCOMPARE(review->parentIcon(), OptionalString("pi"));
        QCOMPARE(review->reply_time(), OptionalString("172800"));
        QCOMPARE(review->mealRating(), OptionalString("4.5"));
        QCOMPARE(review->schoolBusRating(), OptionalString("3.5"));
        QCOMPARE(review->create_at(), OptionalString("raw"));
        // 20 sample keys, with mealRating, schoolBusRating and reply_time each read into two
        // properties, make 23.
        QCOMPARE(SPWReview::jsonFields().size(), 23);
    }

    void leaveType_data() {
        QTest::addColumn<QJsonValue>("type");
        QTest::addColumn<QString>("text");
        // Only the exact text "0" gives personal leave; the other rows, including "00", empty text
        // and a missing key, all give sick leave.
        QTest::newRow("0 is personal") << QJsonValue("0") << "事假";
        QTest::newRow("1 is sick") << QJsonValue("1") << "病假";
        QTest::newRow("2 is sick") << QJsonValue("2") << "病假";
        QTest::newRow("00 is not 0") << QJsonValue("00") << "病假";
        QTest::newRow("empty is sick") << QJsonValue("") << "病假";
        QTest::newRow("missing is sick") << QJsonValue(QJsonValue::Undefined) << "病假";
    }
    void leaveType() {
        QFETCH(QJsonValue, type);
        QFETCH(QString, text);
        const auto leave = JsonModel::model<SPWLeaveInfo>(with(leaveJson(), "type", type));
        QVERIFY(leave);
        QCOMPARE(leave->type(), text);
    }

    // JSON kind against the kind each property declares, for both models.
    void kinds_data() {
        QTest::addColumn<bool>("review");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("maps");
        // An int property takes numbers and booleans but refuses text; text properties refuse
        // numbers and booleans; a date-only key accepts any kind; the review ratings are text, so
        // the number 4.5 fails; a missing text key still maps.
        QTest::newRow("leave int: number") << false << "sid" << QJsonValue(3.9) << true;
        QTest::newRow("leave int: string") << false << "sid" << QJsonValue("9001") << false;
        QTest::newRow("leave int: boolean") << false << "sid" << QJsonValue(true) << true;
        QTest::newRow("leave text: number") << false << "reason" << QJsonValue(1) << false;
        QTest::newRow("leave text: boolean") << false << "isRead" << QJsonValue(false) << false;
        // A date key that has a raw-text twin refuses numbers through the twin.
        QTest::newRow("leave date+text: number")
            << false << "createTime" << QJsonValue(86400) << false;
        QTest::newRow("leave start: number") << false << "startTime" << QJsonValue(1) << false;
        QTest::newRow("leave end: number") << false << "endTime" << QJsonValue(1) << false;
        QTest::newRow("leave date only: number") << false << "readTime" << QJsonValue(1) << true;
        QTest::newRow("leave date only: array")
            << false << "readTime" << QJsonValue(QJsonArray()) << true;
        QTest::newRow("review text: number") << true << "suggestion" << QJsonValue(2) << false;
        QTest::newRow("review rating: number") << true << "mealRating" << QJsonValue(4.5) << false;
        QTest::newRow("review date only: number") << true << "creat_at" << QJsonValue(1) << true;
        QTest::newRow("review date+text: number") << true << "reply_time" << QJsonValue(1) << false;
        QTest::newRow("review text: missing")
            << true << "reply" << QJsonValue(QJsonValue::Undefined) << true;
    }
    void kinds() {
        QFETCH(bool, review);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, maps);
        OptionalError error;
        // Only the model chosen by the review flag is built, with the one key changed in its own
        // sample.
        const bool mapped =
            review ? bool(JsonModel::model<SPWReview>(with(reviewJson(), key, value), &error))
                   : bool(JsonModel::model<SPWLeaveInfo>(with(leaveJson(), key, value), &error));
        QCOMPARE(mapped, maps);
        // The error is filled exactly when mapping fails, and left empty when it succeeds.
        QCOMPARE(error.has_value(), !maps);
    }

    void leaveDates() {
        // A sparse object: missing keys are allowed and leave their properties empty or zero.
        const auto leave = JsonModel::model<SPWLeaveInfo>(
            QJsonObject{{"createTime", "86400"}, {"startTime", ""}, {"readTime", 90000}});
        QVERIFY(leave);
        // 86400 seconds is exactly one day after the epoch, at midnight UTC.
        QCOMPARE(leave->createDate(),
                 std::optional<QDateTime>(QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC)));
        QCOMPARE(leave->createTime(), OptionalString("86400"));
        QCOMPARE(leave->startDate(), utcSeconds(0)); // an empty text is the epoch
        QCOMPARE(leave->startTime(), OptionalString(""));
        QCOMPARE(leave->readDate(), std::nullopt); // a number gives no date
        QCOMPARE(leave->endDate(), std::nullopt);
        // A missing sid gives 0, not an error.
        QCOMPARE(leave->id(), 0);
    }

    void reviewDatesAndReply() {
        // "creat_at" is the date, "create_at" only raw text: each without the other.
        auto review = JsonModel::model<SPWReview>(QJsonObject{{"creat_at", "60"}, {"reply", ""}});
        QVERIFY(review);
        QCOMPARE(review->createDate(), utcSeconds(60));
        QCOMPARE(review->create_at(), std::nullopt);
        QVERIFY(!SPWUtilities::isValidString(review->reply())); // empty: not replied
        // Only create_at this time: its raw text is kept, but no date is derived from it.
        review = JsonModel::model<SPWReview>(QJsonObject{{"create_at", "60"}});
        QVERIFY(review);
        QCOMPARE(review->createDate(), std::nullopt);
        QCOMPARE(review->create_at(), OptionalString("60"));
        QVERIFY(!SPWUtilities::isValidString(review->reply())); // missing: not replied
    }

    void listsFailAsAWhole() {
        OptionalError error;
        // The middle element's sid is text, which the int property refuses, so the whole list is
        // null and the error names the key.
        auto leaves = JsonModel::list<SPWLeaveInfo>(
            QJsonArray{leaveJson(), with(leaveJson(), "sid", "1"), leaveJson()}, &error);
        QVERIFY(!leaves);
        QVERIFY(error && error->message()->contains("sid"));

        error.reset();
        auto reviews = JsonModel::list<SPWReview>(
            QJsonArray{reviewJson(), with(reviewJson(), "teacherRating", 5)}, &error);
        QVERIFY(!reviews);
        QVERIFY(error && error->message()->contains("teacherRating"));

        error.reset();
        leaves = JsonModel::list<SPWLeaveInfo>(
            QJsonArray{leaveJson(), with(leaveJson(), "id", "502")}, &error);
        QVERIFY(leaves && !error);
        QCOMPARE(leaves->size(), 2);
        QCOMPARE(leaves->at(1)->leaveID(), OptionalString("502"));
        // The list can travel inside a QVariant and be read back with its element type intact.
        const QVariant carried = QVariant::fromValue(*leaves);
        QCOMPARE(carried.value<QList<std::shared_ptr<SPWLeaveInfo>>>().size(), 2);
    }
};

QTEST_GUILESS_MAIN(LeaveModelsTest)
#include "tst_leavemodels.moc"
