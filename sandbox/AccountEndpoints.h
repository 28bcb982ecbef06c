#pragma once

class SandboxRoutes;

// Accounts and profiles: login, the user, registration with the SMS code, password and phone
// changes, identity switch, personal information, relation kinds, upload token, feedback.
class AccountEndpoints {
public:
    static void install(SandboxRoutes& routes);
};
