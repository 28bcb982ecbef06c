/*
 * Checks that URLParameters reads a URL's query into a map with percent escapes decoded on both
 * sides of each =, and that parameterForKey and operator[] answer the same values. It also checks
 * that setParameters replaces the map and leaves the URL it holds as it was.
 */
#include "common/URLParameters.h"

#include <QTest>

using Parameters = URLParameters::Parameters;
// Lets Parameters be a data column in QTest tables.
Q_DECLARE_METATYPE(Parameters)

class URLParametersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesTheQuery_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<Parameters>("expected");
        QTest::newRow("two keys") << "https://h/p?a=1&b=2" << Parameters{{"a", "1"}, {"b", "2"}};
        QTest::newRow("escapes removed, both sides")
            << "https://h/p?%E5%90%8D=%E5%BC%A0%20%E4%BC%9F" << Parameters{{"名", "张 伟"}};
        QTest::newRow("a later key replaces") << "https://h/p?a=1&a=2" << Parameters{{"a", "2"}};
        QTest::newRow("pieces without '=' dropped, extra parts ignored")
            << "https://h/p?flag&x=1=2&=v&e=" << Parameters{{"x", "1"}, {"", "v"}, {"e", ""}};
        QTest::newRow("no query") << "https://h/p" << Parameters{};
        QTest::newRow("the fragment is not the query")
            << "https://h/p?a=1#b=2" << Parameters{{"a", "1"}};
        // A file address gives no parameters, even though it has a query.
        QTest::newRow("a file address has none") << "file:///tmp/x?a=1" << Parameters{};
    }
    void parsesTheQuery() {
        QFETCH(QString, address);
        QFETCH(Parameters, expected);
        URLParameters url{QUrl(address)};
        QCOMPARE(url.parameters(), expected);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(url.parameterForKey(it.key()), std::optional<QString>(it.value()));
            QCOMPARE(url[it.key()], std::optional<QString>(it.value()));
        }
        // Unknown keys give nullopt, not an empty string.
        QCOMPARE(url["absent"], std::nullopt);
    }

    // Set parameters replace the parsed ones and leave the address as it was.
    void setParametersKeepsTheAddress() {
        URLParameters url{QUrl("https://h/p?a=1")};
        QCOMPARE(url["a"], std::optional<QString>("1"));
        url.setParameters({{"b", "2"}});
        QCOMPARE(url["a"], std::nullopt);
        QCOMPARE(url["b"], std::optional<QString>("2"));
        QCOMPARE(url.url(), QUrl("https://h/p?a=1"));
    }
};

QTEST_MAIN(URLParametersTest)
#include "tst_urlparameters.moc"
