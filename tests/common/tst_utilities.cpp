/*
 * Tests SPWUtilities helpers: the MD5 hex digest of text, comparing the system version with a
 * requested one, checks for string values, removing nulls from JSON, and the error factories
 * declared with SPWNetwork. It runs without a GUI application.
 */
#include "common/SPWUtilities.h"
#include "models/handlers/SPWNetwork.h"

#include <QTest>

class UtilitiesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void md5Vectors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        // RFC 1321 test suite.
        QTest::newRow("empty") << ""
                               << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("a") << "a"
                           << "0cc175b9c0f1b6a831c399e269772661";
        QTest::newRow("abc") << "abc"
                             << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << "message digest"
                                        << "f96b697d7cb7938d525a2f31aaf161d0";
        QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz"
                                  << "c3fcd3d76192e4007dfb496cca67e13b";
        QTest::newRow("digits")
            << "12345678901234567890123456789012345678901234567890123456789012345678901234567890"
            << "57edf4a22be3c955ac49da2e2107b67a";
        // Hashing stops at the first zero character, so this text gives the digest of abc.
        QTest::newRow("stops at zero byte") << QString("abc") + QChar(0) + "def"
                                            << "900150983cd24fb0d6963f7d28e17f72";
    }
    void md5Vectors() {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(SPWUtilities::md5HashOfStr(text), std::optional<QString>(digest));
    }

    void md5OfNothingIsNothing() {
        // No text gives no digest, unlike the empty string, which has a digest.
        QCOMPARE(SPWUtilities::md5HashOfStr(std::nullopt), std::nullopt);
    }

    void versionSupport_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("supported");
        // Versions are compared part by part as numbers, so 10 beats 8, while as text "10.3" would
        // sort before "8.0".
        QTest::newRow("numeric not text order") << "10.3"
                                                << "8.0" << true;
        QTest::newRow("equal") << "8.0"
                               << "8.0" << true;
        QTest::newRow("lower") << "7.1.2"
                               << "8.0" << false;
        // An extra part makes a version higher, so 8.0.1 is above 8.0 and 8 is below 8.0.
        QTest::newRow("longer is higher") << "8.0.1"
                                          << "8.0" << true;
        QTest::newRow("shorter is lower") << "8"
                                          << "8.0" << false;
    }
    void versionSupport() {
        QFETCH(QString, system);
        QFETCH(QString, asked);
        QFETCH(bool, supported);
        SPWUtilities::setSystemVersion(system);
        QCOMPARE(SPWUtilities::isVersionSupport(asked), supported);
        // The system version is cleared afterwards so that the next row starts without it.
        SPWUtilities::setSystemVersion(std::nullopt);
    }

    void validString() {
        // Only string values count, a blank one included; numbers and an empty optional string do
        // not.
        QVERIFY(!SPWUtilities::isValidString(QJsonValue(1)));
        QVERIFY(SPWUtilities::isValidString(QJsonValue(" ")));
        QVERIFY(!SPWUtilities::isValidString(QVariant(5)));
        QVERIFY(SPWUtilities::isValidString(QVariant(QStringLiteral("x"))));
        QVERIFY(!SPWUtilities::isValidString(std::optional<QString>(QString())));
    }

    void nullRemovalHalvesAnswerNothingForNull() {
        // For null, the dictionary and array removers give undefined, while the whole-JSON remover
        // gives null back.
        QVERIFY(SPWUtilities::removeNSNullFromDic(QJsonValue(QJsonValue::Null)).isUndefined());
        QVERIFY(SPWUtilities::removeNSNullFromArray(QJsonValue(QJsonValue::Null)).isUndefined());
        QVERIFY(SPWUtilities::removeAllNSNullFromJson(QJsonValue(QJsonValue::Null)).isNull());
    }

    void errorFactories() {
        // Invalid-argument errors carry domain SERVER_ERROR_DOMAIN and code -1, with the text as
        // their message.
        const Error invalid = SPW_invalidArgumentErrorWithLocalizedMSG("classID wrong:(null)");
        QCOMPARE(invalid.domain(), QStringLiteral("SERVER_ERROR_DOMAIN"));
        QCOMPARE(invalid.code(), -1);
        QCOMPARE(invalid.message(), std::optional<QString>("classID wrong:(null)"));
        // An empty text gives an error with no message rather than an empty one.
        QCOMPARE(SPW_invalidArgumentErrorWithLocalizedMSG(QString()).message(), std::nullopt);
        // The invalid-response error carries the fixed message 返回数据错误.
        QCOMPARE(SPW_invalidresponseData().message(), std::optional<QString>("返回数据错误"));
    }
};

QTEST_GUILESS_MAIN(UtilitiesTest)
#include "tst_utilities.moc"
