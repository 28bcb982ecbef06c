/*
 * Checks the account handlers at two levels. setups_data and setups run each handler's setup call
 * through the shared table helpers, then compare the resulting method, path and parameters, or the
 * refusal text when the input is rejected. dataSteps sends selected handlers to the fixture server
 * and compares the mapped result with the reply's data. The last test drives
 * SPWEditUserInfoHandler through the shared SPWSession singleton, first with a failing state code
 * and then with a success. It shows that the session user changes only after success, and only in
 * memory.
 */
#include "common/SPWUtilities.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWChangeIdentityHandler.h"
#include "models/handlers/SPWChangeTelHandler.h"
#include "models/handlers/SPWCheckTelHandler.h"
#include "models/handlers/SPWEditUserInfoHandler.h"
#include "models/handlers/SPWFeedbackHandler.h"
#include "models/handlers/SPWLoginHandler.h"
#include "models/handlers/SPWOpenStateHandler.h"
#include "models/handlers/SPWRegisterHandler.h"
#include "models/handlers/SPWResetPWDHandler.h"
#include "models/handlers/SPWSMSVerifyCodeHandler.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureEnvironment.h"
#include "support/HandlerTables.h"

#include <QJsonObject>
#include <QTest>

using namespace HandlerTables;

namespace {
// Expected password parameters come from the same hash helper, so these rows assert that handlers
// send the hash and not the typed password. The helper's result is dereferenced without a check.
QString md5(const char* text) {
    return *SPWUtilities::md5HashOfStr(QString::fromUtf8(text));
}
// Stands for a missing value, kept apart from an empty string: register accepts a code of "" but
// refuses none.
const OptionalString none;
} // namespace

class AccountHandlersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each setup call maps to its method, path and parameters, or to its refusal text.
    void setups_data() {
        addSetupColumns();
        // Captured by value in each lambda. It also appears inside the refusal texts, which echo
        // the raw inputs.
        const QString cell = "13800000000";

        accepted<SPWLoginHandler>("login", "POST", "user/login",
                                  {{"mobile", cell},
                                   {"password", md5("pw1234")},
                                   {"device_type", "ios"},
                                   {"registration_id", ""}},
                                  [=](auto& h) { h.setupLogin(cell, "pw1234"); });
        // Identity 0 is accepted and sent as "0", while -1 is refused below, so the check is on
        // sign and not on zero.
        accepted<SPWRegisterHandler>(
            "register identity 0", "POST", "user/reg",
            {{"mobile", cell}, {"code", "1234"}, {"password", md5("pw1234")}, {"identity", "0"}},
            [=](auto& h) { h.setupRegisterWithCellNumber(cell, "1234", "pw1234", 0); });
        // An empty code still goes out as an empty parameter; only a missing code is refused.
        accepted<SPWRegisterHandler>(
            "register empty code is sent", "POST", "user/reg",
            {{"mobile", cell}, {"code", ""}, {"password", md5("pw1234")}, {"identity", "2"}},
            [=](auto& h) { h.setupRegisterWithCellNumber(cell, "", "pw1234", 2); });
        // The refusal text masks the password as ****** but shows the cell number, code and
        // identity as given.
        refused<SPWRegisterHandler>(
            "register negative identity",
            "param wrong:cell:13800000000,code:1234,pwd:******,identity:-1",
            [=](auto& h) { h.setupRegisterWithCellNumber(cell, "1234", "pw1234", -1); });
        refused<SPWRegisterHandler>(
            "register no code", "param wrong:cell:13800000000,code:,pwd:******,identity:1",
            [=](auto& h) { h.setupRegisterWithCellNumber(cell, none, "pw1234", 1); });
        accepted<SPWSMSVerifyCodeHandler>("sms code", "GET", "user/randomCode", {{"mobile", cell}},
                                          [=](auto& h) { h.setupGetVerifyCode(cell); });
        // The capitalised overload takes the old number and adds it as oldMobile.
        accepted<SPWSMSVerifyCodeHandler>("sms code for a new number", "GET", "user/randomCode",
                                          {{"mobile", cell}, {"oldMobile", "139"}},
                                          [=](auto& h) { h.SetupGetVerifyCode(cell, "139"); });
        refused<SPWSMSVerifyCodeHandler>("sms code without number", "CellNumber wrong:",
                                         [=](auto& h) { h.setupGetVerifyCode(""); });
        accepted<SPWCheckTelHandler>("check tel", "GET", "School/DetectionMobile",
                                     {{"mobile", cell}},
                                     [=](auto& h) { h.setupCheckTelWithTel(cell); });
        refused<SPWCheckTelHandler>(
            "check tel nil", "CellNumber wrong:", [=](auto& h) { h.setupCheckTelWithTel(none); });
        accepted<SPWResetPWDHandler>(
            "reset password", "POST", "user/resetPassword",
            {{"mobile", cell}, {"code", "12"}, {"password", md5("newpw1")}},
            [=](auto& h) { h.setupResetPWDwith(cell, "12", "newpw1"); });
        // Unlike register, reset refuses an empty code.
        refused<SPWResetPWDHandler>("reset password empty code",
                                    "param wrong:cell:13800000000,pwd:******,code:", [=](auto& h) {
                                        h.setupResetPWDwith(cell, "", "newpw1");
                                    });
        // Uses the same path as SPWCheckTelHandler but sends it by POST rather than GET.
        accepted<SPWResetPWDHandler>("check cell number posts", "POST", "School/DetectionMobile",
                                     {{"mobile", cell}},
                                     [=](auto& h) { h.setupCheckCellNumber(cell); });
        // The literal "no-need" as the old number leaves oldMobile out of the parameters, while
        // "139" in the next row is sent.
        accepted<SPWChangeTelHandler>(
            "change tel no-need", "GET", "user/changeMobile", {{"mobile", cell}, {"code", "55"}},
            [=](auto& h) { h.setupChangeTelWithTel(cell, "55", "no-need"); });
        accepted<SPWChangeTelHandler>("change tel with old", "GET", "user/changeMobile",
                                      {{"mobile", cell}, {"code", "55"}, {"oldMobile", "139"}},
                                      [=](auto& h) { h.setupChangeTelWithTel(cell, "55", "139"); });
        accepted<SPWChangeIdentityHandler>(
            "switch identity", "GET", "user/switchIdentity", {{"identity", "1"}},
            [=](auto& h) { h.ChangeIdentifyWithCurrentIdentify("1"); });
        refused<SPWChangeIdentityHandler>("switch identity nil", "identity wrong:", [=](auto& h) {
            h.ChangeIdentifyWithCurrentIdentify(none);
        });
        // Edit sends only uid and the name; the school ID set before it is absent from the
        // expected parameters.
        accepted<SPWEditUserInfoHandler>("edit only name", "POST", "user/createUserInfo",
                                         {{"uid", "12"}, {"userName", "王"}}, [=](auto& h) {
                                             h.setUserName("王");
                                             h.setSchoolID("9"); // only the update form sends it
                                             h.setupEditInfoWithUID("12");
                                         });
        // The update form sends an empty telephone as "" and includes schoolId and jobId. No name
        // was set, so no userName is expected.
        accepted<SPWEditUserInfoHandler>(
            "update with place", "POST", "user/createUserInfo",
            {{"uid", "12"}, {"telephone", ""}, {"schoolId", "9"}, {"jobId", "3"}}, [=](auto& h) {
                h.setTelephone("");
                h.setSchoolID("9");
                h.setJobID("3");
                h.setupUpdateInfoWithUID("12");
            });
        refused<SPWEditUserInfoHandler>(
            "edit without uid", "param wrong:uid:", [=](auto& h) { h.setupEditInfoWithUID(""); });
        accepted<SPWOpenStateHandler>("open state off", "GET", "school/UpdateUserInfoIsOpenState",
                                      {{"isOpen", "0"}},
                                      [=](auto& h) { h.updateOpenState(false); });
        accepted<SPWFeedbackHandler>("feedback", "POST", "message/feedBack", {{"content", "很好"}},
                                     [=](auto& h) { h.setupFeedback("很好"); });
        refused<SPWFeedbackHandler>("feedback empty",
                                    "content wrong:", [=](auto& h) { h.setupFeedback(""); });
    }
    // Compares the row's expected method, path and parameters, or its refusal text, with what the
    // setup produced.
    void setups() { verifySetupRow(); }

    // Data steps over the real transport.
    void dataSteps_data() {
        // The other columns are the handler factory, the HTTP method, the full route with its
        // /api/ prefix, and the reply's data value.
        addDataStepColumns(); // result: compact JSON of the result, or "invalid"
        // A non-zero uid string comes back as the result, so its compact JSON is a quoted string.
        QTest::newRow("register uid") << make<SPWRegisterHandler>([](auto& h) {
            h.setupRegisterWithCellNumber("138", "1", "pw1234", 1);
        }) << QByteArray("POST") << "/api/user/reg"
                                      << QJsonValue(QJsonObject{{"uid", "42"}}) << "\"42\"";
        // A uid of "0" makes the reply invalid.
        QTest::newRow("register uid 0") << make<SPWRegisterHandler>([](auto& h) {
            h.setupRegisterWithCellNumber("138", "1", "pw1234", 1);
        }) << QByteArray("POST") << "/api/user/reg"
                                        << QJsonValue(QJsonObject{{"uid", "0"}}) << "invalid";
        // A numeric code stays a number, so the expected result is 4321 without quotes.
        QTest::newRow("sms code number")
            << make<SPWSMSVerifyCodeHandler>([](auto& h) { h.setupGetVerifyCode("138"); })
            << QByteArray("GET") << "/api/user/randomCode"
            << QJsonValue(QJsonObject{{"code", 4321}}) << "4321";
        QTest::newRow("sms without code")
            << make<SPWSMSVerifyCodeHandler>([](auto& h) { h.setupGetVerifyCode("138"); })
            << QByteArray("GET") << "/api/user/randomCode" << QJsonValue(QJsonObject{})
            << "invalid";
        // The data value is not used; the result is the reply's state code, 0 here.
        QTest::newRow("change tel hands on stateCode") << make<SPWChangeTelHandler>([](auto& h) {
            h.setupChangeTelWithTel("138", "1", "no-need");
        }) << QByteArray("GET") << "/api/user/changeMobile"
                                                       << QJsonValue("ignored") << "0";
    }
    void dataSteps() {
        QFETCH(QString, result);
        // Each row gets its own fixture environment and server.
        FixtureEnvironment world;
        CompletionRecorder recorder = sendDataStepRow(world.server());
        // Fails the row if the completion never arrives, before the result is inspected.
        QVERIFY(recorder.wait());
        verifyJsonResult(recorder, result);
    }

    // Relies on the shared session. It first sets login state and stores a user whose mobile is
    // 138 and whose name is unset.
    void editWritesIntoSessionUserOnlyAfterSuccess() {
        FixtureEnvironment world;
        SPWSession* session = SPWSession::sharedInstance();
        session->updateLoginState(QStringLiteral("12"), QStringLiteral("t"));
        auto user = std::make_shared<SPWUserInfo>();
        user->setUid(QStringLiteral("12"));
        user->setMobile(QStringLiteral("138"));
        session->updateUserInfo(user);

        // Each call sets the server's reply for the edit path to an envelope with the given state
        // code. It then builds a new handler with a name, telephone and head icon, and sends it.
        auto edit = [&](int stateCode) {
            world.server().setReply("POST", "/api/user/createUserInfo",
                                    FixtureServer::envelope(stateCode));
            auto h = std::make_shared<SPWEditUserInfoHandler>();
            h->setUserName(QStringLiteral("新"));
            h->setTelephone(QStringLiteral("010"));
            h->setHeadIcon(QStringLiteral("https://img.example/h.png"));
            h->setupEditInfoWithUID(QStringLiteral("12"));
            return CompletionRecorder::send(h);
        };
        // State code 1003 yields an error, and the session user's name stays unset.
        QVERIFY(edit(1003).error());
        QCOMPARE(session->loggedInUser()->name(), std::nullopt);
        QVERIFY(!edit(0).error());
        QCOMPARE(session->loggedInUser()->name(), OptionalString("新"));
        // The telephone value lands in cellNumber, while mobile keeps the 138 stored earlier.
        QCOMPARE(session->loggedInUser()->cellNumber(), OptionalString("010"));
        QCOMPARE(session->loggedInUser()->mobile(), OptionalString("138"));
        QCOMPARE(session->loggedInUser()->headIcon(),
                 std::optional<QUrl>(QUrl("https://img.example/h.png")));
        // In memory only: the file keeps the user as last stored.
        QCOMPARE(session->getCachedUserInfo()->name(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(AccountHandlersTest)
#include "tst_accounthandlers.moc"
