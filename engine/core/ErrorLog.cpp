/*
 * Turns operating-system and OpenGL error codes into log lines, with the OpenGL check passing the
 * code it fetches through a lookup of ready-made texts.
 */
#include "engine/core/ErrorLog.h"

#include <GL/glew.h>
#include <cstdio>

#include "platform/os/PlatformOS.h"
#include "platform/os/Log.h"

void LogWindowsError(int code)
{
    if (code == 0)
        code = platform::LastError();
    if (code == 0)
        return;
    // The system's message texts end with a line break; ours get one too.
    Log("WINDOWS ERROR %d: %s", code, (platform::ErrorText(code) + "\n").c_str());
}

const char* GLErrorLine(unsigned int code)
{
    switch (code) {
    case GL_NO_ERROR: return "";
    case GL_INVALID_ENUM: return "OPENGL ERROR: GL_INVALID_ENUM\n";
    case GL_INVALID_VALUE: return "OPENGL ERROR: GL_INVALID_VALUE\n";
    case GL_INVALID_OPERATION: return "OPENGL ERROR: GL_INVALID_OPERATION\n";
    case GL_STACK_OVERFLOW: return "OPENGL ERROR: GL_STACK_OVERFLOW\n";
    case GL_STACK_UNDERFLOW: return "OPENGL ERROR: GL_STACK_UNDERFLOW\n";
    case GL_OUT_OF_MEMORY: return "OPENGL ERROR: GL_OUT_OF_MEMORY\n";
    default: return "UNKNOWN ERROR TYPE\n";
    }
}

void CheckGLError()
{
    // glGetError returns one recorded error and clears it, so if several are pending the others
    // wait for later calls. Without an error, Log still runs, with an empty text.
    Log("%s", GLErrorLine(glGetError()));
}
