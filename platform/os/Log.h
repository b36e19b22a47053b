#pragma once
// The program's log: plain lines on standard output, each written through at once so that the
// log file (or a test reading the output) has every line even if the program stops right after.
// It lives in the lowest layer so that the platform's own backends log the same way.

#if defined(__GNUC__)
#define VORNHOLT_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define VORNHOLT_PRINTF_FORMAT(f, a)
#endif

// Writes the printf-style text as it stands (the caller ends its lines with '\n') and flushes.
void Log(const char* format, ...) VORNHOLT_PRINTF_FORMAT(1, 2);
