#pragma once
// One mission region of an island: its state (free, mission available, secured, lost), the mission
// placed on it with the battle prepared for it, its display name and the objectives of the mission
// (after the mission, their results). The island holds eight of them; the final island one.
// STAND-IN: the region is not yet a button on the island map: its drawing, pointer shape and
// hover, pulse and ping animations, the information window's layout, objective rows, gamepad rows
// and radio window, and its alert and shake belong to the region drawing; here the window is only
// its open, deploy and close state with their timers, so that a battle can be launched.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"
#include "game/hud/RepObj.h"

class BoardPlayer;
class LuaTable;
class LuaWriter;

class IncidentRegion {
public:
    enum State { STATE_FREE = 0, STATE_MISSION = 1, STATE_SECURED = 2, STATE_LOST = 3 };
    // Objectives a region record keeps at most.
    static constexpr int kMaxObjectives = 5;

    IncidentRegion();
    ~IncidentRegion();
    IncidentRegion(const IncidentRegion&) = delete;
    IncidentRegion& operator=(const IncidentRegion&) = delete;

    // Places the region on the map and names it.
    void Setup(int x, int y, int labelX, int labelY, int labelWidth, const std::string& image, const std::string& name);
    // The final region of the final island.
    void SetupFinal(int x, int y);
    // Prepares the region's battle for the mission (an empty id keeps the one assigned) and offers it.
    void SetMission(int sector, const std::string& missionId, const std::string& map);
    void SetState(int newState, bool silent);
    void MarkSecured();
    void MarkLost();

    // The information window (state 1 only) and the deploy zoom that launches the battle.
    void OpenInfo();
    void CloseInfo();
    void Deploy();
    // Per frame: the window's timers.
    void UpdateAnimation();
    bool IsInfoOpen() const { return infoOpen; }
    bool IsClosing() const { return closeTimer.IsRunning(); }
    bool IsDeployDone() const { return infoOpen && deploying && !deployTimer.IsRunning(); }
    void ClearWindowFlags();

    void FetchObjectives(int forState);
    std::string GetStatusText();
    std::string GetDifficultyTextId();

    // The region's record in the run save, and its two halves read back. The battle the campaign
    // took over from this region (running or waiting) is saved in its place.
    void SaveMission(LuaWriter& writer, BoardPlayer* taken = nullptr);
    void LoadObjectives(const LuaTable& table);
    void LoadMission(const LuaTable& table);

    const std::string& GetName() const { return name; }
    void SetName(const std::string& text) { name = text; }
    int GetState() const { return state; }
    const std::string& GetMission() const { return missionId; }
    void SetMissionId(const std::string& id) { missionId = id; }
    BoardPlayer* GetBattle() { return battle.get(); }
    // Hands the prepared battle over (the campaign runs it from now on); the region keeps none.
    std::unique_ptr<BoardPlayer> TakeBattle();
    bool IsFinal() const { return final; }
    const Point& GetPosition() const { return position; }
    // The alert the region shows ("Alert_Secured", "Alert_Lost"), "" when none was shown.
    const std::string& GetAlert() const { return alert; }

    std::vector<RepObj> objectives;
    std::string briefing;

private:
    // The prepared battle; made when the region first needs one.
    BoardPlayer& Battle();

    std::string missionId;
    std::unique_ptr<BoardPlayer> battle;
    Point position{0, 0};
    Point labelOffset{0, 0};
    int labelWidth = 0;
    std::string image;
    int state = STATE_FREE;
    std::string name;
    bool final = false;
    bool infoOpen = false;
    bool deploying = false;
    AnimTracker openTimer{0.3f, false, false};
    AnimTracker deployTimer{0.25f, false, false};
    AnimTracker closeTimer{0.2f, false, false};
    std::string alert;
};
