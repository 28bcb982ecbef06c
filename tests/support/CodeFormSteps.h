#pragma once

#include <QString>

class Button;
class FixtureServer;
class ManualTimer;
class QJsonValue;
class SPWCodeFormViewController;
struct FixtureReply;

// What the registration and the password reset tests do alike to the forms' code step: ask for
// a code and see what became of the asking. Failures are recorded on the running test, as
// QVERIFY does in it.
namespace CodeFormSteps {

// Types the texts into the number, code and password fields, each tapped first.
void fill(SPWCodeFormViewController* screen, const QString& phone, const QString& code,
          const QString& password);

// Types `phone` in and asks for a code; the server answers the number check with `check` and
// then texts `code`. Returns once the countdown runs and the progress is gone.
void askForCode(FixtureServer& server, SPWCodeFormViewController* screen, const QString& phone,
                const FixtureReply& check, const QJsonValue& code);

// The asking just made texted a code to `phone`: the request went for that number, the button
// counts down, the form holds the code and nothing was said.
void expectCodeTexted(FixtureServer& server, SPWCodeFormViewController* screen,
                      const QString& phone);

// The asking just made ended in `toast` without a text: no code request, the button is free
// and the form holds no code.
void expectNoCodeAsked(FixtureServer& server, SPWCodeFormViewController* screen,
                       const QString& toast);

// The countdown of `timer` has shown "59": it counts on to "1" with the button held, then frees
// the button under its title again, and the code stays good.
void finishCountdown(SPWCodeFormViewController* screen, ManualTimer* timer);

// Sends the form with `button`: it is refused with `toast` alone and nothing is posted to `path`.
void expectRefused(FixtureServer& server, Button* button, const QString& path,
                   const QString& toast);

} // namespace CodeFormSteps
