// The sanitizer build's options for the test binaries that draw: Mesa's OpenGL driver keeps
// some of what it allocates until the process ends, in a library LeakSanitizer cannot name,
// so the leak check is off for those binaries; every other check of the sanitizer stays on.
// Read only by AddressSanitizer builds.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
