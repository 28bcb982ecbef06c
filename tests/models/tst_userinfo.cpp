/*
 * Tests how JsonModel maps SPWUserInfo from JSON, lists of it and archives of it, and how the text
 * transformers read values. Mapping is strict: a value of the wrong JSON kind fails the whole
 * model with an error naming the field, while missing keys and nulls just leave properties unset.
 * headIcon must be accepted exactly when Qt's strict URL parse accepts it, and must survive
 * KeyedArchive encoding unchanged. A list must map each element exactly as that element maps
 * alone, and it fails at its first bad element.
 */
#include "models/SPWUserInfo.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchive.h"
#include "support/JsonSamples.h"

#include <QTest>

namespace {
// Parses literal JSON text through the project's Json parser, the same path server replies take.
QJsonValue json(const char* text) {
    return Json::parse(QByteArray(text));
}
} // namespace

class UserInfoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Some JSON keys map to differently named properties: telephone reads as cellNumber and
    // provinceId as provinceiD. The unknown "extra" key is ignored rather than failing the
    // mapping.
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

    // Each row says whether the body maps. A wrong kind anywhere fails, missing keys do not, and
    // an empty headIcon is accepted as no address.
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
        // Success and a set error must never coincide, and a failure must always set one.
        QCOMPARE(bool(user), maps);
        QCOMPARE(error.has_value(), !maps);
    }

    // The second element's numeric uid fails the whole list, with no partial result, and the error
    // names "uid". The same list without it maps both remaining elements.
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
    // Mapping the raw body must give the same archive as mapping it with all nulls removed. Arrays
    // go through the list path, so null elements count as no element.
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
        // Both fields have the wrong kind, yet the error names "uid". Fields are checked in table
        // order, not in the order of the object's keys.
        QVERIFY(!JsonModel::model<SPWUserInfo>(json(R"({"name":5,"uid":12})"), &error));
        QVERIFY(error && error->message()->contains("\"uid\""));
    }

    // After an archive round trip, an empty nowChildId stays "" rather than becoming nullopt.
    // isOpen, which no JSON key fills, returns as set.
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

        // Addresses whose URL the archive's encoding would change come back as they were read.
        for (const char* text : {"https://h/a#b#c", "https://h/a#b%23c", "https://h/a?q=1#top"}) {
            user = JsonModel::model<SPWUserInfo>(QJsonObject{{"headIcon", text}});
            QVERIFY2(user, text);
            // The properties go through a full encode and decode under the class name, as a stored
            // session would.
            const auto read = KeyedArchive::decode(KeyedArchive::encode(
                KeyedArchive::Object{"SPWUserInfo", JsonModel::archive(*user)}));
            QVERIFY(read);
            back = JsonModel::unarchive<SPWUserInfo>(read->properties);
            QCOMPARE(back->headIcon(), user->headIcon());
            QCOMPARE(JsonModel::archive(*back), JsonModel::archive(*user));
        }
    }

    // Addresses are checked as they arrive but made URLs only when read: what is accepted, and
    // the URL read back, must be exactly what a strict parse gives, for the plain addresses the
    // quick check takes and the odd ones it leaves to the parse.
    void addressesAreStrictURLs_data() {
        QTest::addColumn<QString>("text");
        for (const char* text : {"https://img.example/a.png",
                                 "http://IMG.Example:8080/a%20b.jpg?x=1&y=2#top",
                                 "https://img.example/%zz.png",
                                 "https://img.example/a b.png",
                                 "https://img..example/a",
                                 "https://-img.example/a",
                                 "https://img.example./a",
                                 "https://1.2.3.4/a",
                                 "https://999.1.1.1/a",
                                 "https://xn--fsq.example/a",
                                 "https://xn--zz.example/a",
                                 "https://img.example:99999/a",
                                 "https://user@img.example/a",
                                 "https://[::1]/a",
                                 "https://img_x.example/a",
                                 "https://img.example/a#b#c",
                                 "https://img.example/中.png",
                                 "ftp://img.example/a",
                                 "1https://img.example/a",
                                 "https:img.example/a",
                                 "//img.example/a",
                                 "img.example/a.png",
                                 "https://img.example/a%2",
                                 "https://img.example/{a}",
                                 "https://img.example/a|b",
                                 "https://img.example/a\\b",
                                 "https://img.example?q=[1]",
                                 "https://",
                                 "https:///a",
                                 "h://a"})
            QTest::newRow(text) << QString::fromUtf8(text);
        // Random addresses built of the pieces where a quick check could go wrong.
        const char* const pieces[] = {"https://", "http:", "//", "img", ".", "-",    "example", "%",
                                      "2F",       "g",     "/",  "?",   "#", ":",    "80",      "@",
                                      "[",        "]",     " ",  "_",   "~", "xn--", "中",      "'",
                                      "\\",       "|",     "1",  "..",  "="};
        // The fixed seed makes the 400 random rows the same on every run. The first row uses 1 + 7
        // % 9 = 8 pieces.
        quint32 seed = 7;
        for (int n = 0; n < 400; ++n) {
            QString text = QStringLiteral("https://");
            const int length = 1 + int(seed % 9);
            for (int i = 0; i < length; ++i) {
                seed = seed * 1664525u + 1013904223u;
                // Each piece is picked from the bits above the low eight of the advanced seed,
                // wrapped to the number of pieces.
                text += QString::fromUtf8(pieces[(seed >> 8) % std::size(pieces)]);
            }
            QTest::addRow("random %d", n) << text;
        }
    }
    void addressesAreStrictURLs() {
        QFETCH(QString, text);
        // Qt's strict parse is the reference for what an acceptable address is.
        const QUrl strict(text, QUrl::StrictMode);
        OptionalError error;
        const auto user = JsonModel::model<SPWUserInfo>(
            QJsonValue(QJsonObject{{QStringLiteral("headIcon"), text}}), &error);
        // Acceptance by the mapper must match strict validity exactly. The failure message prints
        // the address and the strict verdict.
        QVERIFY2(
            bool(user) == strict.isValid(),
            qPrintable(QStringLiteral("%1: strict parse says %2").arg(text).arg(strict.isValid())));
        // Read back as the archive will keep it: the same URL, but for one whose encoded form
        // reads back as another ("#b#c"), which is kept in that form.
        if (user)
            QCOMPARE(user->headIcon(), std::optional<QUrl>(QUrl::fromEncoded(strict.toEncoded())));
        else
            QVERIFY(error && error->message()->contains(QStringLiteral("Not an address")));
    }

    // An address set from a URL reads back as that URL and archives as a URL, as stored
    // sessions hold it.
    void addressSetAndArchivedAsURL() {
        // The setter takes URLs directly, including an empty QUrl and upper-case scheme and host.
        // Each reads back as the same URL and is archived with the QUrl type.
        SPWUserInfo user;
        for (const QUrl& url : {QUrl("https://img.example/中 a.png?q=1#f"), QUrl(),
                                QUrl("HTTPS://Img.Example/%7Ea")}) {
            user.setHeadIcon(url);
            QCOMPARE(user.headIcon(), std::optional<QUrl>(url));
            const QVariant archived = JsonModel::archive(user).value(QStringLiteral("headIcon"));
            QCOMPARE(archived.metaType(), QMetaType::fromType<QUrl>());
            QCOMPARE(JsonModel::unarchive<SPWUserInfo>(JsonModel::archive(user))->headIcon(),
                     std::optional<QUrl>(url));
        }
        // Clearing headIcon leaves no entry in the archive at all, not an empty URL.
        user.setHeadIcon(std::nullopt);
        QCOMPARE(user.headIcon(), std::nullopt);
        QVERIFY(!JsonModel::archive(user).value(QStringLiteral("headIcon")).isValid());
    }

    // A list remembers where the keys of the element before were: elements whose keys differ
    // in number, order or kind must still map exactly as each does alone.
    void listElementsOfDifferentKeysMapAsAlone() {
        // Elements differ in key count, key order, unknown keys, nulls and an empty object, so
        // reusing the key positions from the previous element would map them wrongly.
        const QJsonValue elements =
            json(R"([)"
                 R"({"uid":"1","name":"A","schoolId":"9"},)"
                 R"({"uid":"2","name":"B","schoolId":"9"},)"
                 R"({"auditStatus":"1","uid":"3"},)"
                 R"({"uid":"4","name":null,"schoolId":"8","zzz":1},)"
                 R"({"aaa":[1],"uid":"5","name":"E","schoolId":"7","telephone":"010"},)"
                 R"({},)"
                 R"({"uid":"7","nowChildId":"","headIcon":"https://img.example/7.png"},)"
                 R"({"uid":"8","name":"H","schoolId":"9"}])");
        OptionalError error;
        const auto users = JsonModel::list<SPWUserInfo>(elements, &error);
        QVERIFY2(users, qPrintable(mappingFailure(error)));
        QCOMPARE(users->size(), elements.toArray().size());
        for (qsizetype i = 0; i < users->size(); ++i) {
            // Each list element is compared, by archive, with the same element mapped alone.
            const auto alone = JsonModel::model<SPWUserInfo>(elements.toArray().at(i));
            QVERIFY(alone);
            QCOMPARE(JsonModel::archive(*users->at(i)), JsonModel::archive(*alone));
        }
        // A null name stays unset, the telephone of element 4 still reads as cellNumber, and an
        // empty nowChildId stays an empty string.
        QCOMPARE(users->at(3)->name(), std::nullopt);
        QCOMPARE(users->at(4)->cellNumber(), OptionalString("010"));
        QCOMPARE(users->at(6)->nowChildID(), OptionalString(""));
        // Neighbours holding the same text share it rather than each keeping a copy.
        QCOMPARE(users->at(1)->schoolID()->constData(), users->at(0)->schoolID()->constData());
    }

    void transformers_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("outcome"); // 0 value, 1 none, 2 failure
        QTest::addColumn<qint64>("seconds");
        // Text is read as epoch seconds: "  -60x" gives -60, so leading blanks and trailing
        // characters are tolerated. A JSON number gives no value rather than a failure.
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
        // Text "1", the number 1 and true read as true. "0", empty text and "no" read as false. An
        // array is the only input here that fails.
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
