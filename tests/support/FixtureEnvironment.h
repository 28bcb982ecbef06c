#pragma once

#include "support/FixtureServer.h"
#include "support/TestEnvironment.h"

// A clean environment whose gateway is a fixture server of its own. The server is built first
// and goes last, so whatever the environment's teardown still lets run finds it listening.
class FixtureEnvironment {
public:
    FixtureEnvironment();

    FixtureServer& server() { return m_server; }
    TestEnvironment& environment() { return m_environment; }

private:
    FixtureServer m_server;
    TestEnvironment m_environment;
};
