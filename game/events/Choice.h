#pragma once
// One option of a scripted choice event.
// STAND-IN: only the option's text; the follow-up and failure events, the skill requirement and
// the hidden flag are not built yet.
#include <string>

struct Choice {
    std::string text;
};
