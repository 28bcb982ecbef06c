#pragma once

// Reading the system's font configuration and list is the largest single cost of showing the
// first screen's text, and nothing else at start-up needs it. start() has a worker of Qt's
// global pool read them while the start-up goes on; the first text measured on the main thread then
// finds them ready, or waits for the worker only as long as it still needs. Qt's font database is
// safe to use from any thread, and the application waits for its global pool before it ends.
class FontWarmUp {
public:
    // Once per process; later calls do nothing. Needs the application object.
    static void start();
};
