#pragma once

class SandboxRoutes;

// Broadcasts (the list by page, read marking, posting) and the push settings.
class MessageEndpoints {
public:
    static void install(SandboxRoutes& routes);
};
