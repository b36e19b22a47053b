// STAND-IN: the console opens and closes but takes no lines, runs no commands and draws nothing.
#include "engine/core/Console.h"

namespace {
bool s_open = false;
}

void Console::Toggle() { s_open = !s_open; }
bool Console::IsOpen() { return s_open; }
void Console::KeyDown(int) {}
void Console::Execute() {}
void Console::Render() {}
