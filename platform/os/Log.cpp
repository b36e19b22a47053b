/*
 * Formats printf-style text into one string, makes sure it ends in a newline, and hands it under
 * one mutex either to the installed sink or to standard output, which is flushed each time.
 */
#include "platform/os/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "platform/os/LogSink.h"

namespace {

std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& CurrentSink()
{
    static LogSink sink;
    return sink;
}

}  // namespace

LogSink SetLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(LogMutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

void Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list sizing;
    // Formatting uses up an argument list, so the measuring pass runs on a copy and the original
    // stays fresh for the second pass.
    va_copy(sizing, args);
    int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string line;
    if (length > 0) {
        line.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&line[0], line.size(), format, args);
        line.resize(static_cast<size_t>(length));
    }
    va_end(args);
    if (line.empty())
        return;
    // A call is one line: a caller that leaves the end off would run its text into the next one.
    if (line.back() != '\n')
        line += '\n';
    // Held while the sink runs and not recursive, so a sink must not call SetLogSink either.
    std::lock_guard<std::mutex> lock(LogMutex());
    if (CurrentSink()) {
        CurrentSink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}
