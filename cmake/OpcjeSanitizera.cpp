// Defaults of the address sanitizer for every program of a sanitized build, tests
// and tools alike (ASAN_OPTIONS still overrides them).
//
// intercept_tls_get_addr=0: GCC 12's runtime records the thread-local block of a
// library opened at run time (libjpeg through Qt's JPEG plugin, for one) by
// guessing its bounds. A block that malloc happens to place 16 bytes past a page
// boundary is taken for one with an old glibc header, and its "bounds" are read
// out of the allocator's own chunk header. The leak check at exit then scans that
// made-up range and dies in its tracer ("Tracer caught signal 11 ... LeakSanitizer
// has encountered a fatal error") after every test has passed; where the block
// lands depends on everything allocated before it, so the failure comes and goes
// with the machine, the environment and the load. Without the interceptor such a
// block is an ordinary heap block, reached from the thread's table of TLS blocks,
// so the leak check still follows what it points to.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
