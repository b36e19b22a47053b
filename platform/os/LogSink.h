#pragma once
// Where the log's lines go. By default each line is written to standard output and flushed at
// once; a sink set here receives the lines instead (the tests read the log this way, without
// taking over the process's standard output).
#include <functional>
#include <string>

// Called with the text of one Log call, ending in '\n', from whichever thread logged it; calls
// never overlap. A sink must not log itself.
using LogSink = std::function<void(const std::string& line)>;

// Sends every later line to `sink` (an empty one restores standard output) and answers the sink
// it replaces, so that the caller can put it back.
LogSink SetLogSink(LogSink sink);
