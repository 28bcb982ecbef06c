/*
 * Steps shared by the code-form tests, each driving an SPWCodeFormViewController through Finger
 * and checking it against a FixtureServer. askForCode queues the server's replies to the number
 * check and to the code request before tapping, so the taps meet them. The expect steps then read
 * what the server recorded, the form's button and code, and the toasts ProgressOverlay shows.
 * finishCountdown drives the countdown by hand through a ManualTimer. Every check is a QVERIFY or
 * QCOMPARE, so a failure returns from the step at once.
 */
#include "support/CodeFormSteps.h"

#include "account/SPWCodeFormViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ManualTimer.h"
#include "platform/ui/ProgressOverlay.h"
#include "support/Finger.h"
#include "support/FixtureServer.h"
#include "widgets/SPWCountdown.h"

#include <QJsonObject>
#include <QTest>

namespace {
const QString Check = QStringLiteral("/api/School/DetectionMobile");
const QString Code = QStringLiteral("/api/user/randomCode");
} // namespace

namespace CodeFormSteps {

void fill(SPWCodeFormViewController* screen, const QString& phone, const QString& code,
          const QString& password) {
    QVERIFY(Finger::retype(screen->phoneTextField(), phone));
    QVERIFY(Finger::retype(screen->authCodeTextField(), code));
    QVERIFY(Finger::retype(screen->passwordTextField(), password));
}

void askForCode(FixtureServer& server, SPWCodeFormViewController* screen, const QString& phone,
                const FixtureReply& check, const QJsonValue& code) {
    server.queueReplies("GET", Check, {check});
    server.queueReplies("GET", Code, {FixtureServer::envelope(0, QJsonObject{{"code", code}})});
    // Counting from the hits already made lets the wait below stand for this tap alone, even after
    // an earlier request.
    const int before = server.hits("GET", Code);
    QVERIFY(Finger::retype(screen->phoneTextField(), phone));
    QVERIFY(Finger::tap(screen->authCodeButton()));
    QVERIFY(server.waitForHits("GET", Code, before + 1));
    // Polled, as the screen reacts to the reply on later turns of the event loop.
    QTRY_VERIFY(screen->countdown()->isRunning());
    QTRY_VERIFY(!ProgressOverlay::isProgressVisible(screen->view()));
}

void expectCodeTexted(FixtureServer& server, SPWCodeFormViewController* screen,
                      const QString& phone) {
    QVERIFY(server.waitForHits("GET", Code, 1));
    QTRY_VERIFY(screen->countdown()->isRunning());
    QCOMPARE(server.requests().last().query.value("mobile"), phone);
    QVERIFY(!screen->authCodeButton()->isEnabled());
    QVERIFY(screen->hasAuthCode());
    QVERIFY(ProgressOverlay::recentToasts().isEmpty());
}

void expectNoCodeAsked(FixtureServer& server, SPWCodeFormViewController* screen,
                       const QString& toast) {
    QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
    QCOMPARE(server.hits("GET", Code), 0);
    QVERIFY(screen->authCodeButton()->isEnabled());
    QVERIFY(!screen->hasAuthCode());
}

void finishCountdown(SPWCodeFormViewController* screen, ManualTimer* timer) {
    // 58 ticks take the title from 59 down to 1; the 59th tick ends the count.
    for (int i = 0; i < 58; ++i)
        timer->fire();
    QCOMPARE(screen->authCodeButton()->title(), QString("1"));
    QVERIFY(!screen->authCodeButton()->isEnabled());
    timer->fire();
    QCOMPARE(screen->authCodeButton()->title(), QString("获取验证码"));
    QVERIFY(screen->authCodeButton()->isEnabled());
    // The code itself stays good after the countdown.
    QVERIFY(screen->hasAuthCode());
}

void expectRefused(FixtureServer& server, Button* button, const QString& path,
                   const QString& toast) {
    QVERIFY(Finger::tap(button));
    // One turn of the event loop only: the refusal must show at once, as the toast is compared
    // without retrying.
    QCoreApplication::processEvents();
    QCOMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
    QCOMPARE(server.hits("POST", path), 0);
}

} // namespace CodeFormSteps
