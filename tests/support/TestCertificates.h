#pragma once

// Throw-away certificates for the tests' loopback TLS server (FixtureServer), written by
// tests/support/make-test-certificates. PEM texts.
namespace TestCertificates {

struct Pair {
    const char* certificate;
    const char* key;
};

// The authority the tests trust (HttpTransport::trustForTesting).
extern const char* const Authority;
// From the authority, for 127.0.0.1 and localhost.
extern const Pair Trusted;
// From the authority, for another name only.
extern const Pair WrongName;
// For 127.0.0.1, signed by itself.
extern const Pair SelfSigned;

} // namespace TestCertificates
