// Which of the campaign's windows takes the input: the mission-end window while it is shown, else
// the squad's windows between battles (the office, the reward window, the store, the island's boxes).
#include "Utilities/CSurface.h"
#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Screen.h"
#include "engine/ui/TamselButton.h"
#include "game/battle/BoardPlayer.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/events/VictoryScreen.h"
#include "game/hangar/PilotNews.h"
#include "game/hangar/UnlockWindow.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"

namespace {

// The mission-end window takes the campaign's left press as its confirmation and the controller
// through its own operation; this routes the input overlay's calls there.
class VictoryInput : public FocusWindow {
public:
    void MouseMove(int x, int y) override { screen->MouseMove(x, y); }
    void MouseButton(int action, int button) override
    {
        if (action == 1 && button == 1)
            screen->Confirm();
    }
    void ControllerButton(int action, int button) override { screen->GamepadInput(action, button); }
    VictoryScreen* screen = nullptr;
};

VictoryInput s_victoryInput;

}  // namespace

FocusWindow* GameMap::GetOpenWindow()
{
    if (victoryInUse && victoryInUse->IsShown()) {
        s_victoryInput.screen = victoryInUse;
        return &s_victoryInput;
    }
    if (activeBattle)
        return nullptr;
    return squad.GetOpenWindow();
}

std::vector<const char*> GameMap::GetOpenWindows()
{
    std::vector<const char*> names;
    // The squad draws its first open window alone: that one counts.
    if (FocusWindow* w = squad.GetOpenWindow()) {
        const char* name = "upgrade screen";
        if (w == &squad.tutorialOffer)
            name = "combat tutorial offer";
        else if (w == &GetPilotNews(*lua))
            name = "pilot news";
        else if (w == &squad.office)
            name = "office";
        else if (w == &squad.reward)
            name = "reward window";
        else if (w == &squad.store)
            name = "store";
        else if (w == &squad.leaveConfirm)
            name = "leave confirmation";
        names.push_back(name);
    }
    if (tutorialAnim.IsOpen())
        names.push_back("picture tutorial");
    if (confirm.open)
        names.push_back("question box");
    if (victoryInUse)
        names.push_back("mission-end window");
    // A region's mission window counts until its closing has ended.
    bool missionWindow = pendingRegion != nullptr;
    for (const auto& r : regions)
        missionWindow = missionWindow || r->IsInfoOpen() || r->IsClosing();
    if (finalRegion)
        missionWindow = missionWindow || finalRegion->IsInfoOpen() || finalRegion->IsClosing();
    if (missionWindow)
        names.push_back("mission window");
    if (islandPreview)
        names.push_back("island preview");
    if (GetUnlockWindow().open)
        names.push_back("unlock notice");
    return names;
}

void GameMap::CheckWindowOverlap()
{
    const std::vector<const char*> names = GetOpenWindows();
    std::string together;
    if (names.size() > 1)
        for (const char* name : names)
            together += (together.empty() ? "" : ", ") + std::string(name);
    if (together != overlapLogged && !together.empty())
        Log("Map: windows open together: %s\n", together.c_str());
    overlapLogged = together;
}
