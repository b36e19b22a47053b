/*
 * Checks the text GLErrorLine gives for an OpenGL error code, and the line LogWindowsError writes
 * for a system error that is passed in or taken from the platform layer.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <cstring>
#include <string>

#include "engine/core/ErrorLog.h"
#include "platform/os/PlatformOS.h"
#include "support/LogCapture.h"

namespace {

TEST(ErrorLogTest, EveryOpenGLErrorHasItsLine)
{
    struct Case { unsigned int code; const char* line; };
    // GL_NO_ERROR gives an empty string, not a null pointer. GL_INVALID_FRAMEBUFFER_OPERATION has
    // no line of its own and shares the fallback with a made-up code such as 12345.
    const Case cases[] = {
        {GL_NO_ERROR, ""},
        {GL_INVALID_ENUM, "OPENGL ERROR: GL_INVALID_ENUM\n"},
        {GL_INVALID_VALUE, "OPENGL ERROR: GL_INVALID_VALUE\n"},
        {GL_INVALID_OPERATION, "OPENGL ERROR: GL_INVALID_OPERATION\n"},
        {GL_STACK_OVERFLOW, "OPENGL ERROR: GL_STACK_OVERFLOW\n"},
        {GL_STACK_UNDERFLOW, "OPENGL ERROR: GL_STACK_UNDERFLOW\n"},
        {GL_OUT_OF_MEMORY, "OPENGL ERROR: GL_OUT_OF_MEMORY\n"},
        {GL_INVALID_FRAMEBUFFER_OPERATION, "UNKNOWN ERROR TYPE\n"},
        {12345u, "UNKNOWN ERROR TYPE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(GLErrorLine(c.code), c.line);
    }
}

TEST(ErrorLogTest, SystemErrorsAreLoggedWithTheirText)
{
    test_support::LogCapture logged;
    LogWindowsError(ENOENT);
    std::string out = logged.Take();
    EXPECT_EQ(out, "WINDOWS ERROR 2: " + std::string(std::strerror(ENOENT)) + "\n");

    // Code 0 takes the platform layer's last error.
    ASSERT_EQ(platform::MakeFolder("/nonexistent-vornholt-folder/a/b"), platform::FolderResult::Failed);
    ASSERT_EQ(platform::LastError(), ENOENT);
    // Empties the capture, so the exact comparison below sees only what LogWindowsError writes and
    // nothing from the failed MakeFolder.
    logged.Take();
    LogWindowsError();
    out = logged.Take();
    EXPECT_EQ(out, "WINDOWS ERROR 2: " + std::string(std::strerror(ENOENT)) + "\n");
}

}  // namespace
