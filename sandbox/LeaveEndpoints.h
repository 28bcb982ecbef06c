#pragma once

class SandboxRoutes;

// Leave: asking, reading and acknowledging leave, the lists of a class, of a child, of today and of
// the whole school (sorted, by day).
class LeaveEndpoints {
public:
    static void install(SandboxRoutes& routes);
};
