// Defaults for the AddressSanitizer runtime, linked into every program of a sanitizer build so
// that the suite, the app and the fuzz targets all run with them (ASAN_OPTIONS still overrides).
//
// The runtime of gcc 13 and clang 16 and older takes a thread-local block whose address happens
// to sit 16 bytes into a page for one carrying the header of glibc before 2.25, and reads the two
// words before it as its bounds. Now and then the leak check at exit then crashes in its tracer
// ("Tracer caught signal 11") after every test passed, which fails a green run. Not intercepting
// __tls_get_addr avoids that misreading; the leak check still scans each thread's stack and
// static thread-local storage, where this program's threads keep their pointers.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
