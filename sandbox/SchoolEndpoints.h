#pragma once

class SandboxRoutes;

// The school: its record, creation and editing, banner, introduction, contacts, regions, cookbook,
// bus routes, invitation codes and the teachers' way in (codes, classes, jobs, approval).
class SchoolEndpoints {
public:
    static void install(SandboxRoutes& routes);
};
