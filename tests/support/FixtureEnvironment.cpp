/*
 * Hands the environment the server's base URL, the server being built first.
 */
#include "support/FixtureEnvironment.h"

FixtureEnvironment::FixtureEnvironment()
    : m_environment(m_server.baseUrl()) {
}
