// STAND-IN: there is never an active text box yet.
#include "engine/ui/TextBox.h"

bool TextBox::OnKeyDown(int) { return false; }
bool TextBox::OnKeyUp(int) { return false; }
void TextBox::OnTextInput(const char*) {}
bool TextBox::HasKeyboardFocus() { return false; }
