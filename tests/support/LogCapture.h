#pragma once
// Reads what the code under test logs: while a capture lives, the log's lines go to it instead of
// standard output; the sink before it is put back when it ends.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/os/LogSink.h"

namespace test_support {

class LogCapture {
public:
    LogCapture()
        : text(std::make_shared<Text>())
    {
        std::shared_ptr<Text> into = text;
        previous = SetLogSink([into](const std::string& line) {
            std::lock_guard<std::mutex> lock(into->mutex);
            into->lines += line;
        });
    }
    ~LogCapture() { SetLogSink(std::move(previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // What was logged since the capture began or was last taken; the capture goes on, empty.
    std::string Take()
    {
        std::lock_guard<std::mutex> lock(text->mutex);
        std::string lines;
        lines.swap(text->lines);
        return lines;
    }

private:
    struct Text {
        std::mutex mutex;
        std::string lines;
    };
    std::shared_ptr<Text> text;
    LogSink previous;
};

// What the body logs while it runs.
inline std::string Captured(const std::function<void()>& body)
{
    LogCapture logged;
    body();
    return logged.Take();
}

}  // namespace test_support
