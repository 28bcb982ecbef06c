#pragma once

#include <QString>

// What the two invitation-code entries (teacher's and parent's) check alike.
namespace SPWInviteCodeCheck {

// Codes have 8 to 10 characters.
bool hasCodeLength(const QString& code);
// The text of a failed check: the server's parameter check failing means the code itself is
// wrong.
QString failureMessage(int errorCode);

} // namespace SPWInviteCodeCheck
