#pragma once

// Reading the system's font configuration and list is the largest single cost of showing the
// first screen's text, and nothing else at start-up needs it. prepare() has a worker of Qt's
// global pool read the system's font configuration before the application object exists;
// start() then has a worker read the font list Qt keeps, which needs that object. The first text
// measured on the main thread finds both ready, or waits only as long as the workers still need.
// Qt's font database is safe to use from any thread, and the application waits for its global
// pool before it ends.
class FontWarmUp {
public:
    // Once per process, before the application object; later calls do nothing. Where the system
    // keeps no font configuration of its own to read ahead, nothing is done.
    static void prepare();
    // Once per process; later calls do nothing. Needs the application object.
    static void start();
    // Returns once the system's font configuration has been read, reading it here if no worker
    // has begun to. Called before the first screen is built: the first text measured on the main
    // thread would otherwise read the configuration a second time beside a worker still at it.
    static void awaitSystemConfiguration();
};
