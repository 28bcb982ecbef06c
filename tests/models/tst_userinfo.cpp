#include "models/SPWUserInfo.h"
#include "platform/foundation/Json.h"
#include "support/JsonSamples.h"

#include <QTest>

namespace {
QJsonValue json(const char* text) {
    return Json::parse(QByteArray(text));
}
} // namespace

class UserInfoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mapsEveryKeyToItsProperty() {
        OptionalError error;
        auto user = JsonModel::model<SPWUserInfo>(
            json("{\"uid\":\"12\",\"headIcon\":\"https://img.example/a.png\",\"identity\":\"2\","
                 "\"telephone\":\"010-1\",\"name\":\"王小明\",\"mobile\":\"13800000000\","
                 "\"address\":\"路\","
                 "\"gender\":\"1\",\"cityId\":\"3\",\"provinceId\":\"2\",\"schoolId\":\"9\","
                 "\"schoolName\":\"S\","
                 "\"classId\":\"4\",\"className\":\"C\",\"jobId\":\"5\",\"job\":\"J\","
                 "\"nowChildId\":\"77\","
                 "\"auditStatus\":\"1\",\"isOpen\":\"1\",\"schoolBusManagerName\":\"B\","
                 "\"schoolBusManagerPhone\":\"139\",\"extra\":123}"),
            &error);
        QVERIFY2(user, qPrintable(mappingFailure(error)));
        QCOMPARE(user->uid(), OptionalString("12"));
        QCOMPARE(user->headIcon(), std::optional<QUrl>(QUrl("https://img.example/a.png")));
        QCOMPARE(user->cellNumber(), OptionalString("010-1"));
        QCOMPARE(user->provinceiD(), OptionalString("2"));
        QCOMPARE(user->nowChildID(), OptionalString("77"));
        QCOMPARE(user->schoolBusManagerPhone(), OptionalString("139"));
        // No key fills isOpen.
        QCOMPARE(user->isOpen(), std::nullopt);
    }

    void strictKinds_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("maps");
        QTest::newRow("missing keys keep nil") << QByteArray("{\"uid\":\"1\"}") << true;
        QTest::newRow("empty text is a value") << QByteArray("{\"nowChildId\":\"\"}") << true;
        QTest::newRow("number for a text fails") << QByteArray("{\"uid\":12}") << false;
        QTest::newRow("bool for a text fails") << QByteArray("{\"identity\":true}") << false;
        QTest::newRow("object for a text fails") << QByteArray("{\"name\":{}}") << false;
        QTest::newRow("number for an address fails") << QByteArray("{\"headIcon\":5}") << false;
        QTest::newRow("empty address is no address") << QByteArray("{\"headIcon\":\"\"}") << true;
        QTest::newRow("not an object") << QByteArray("[\"uid\"]") << false;
    }
    void strictKinds() {
        QFETCH(QByteArray, body);
        QFETCH(bool, maps);
        OptionalError error;
        auto user = JsonModel::model<SPWUserInfo>(Json::parse(body), &error);
        QCOMPARE(bool(user), maps);
        QCOMPARE(error.has_value(), !maps);
    }

    void listFailsAtFirstBadElement() {
        OptionalError error;
        auto users = JsonModel::list<SPWUserInfo>(
            json("[{\"uid\":\"1\"},{\"uid\":2},{\"uid\":\"3\"}]"), &error);
        QVERIFY(!users);
        QVERIFY(error && error->message()->contains("uid"));
        users = JsonModel::list<SPWUserInfo>(json("[{\"uid\":\"1\"},{\"uid\":\"3\"}]"), &error);
        QVERIFY(users && users->size() == 2);
        QCOMPARE(users->at(1)->uid(), OptionalString("3"));
    }

    // A null is a missing key and a null element no element: a reply maps as it would without
    // its nulls.
    void nullsReadAsMissing_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("null text") << QByteArray(R"({"uid":null,"name":"N"})");
        QTest::newRow("null address") << QByteArray(R"({"headIcon":null,"uid":"1"})");
        QTest::newRow("null elements") << QByteArray(R"([null,{"uid":"1"},null])");
        QTest::newRow("null inside an element")
            << QByteArray(R"([{"uid":"1","telephone":null,"address":null}])");
    }
    void nullsReadAsMissing() {
        QFETCH(QByteArray, body);
        const QJsonValue raw = Json::parse(body);
        const QJsonValue cleaned = Json::removingNulls(raw);
        OptionalError error;
        if (raw.isArray()) {
            const auto mapped = JsonModel::list<SPWUserInfo>(raw, &error);
            const auto expected = JsonModel::list<SPWUserInfo>(cleaned);
            QVERIFY2(mapped && expected, qPrintable(mappingFailure(error)));
            QCOMPARE(mapped->size(), expected->size());
            for (qsizetype i = 0; i < mapped->size(); ++i)
                QCOMPARE(JsonModel::archive(*mapped->at(i)), JsonModel::archive(*expected->at(i)));
        } else {
            const auto mapped = JsonModel::model<SPWUserInfo>(raw, &error);
            const auto expected = JsonModel::model<SPWUserInfo>(cleaned);
            QVERIFY2(mapped && expected, qPrintable(mappingFailure(error)));
            QCOMPARE(JsonModel::archive(*mapped), JsonModel::archive(*expected));
        }
    }

    void firstBadFieldOfTheTableIsReported() {
        // "name" comes first in the object, "uid" first in the table.
        OptionalError error;
        QVERIFY(!JsonModel::model<SPWUserInfo>(json(R"({"name":5,"uid":12})"), &error));
        QVERIFY(error && error->message()->contains("\"uid\""));
    }

    void archiveBringsEveryPropertyBack() {
        auto user = JsonModel::model<SPWUserInfo>(json(
            "{\"uid\":\"12\",\"headIcon\":\"https://img.example/a.png\",\"nowChildId\":\"\"}"));
        user->setIsOpen(QStringLiteral("1"));
        auto back = JsonModel::unarchive<SPWUserInfo>(JsonModel::archive(*user));
        QCOMPARE(back->uid(), user->uid());
        QCOMPARE(back->headIcon(), user->headIcon());
        QCOMPARE(back->nowChildID(), OptionalString("")); // empty stays apart from nil
        QCOMPARE(back->name(), std::nullopt);
        QCOMPARE(back->isOpen(), OptionalString("1"));
    }

    void transformers_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("outcome"); // 0 value, 1 none, 2 failure
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("epoch text") << QByteArray("\"86400\"") << 0 << qint64(86400);
        QTest::newRow("epoch with blanks") << QByteArray("\"  -60x\"") << 0 << qint64(-60);
        QTest::newRow("epoch number gives none") << QByteArray("86400") << 1 << qint64(0);
    }
    void transformers() {
        QFETCH(QByteArray, value);
        QFETCH(int, outcome);
        QFETCH(qint64, seconds);
        const auto t = JsonModel::dateFromEpochSecondsText(Json::parse(value));
        QCOMPARE(int(t.outcome), outcome);
        if (outcome == 0)
            QCOMPARE(t.value->toSecsSinceEpoch(), seconds);
    }

    void flagTransformer() {
        using JsonModel::boolFromTextOrNumber;
        QVERIFY(boolFromTextOrNumber(json("\"1\"")).value);
        QVERIFY(boolFromTextOrNumber(json("1")).value);
        QVERIFY(boolFromTextOrNumber(json("true")).value);
        QVERIFY(!boolFromTextOrNumber(json("\"0\"")).value);
        QVERIFY(!boolFromTextOrNumber(json("\"\"")).value);
        QVERIFY(!boolFromTextOrNumber(json("\"no\"")).value);
        QCOMPARE(int(boolFromTextOrNumber(json("[]")).outcome),
                 int(JsonModel::Transformed<bool>::Failure));
    }
};

QTEST_GUILESS_MAIN(UserInfoTest)
#include "tst_userinfo.moc"
