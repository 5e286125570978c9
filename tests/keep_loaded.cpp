// Preloaded into the sanitizer runs (scripts/common.sh, use_sanitizer_options): no shared
// library is unloaded before the process ends. The GL driver is loaded at run time and would be
// unloaded at exit, before LeakSanitizer looks; its allocations would then seem leaked, with no
// library to name them by. Kept loaded, its own pointers still hold them, and any leak that is
// reported carries the name of the library it is in.
extern "C" int dlclose(void*) { return 0; }
