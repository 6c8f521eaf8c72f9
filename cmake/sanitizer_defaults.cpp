// The sanitizers' settings, built into every program of a sanitized build:
// the tests start the built programs with an environment of their own, so
// ASAN_OPTIONS and UBSAN_OPTIONS would not reach them.
extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
    // Any report ends the program with a code no test expects. No strict
    // string checks: they take strndup's bound for a promise of a NUL, and
    // libxkbcommon-x11 (under Qt's X11 platform) rightly hands strndup a name
    // with none, which would end every window under X before it opens.
    return "halt_on_error=1:abort_on_error=0:exitcode=99:"
           "detect_invalid_pointer_pairs=0:check_initialization_order=1";
}

// Leaks of the system's own libraries, not ours: libdbus keeps a buffer to
// the end of a window's process under X (Qt's D-Bus link to the desktop).
__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1:exitcode=99";
}

}  // extern "C"
