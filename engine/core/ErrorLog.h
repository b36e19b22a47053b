#pragma once
// The two error loggers: operating-system errors and OpenGL errors.

// Prints "WINDOWS ERROR %d: %s" (the system's name for its error line is kept) with the text of
// the code; code 0 takes the last error of the platform layer, and nothing is printed when that
// is 0 too.
void LogWindowsError(int code = 0);
// Prints the pending OpenGL error, if any.
void CheckGLError();
// The line for one OpenGL error code; empty for no error.
const char* GLErrorLine(unsigned int code);
