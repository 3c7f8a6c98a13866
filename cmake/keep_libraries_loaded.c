// Linked into the executables of a sanitizer build only. A library that is unloaded before the
// process ends takes its symbols with it, and LeakSanitizer then reports what it kept as leaks of
// "<unknown module>", which no suppression can name. Keeping every library loaded lets the
// suppressions in scripts/lsan.supp match the GL driver's own allocations.
__attribute__((visibility("default"))) int dlclose(void* handle) {
    (void)handle;
    return 0;
}
