#pragma once
// Voice events: the program reports what happened (`VoiceEvent`), the scripts choose the lines and
// send them back as `VoicePopup`s through the campaign's script method AddVoicePopup. The popups
// wait in one program-wide queue that the radio windows drain. While popups are disabled (the
// developer word "popups", the end of a battle, the reading of a run save) nothing is raised and
// nothing is queued.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Point.h"

class LuaEnv;
class Pawn;

// What goes out to the script function "TriggerVoiceEvent".
struct VoiceEvent {
    std::string id;
    int pawn1 = -1;
    int pawn2 = -1;

    VoiceEvent() = default;
    VoiceEvent(const std::string& eventId, int first, int second) : id(eventId), pawn1(first), pawn2(second) {}
};

// A line the scripts want said.
struct VoicePopup {
    // Screen point of the box; (0, 0) lets the window's owner place it.
    Point position{0, 0};
    // Portrait image shown when no unit speaks.
    std::string portrait;
    // The speaking unit, found from `pawn` by the window's owner.
    Pawn* speaker = nullptr;
    // The line in the speaker's own language, shown first and turned into `text`.
    std::string nativeText;
    std::string text;
    // Where the "Radio" animation is drawn (only when x is above 0).
    Point radioPosition{-1, -1};
    // Id of the speaking unit; ids from 2000 up stand for the corporation's CEO.
    int pawn = -1;
    std::string speakerName;
    bool timetravel = false;
    int nativeLanguage = 0;
};

// The record of the events raised (read by tests and the developer tools); cleared by tests. It
// keeps at most the last kTriggeredVoiceEventsKept events (the older half goes when it is full).
constexpr size_t kTriggeredVoiceEventsKept = 512;
struct TriggeredVoiceEvent {
    std::string id;
    int pawn1 = -1;
    int pawn2 = -1;
    int extra = -1;
};

// Raises the event to the script function "TriggerVoiceEvent" of the environment it is handed (with `extra` as a second argument
// unless it is -1). A script error there is logged and play goes on.
void TriggerVoiceEvent(LuaEnv& lua, const std::string& id, int pawn1, int pawn2, int extra);
const std::vector<TriggeredVoiceEvent>& GetTriggeredVoiceEvents();
// The run's record of raised events, which the functions here keep (the run context holds it).
std::vector<TriggeredVoiceEvent>& TriggeredVoiceEvents();
void ClearTriggeredVoiceEvents();

// The program-wide queue of lines waiting for a radio window.
std::vector<VoicePopup>& GetVoicePopupQueue();
// Appends while popups are enabled (the campaign's script method AddVoicePopup).
void AddVoicePopup(const VoicePopup& popup);
void ClearVoicePopupQueue();
