#pragma once

class SandboxRoutes;

// Monthly reviews: posting, the lists of a class, of a parent and of the whole school (sorted, by
// month), and the director's reply.
class ReviewEndpoints {
public:
    static void install(SandboxRoutes& routes);
};
