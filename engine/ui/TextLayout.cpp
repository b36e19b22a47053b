// STAND-IN: no fonts yet, so nothing is drawn; wrapped text reports one line of height.
#include "engine/ui/TextLayout.h"

namespace {
bool s_centered = false;
}

float DrawTextWrapped(const std::string&, float, float, float, int, const GL_Color&) { return 16.0f; }
void DrawText(const std::string&, float, float, int, const GL_Color&) {}
void SetTextCentered(bool centered) { s_centered = centered; }
void ClearTextLayoutCache() {}
