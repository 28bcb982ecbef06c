#pragma once

class QUrl;

// Where the app may send a request or follow a redirect: https anywhere, plain http only towards
// this machine (the test fixture and the local sandbox). Anything else could move the user's
// credentials onto an unencrypted path.
namespace AddressRule {

bool allows(const QUrl& url);

} // namespace AddressRule
