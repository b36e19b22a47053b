// Sanitizer build only: libraries that the program or its libraries load at run time stay
// loaded until the process ends. SDL unloads the GL library when its window closes, and with it
// the GL driver; LeakSanitizer's check at exit then finds the driver's one-time allocations with
// no module to name them by, so they could only be let through along with any other leak.
// Kept loaded, they are named by their module and lsan.supp lets through exactly those.
extern "C" int dlclose(void*) { return 0; }
