#pragma once

class SandboxRoutes;

// Classes: the class object, creating, editing, graduating and deleting classes, the timetable, the
// children list and last month's review figures.
class ClassEndpoints {
public:
    static void install(SandboxRoutes& routes);
};
