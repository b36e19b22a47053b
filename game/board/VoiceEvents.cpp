#include "game/board/VoiceEvents.h"

#include "engine/core/EngineCommands.h"
#include "engine/script/LuaCall.h"

void TriggerVoiceEvent(LuaEnv& lua, const std::string& id, int pawn1, int pawn2, int extra)
{
    if (s_bPopupsDisabled)
        return;
    // Only the recent events are kept: a long session must not grow the record without end.
    std::vector<TriggeredVoiceEvent>& record = TriggeredVoiceEvents();
    if (record.size() >= kTriggeredVoiceEventsKept)
        record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(kTriggeredVoiceEventsKept / 2));
    record.push_back(TriggeredVoiceEvent{id, pawn1, pawn2, extra});
    const VoiceEvent event(id, pawn1, pawn2);
    // The call helper runs the script in protected mode: an error inside it is logged as the
    // pending script error and answered with nothing.
    if (extra != -1)
        CallLuaFunction<void>(lua, "TriggerVoiceEvent", event, extra);
    else
        CallLuaFunction<void>(lua, "TriggerVoiceEvent", event);
}

const std::vector<TriggeredVoiceEvent>& GetTriggeredVoiceEvents() { return TriggeredVoiceEvents(); }
void ClearTriggeredVoiceEvents() { TriggeredVoiceEvents().clear(); }

void AddVoicePopup(const VoicePopup& popup)
{
    if (!s_bPopupsDisabled)
        GetVoicePopupQueue().push_back(popup);
}

void ClearVoicePopupQueue() { GetVoicePopupQueue().clear(); }
