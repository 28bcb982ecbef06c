#pragma once

class SandboxRoutes;

// Families: the parent's children and current child, child information and status, adding and
// editing children, the teacher's approval or removal, family members and their approval, the
// parents of a child, and the parents' codes (class and family).
class FamilyEndpoints {
public:
    static void install(SandboxRoutes& routes);
};
