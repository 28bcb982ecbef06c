#pragma once

class SandboxRoutes;

// Daily life records (posting each kind for a class, a class's and a child's records of a day,
// today's meals, a class's figures of a day) and growth posts (posting, a child's posts by page and
// month).
class RecordEndpoints {
public:
    static void install(SandboxRoutes& routes);
};
