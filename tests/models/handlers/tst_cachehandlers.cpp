/*
 * Checks four request handlers in two ways. Table rows pin down what each setup call builds (HTTP
 * method, path and parameters) or the refusal text it produces. Data-step rows send a prepared
 * handler to a fixture server and compare what the handler hands on. A separate table puts
 * registration identifiers into the shared PushService and checks the single form parameter that
 * SPWUpdateRegistration then carries. Times are built in the Shanghai zone, so the tests can show
 * that only whole epoch seconds travel while the refusal texts print UTC.
 */
#include "models/handlers/SPWCookBookHandler.h"
#include "models/handlers/SPWGetQiniuTokenHandler.h"
#include "models/handlers/SPWParentHoodListHandler.h"
#include "models/handlers/SPWUpdateRegistration.h"
#include "platform/foundation/Json.h"
#include "platform/services/PushService.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureEnvironment.h"
#include "support/HandlerTables.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace HandlerTables;

namespace {
// An empty OptionalString, passed where a setup argument must be absent rather than an empty text.
const OptionalString none;
// 2026-12-14 00:30 in Shanghai; the whole seconds are what travels.
QDateTime shanghai(int hour, int minute, int msec = 0) {
    // Shanghai is eight hours ahead of UTC, so 00:30 there prints as 16:30 +0000 on the previous
    // day in the refusal texts below. The epoch seconds themselves do not depend on the zone.
    return QDateTime(QDate(2026, 12, 14), QTime(hour, minute, 0, msec), QTimeZone("Asia/Shanghai"));
}
} // namespace

class CacheHandlersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // PushService is one shared instance. Resetting it after each test keeps a registration
    // identifier set in one row from reaching the next.
    void cleanup() { PushService::instance().reset(); }

    void setups_data() {
        addSetupColumns();
        // This is computed from 00:30 with no milliseconds, while the cookbook row passes 999 ms
        // and expects this same text. So the fraction is dropped, never rounded up.
        const QString seconds = QString::number(shanghai(0, 30).toSecsSinceEpoch());

        // The relation list takes no parameters at all.
        accepted<SPWParentHoodListHandler>("relation list", "GET", "comment/getParenthoodList", {},
                                           [](auto& h) { h.setupGetHoodList(); });
        accepted<SPWCookBookHandler>(
            "cookbook", "GET", "school/GetCookbook", {{"schoolId", "9"}, {"date", seconds}},
            [](auto& h) { h.setupGetCookbook("9", shanghai(0, 30, 999)); });
        // Half a second before 1970 is the second before it: the day's instant is rounded down.
        accepted<SPWCookBookHandler>(
            "cookbook rounded down before 1970", "GET", "school/GetCookbook",
            {{"schoolId", "9"}, {"date", "-1"}}, [](auto& h) {
                h.setupGetCookbook("9",
                                   QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), Qt::UTC));
            });
        // A missing school and an empty school give the same refusal, and the text still prints
        // the requested instant.
        refused<SPWCookBookHandler>("cookbook without school",
                                    "schoolID wrong:,date:2026-12-13 16:30:00 +0000",
                                    [](auto& h) { h.setupGetCookbook(none, shanghai(0, 30)); });
        refused<SPWCookBookHandler>("cookbook empty school",
                                    "schoolID wrong:,date:2026-12-13 16:30:00 +0000",
                                    [](auto& h) { h.setupGetCookbook("", shanghai(0, 30)); });
        // Without a date, the refusal keeps school id 9 and ends right after "date:".
        refused<SPWCookBookHandler>("cookbook without date", "schoolID wrong:9,date:", [](auto& h) {
            h.setupGetCookbook("9", std::nullopt);
        });
        accepted<SPWGetQiniuTokenHandler>("upload token", "GET", "Qiniu/getUploadToken", {},
                                          [](auto& h) { h.setupGetQiniuToken(); });
    }
    // Qt Test calls this once per row that setups_data added.
    void setups() { verifySetupRow(); }

    // Whatever the push client holds, a missing identifier travels as the empty text.
    void registrationIdentifier_data() {
        QTest::addColumn<OptionalString>("identifier");
        QTest::addColumn<QString>("sent");
        QTest::newRow("assigned") << OptionalString("1a0018970a8c") << "1a0018970a8c";
        QTest::newRow("missing") << none << "";
        QTest::newRow("empty") << OptionalString("") << "";
        // Only the exact text "(null)" counts as missing. The next row keeps "(null)x" unchanged.
        QTest::newRow("printed nil") << OptionalString("(null)") << "";
        QTest::newRow("nil inside a longer text") << OptionalString("(null)x") << "(null)x";
    }
    void registrationIdentifier() {
        QFETCH(OptionalString, identifier);
        QFETCH(QString, sent);
        // The identifier is placed in the shared service before setupRegistration runs.
        PushService::instance().setRegistrationID(identifier);
        SPWUpdateRegistration handler;
        handler.setupRegistration();
        QVERIFY(!handler.error());
        // The registration goes out as a form, unlike the query-style GET handlers above.
        QVERIFY(handler.sendsForm());
        QCOMPARE(handler.path(), QString("User/updateRegistrationId"));
        // value_or turns an absent parameter map into an empty one, so the compare fails instead
        // of reading nothing.
        QCOMPARE(handler.params().value_or(QVariantMap()),
                 (QVariantMap{{"registration_id", sent}}));
    }

    // Data steps over the real transport.
    void dataSteps_data() {
        addDataStepColumns(); // result: compact JSON of the result, or "nothing"
        const QJsonArray relations{QJsonObject{{"id", 1}, {"title", "爸爸"}}};
        QTest::newRow("relation list")
            << make<SPWParentHoodListHandler>([](auto& h) { h.setupGetHoodList(); })
            << QByteArray("GET") << "/api/comment/getParenthoodList" << QJsonValue(relations)
            << QString::fromUtf8(Json::compact(relations));
        const auto cookbook = make<SPWCookBookHandler>(
            [](auto& h) { h.setupGetCookbook("9", TestEnvironment::pinnedNow()); });
        QTest::newRow("cookbook entry")
            << cookbook << QByteArray("GET") << "/api/school/GetCookbook"
            << QJsonValue(QJsonObject{{"lunch", "米饭"}}) << "{\"lunch\":\"米饭\"}";
        // The same cookbook handler serves both rows. An empty JSON array is handed on as no
        // result at all, not as an empty value.
        QTest::newRow("cookbook empty day")
            << cookbook << QByteArray("GET") << "/api/school/GetCookbook"
            << QJsonValue(QJsonArray()) << "nothing";
        const auto token = make<SPWGetQiniuTokenHandler>([](auto& h) { h.setupGetQiniuToken(); });
        // Only the uploadToken field is handed on, as a JSON string. The next row shows that a
        // reply without that field gives no result.
        QTest::newRow("token") << token << QByteArray("GET") << "/api/Qiniu/getUploadToken"
                               << QJsonValue(QJsonObject{{"uploadToken", "tok:1"}}) << "\"tok:1\"";
        QTest::newRow("token missing") << token << QByteArray("GET") << "/api/Qiniu/getUploadToken"
                                       << QJsonValue(QJsonObject{{"other", 1}}) << "nothing";
        QTest::newRow("registration")
            << make<SPWUpdateRegistration>([](auto& h) { h.setupRegistration(); })
            << QByteArray("POST") << "/api/User/updateRegistrationId" << QJsonValue("ok")
            << "\"ok\"";
    }
    void dataSteps() {
        QFETCH(QString, result);
        // A fresh fixture environment per row keeps replies set for one row away from the others.
        FixtureEnvironment world;
        CompletionRecorder recorder = sendDataStepRow(world.server());
        QVERIFY(recorder.wait());
        QVERIFY(!recorder.error());
        // "nothing" means the recorder's result is an invalid QVariant. Every other row compares
        // the compact JSON text instead.
        if (result == "nothing")
            QVERIFY(!recorder.result().isValid());
        else
            QCOMPARE(QString::fromUtf8(Json::compact(recorder.jsonResult())), result);
    }
};

QTEST_GUILESS_MAIN(CacheHandlersTest)
#include "tst_cachehandlers.moc"
