/*
 * Checks how Values reads integers, booleans and descriptions out of text, JSON values, optionals
 * and variants, and how Json parses, prunes, masks, prints and quotes values for logs. Each
 * data-driven slot pairs a _data function that adds rows with a body that fetches one row and
 * compares. The log-quoting test builds its expected text from other helpers, tying quotedForLog
 * to removingNulls, masked, describe and Log::bounded, applied in that order.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Qt Test runs each private slot as a test function, calling its _data partner first and then the
// slot once per row.
class ValuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Leading blanks and one sign are skipped, and digits are read up to the first other
    // character, so "3.9" gives 3 and " x1" gives 0. A value past the range stops at the qint64
    // maximum instead of wrapping.
    void integerValueOfText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("plain") << "42" << qint64(42);
        QTest::newRow("leading blanks") << "  \t17" << qint64(17);
        QTest::newRow("sign") << "-8" << qint64(-8);
        QTest::newRow("plus") << "+9" << qint64(9);
        QTest::newRow("stops at other") << "12abc" << qint64(12);
        QTest::newRow("decimal truncates") << "3.9" << qint64(3);
        QTest::newRow("no digits") << "abc" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("blank then letter") << " x1" << qint64(0);
        QTest::newRow("saturates")
            << "99999999999999999999999" << std::numeric_limits<qint64>::max();
    }
    void integerValueOfText() {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(Values::integerValue(QStringView(text)), expected);
    }

    // A digit string counts as true when any digit is nonzero, so "007" and " -0002" are true
    // while "000" is false. "yes" and "True" are true; "no" and empty text are false.
    void boolValueOfText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("leading zeros") << "007" << true;
        QTest::newRow("signed zeros") << " -0002" << true;
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("no") << "no" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only zeros") << "000" << false;
    }
    void boolValueOfText() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(Values::boolValue(QStringView(text)), expected);
    }

    // A string counts only when it is present and not null: a number, an undefined value, a null
    // QString and an empty optional all fail, while a single blank passes.
    void validString() {
        QVERIFY(!Values::isValidString(QJsonValue(3)));
        QVERIFY(!Values::isValidString(QJsonValue(QString())));
        QVERIFY(!Values::isValidString(QJsonValue(QJsonValue::Undefined)));
        QVERIFY(Values::isValidString(QJsonValue(QStringLiteral(" "))));
        QVERIFY(!Values::isValidString(std::optional<QString>()));
        QVERIFY(Values::isValidString(std::optional<QString>(QStringLiteral("a"))));
    }

    // An absent optional and an invalid variant both read "(null)", and a whole double is written
    // without a decimal point.
    void describe() {
        QCOMPARE(Values::describe(std::optional<QString>()), QStringLiteral("(null)"));
        QCOMPARE(Values::describe(QJsonValue(3.0)), QStringLiteral("3"));
        QCOMPARE(Values::describe(QJsonValue(2.5)), QStringLiteral("2.5"));
        QCOMPARE(Values::describe(QVariant()), QStringLiteral("(null)"));
        QCOMPARE(Values::describe(QVariant(7)), QStringLiteral("7"));
    }

    // Numbers beyond qint64 must be range-checked before any integer cast (the sanitizer build
    // stops on such a cast); the console line describes every bare number of a reply.
    void largeNumbers_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("described");
        QTest::addColumn<qint64>("integer");
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        // The expected texts use up to 17 significant digits. 9.2e18 is exact in a double and
        // reads "9.2e+18", while 1e300 is not and reads "1.0000000000000001e+300". The integer
        // column saturates at the qint64 bounds.
        QTest::newRow("9.2e18") << 9.2e18 << "9.2e+18" << max;
        QTest::newRow("2^63") << 9223372036854775808.0 << "9.2233720368547758e+18" << max;
        QTest::newRow("1e300") << 1e300 << "1.0000000000000001e+300" << max;
        QTest::newRow("-1e19") << -1e19 << "-1e+19" << min;
        // Below the exponent threshold a whole number is written in full digits, and integerValue
        // truncates toward zero, so -2.5 gives -2.
        QTest::newRow("below 9e15 stays whole") << 8.5e15 << "8500000000000000" << qint64(8.5e15);
        QTest::newRow("fraction") << -2.5 << "-2.5" << qint64(-2);
    }
    void largeNumbers() {
        QFETCH(double, number);
        QFETCH(QString, described);
        QFETCH(qint64, integer);
        QCOMPARE(Values::describe(QJsonValue(number)), described);
        QCOMPARE(Values::describe(QVariant(number)), described);
        QCOMPARE(Values::integerValue(QJsonValue(number)), integer);
        // The number is printed with 17 significant digits and parsed back, so the description
        // must survive a round trip through JSON text.
        QCOMPARE(Values::describe(Json::parse(QByteArray::number(number, 'g', 17))), described);
    }

    // Top-level scalars parse on their own; bad or empty input yields an undefined value and fills
    // the optional error.
    void parseAcceptsFragments() {
        QCOMPARE(Json::parse("3"), QJsonValue(3));
        QCOMPARE(Json::parse(" \"a\" "), QJsonValue(QStringLiteral("a")));
        QVERIFY(Json::parse("null").isNull());
        QCOMPARE(Json::parse("{\"a\":1}").toObject().value("a"), QJsonValue(1));
        OptionalError error;
        QVERIFY(Json::parse("{bad", &error).isUndefined());
        QVERIFY(error.has_value());
        QVERIFY(Json::parse("", &error).isUndefined());
        // Objects and arrays are read without wrapping; blanks, a byte-order mark and anything
        // after the value are handled as for any other value.
        QCOMPARE(Json::parse("\xEF\xBB\xBF \n[1,2]\t").toArray().size(), 2);
        QCOMPARE(Json::parse("\r\n{\"a\":[]}").toObject().value("a"), QJsonValue(QJsonArray()));
        // Each bad input either has content after a complete value or stops before the value is
        // complete.
        for (const char* bad : {"[1] [2]", "{} x", "[1,", "\xEF\xBB\xBF{", "3 4"}) {
            // The error is cleared on each pass so that an error left by an earlier input cannot
            // satisfy the check.
            error.reset();
            QVERIFY2(Json::parse(bad, &error).isUndefined() && error, bad);
        }
    }

    // Null array elements and null-valued keys are removed at every depth, while containers left
    // empty stay. A top-level null stays null, and other scalars pass through unchanged.
    void removingNulls() {
        QCOMPARE(Json::removingNulls(Json::parse("[1,null,2]")), Json::parse("[1,2]"));
        QCOMPARE(Json::removingNulls(Json::parse("{\"a\":null,\"b\":{\"c\":null}}")),
                 Json::parse("{\"b\":{}}"));
        QCOMPARE(Json::removingNulls(Json::parse("[[null],{\"x\":[null,{\"y\":null}]}]")),
                 Json::parse("[[],{\"x\":[{}]}]"));
        QVERIFY(Json::removingNulls(QJsonValue(QJsonValue::Null)).isNull());
        QCOMPARE(Json::removingNulls(QJsonValue(QStringLiteral("s"))), QJsonValue("s"));
    }

    // A log line quotes a reply as the whole text would read, cut: written only up to the cut,
    // which says that more followed.
    void quotedForLogIsTheBoundedText_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("limit");
        // One object mixes every JSON kind, escapes, non-ASCII text and a lone surrogate. It also
        // holds secret keys with an object value ("token") and a null value ("code").
        const QByteArray mixed =
            "{\"b\":[1,-2.5,1e21,1000000,0.1,true,false,null,\"x\"],"
            "\"a\":{\"token\":{\"k\":1},\"n\":null},\"e\":{},\"f\":[],\"g\":[[],{}],"
            "\"s\":\"quote \\\" slash \\\\ tab \\t nl \\n ctl \\u0001 \\u001f\","
            "\"u\":\"中文 é 😀 \\ud800 lone\",\"code\":null,\"password\":\"p\"}";
        // Limits run from a large one down to 1 and 0, so the uncut text and cuts at the very
        // start are both covered.
        for (const int limit : {4096, 60, 1, 0})
            QTest::addRow("mixed, cut at %d", limit) << mixed << limit;
        // The cut falls inside the emoji's surrogate pair.
        QTest::newRow("cut inside a pair") << QByteArray("[\"😀😀😀\"]") << 8;
        QTest::newRow("nested list") << QByteArray("[[null,[1,[2,null]]],null]") << 4096;
        QTest::newRow("empty object") << QByteArray("{}") << 4096;
    }
    void quotedForLogIsTheBoundedText() {
        QFETCH(QByteArray, body);
        QFETCH(int, limit);
        const QStringList secrets{"password", "token", "code"};
        const QJsonValue value = Json::parse(body);
        QVERIFY(value.isObject() || value.isArray());
        // Nulls are removed before masking, so the null "code" is dropped rather than shown
        // masked.
        const QString whole = Values::describe(Json::masked(Json::removingNulls(value), secrets));
        QString expected = Log::bounded(whole, limit);
        // quotedForLog stops writing at the cut and so cannot know the full length. The
        // exact-count marker from Log::bounded is therefore swapped for one that says only that
        // more than the limit followed.
        if (whole.size() > limit)
            expected.replace(QStringLiteral("…(%1 characters)").arg(whole.size()),
                             QStringLiteral("…(more than %1 characters)").arg(limit));
        QCOMPARE(Json::quotedForLog(value, secrets, limit), expected);
    }

    // Numbers are written without a document around them, exactly as Qt's writer writes them.
    void compactNumbersAsQtWritesThem() {
        // Parsed literals and directly built values cover integers past double precision, large
        // exponents, negative zero, a repeating fraction, NaN, infinity, and the smallest and
        // largest doubles.
        const QList<QJsonValue> numbers{
            Json::parse("0"),    Json::parse("-7"),   Json::parse("9007199254740993"),
            Json::parse("1e21"), Json::parse("0.1"),  Json::parse("100000"),
            Json::parse("-2.5"), QJsonValue(1e5),     QJsonValue(qint64(1) << 62),
            QJsonValue(-0.0),    QJsonValue(1.0 / 3), QJsonValue(qQNaN()),
            QJsonValue(qInf()),  QJsonValue(5e-324),  QJsonValue(1.7976931348623157e308)};
        for (const QJsonValue& n : numbers) {
            // Qt writes only whole documents, so each number goes into a one-element array and the
            // brackets are cut off with mid(1, size - 2); for example, "[-7]" gives "-7".
            const QByteArray qt = QJsonDocument(QJsonArray{n}).toJson(QJsonDocument::Compact);
            QCOMPARE(Json::compact(n), qt.mid(1, qt.size() - 2));
        }
    }

    void maskedHidesSecretsAtAnyDepth() {
        // The secrets sit at the top level, inside a nested object, and inside an object within an
        // array.
        const QJsonValue v = Json::parse("{\"password\":\"p\",\"data\":{\"token\":\"t\",\"name\":"
                                         "\"n\"},\"list\":[{\"code\":1}]}");
        const QString text = Json::indented(Json::masked(v, {"password", "token", "code"}));
        QVERIFY(!text.contains("\"p\""));
        QVERIFY(!text.contains("\"t\""));
        QVERIFY(text.contains("\"n\""));
        // Three masks are expected, one each for password, token and the code inside the list,
        // each value replaced by six asterisks.
        QCOMPARE(text.count("******"), 3);
    }
};

// Creates a main on QCoreApplication, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(ValuesTest)
#include "tst_values.moc"
