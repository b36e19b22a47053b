#pragma once
// Voice events: the program reports what happened, the scripts choose the lines.
// STAND-IN: the events are only recorded; the VoiceEvent record, the call of the script function
// "TriggerVoiceEvent", the popup queue, the popups-disabled flag and the radio window are not
// built yet.
#include <string>
#include <vector>

struct TriggeredVoiceEvent {
    std::string id;
    int pawn1 = -1;
    int pawn2 = -1;
    int extra = -1;
};

void TriggerVoiceEvent(const std::string& id, int pawn1, int pawn2, int extra);
const std::vector<TriggeredVoiceEvent>& GetTriggeredVoiceEvents();
void ClearTriggeredVoiceEvents();
