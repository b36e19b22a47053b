#include "platform/os/Log.h"

#include <cstdarg>
#include <cstdio>

void Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}
