#pragma once
// One mission region of an island: its state (free, mission available, secured, lost), the mission
// placed on it with the battle prepared for it, its display name and the objectives of the mission
// (after the mission, their results). The island holds eight of them; the final island one.
// On the island map the region draws itself (RegionDraw.cpp): its shape in state colours, its ping,
// its label with reward icons and its mission window with the CEO briefing and the board preview
// whose deploy button launches the battle.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Shaker.h"
#include "engine/ui/AlertText.h"
#include "game/hud/RadioWindow.h"
#include "game/hud/RepObj.h"

class ActiveLua;
class MapSet;
class BoardPlayer;
class LuaTable;
class LuaWriter;

// Where a window placed at the window's corner goes so that it covers nothing of the boxes to keep
// clear: unmoved when it covers none of them (empty boxes count for nothing), else the nearest place
// beside them that covers none and keeps the window on the screen, below the top bar; unmoved when
// there is none.
Point PlaceClearOf(const Rect2D& window, const std::vector<Rect2D>& keepClear);
Point PlaceClearOf(const Rect2D& window, const Rect2D& keepClear);

class IncidentRegion : public PawnHolder {
public:
    ActiveLua* lua;
    // The maps its battle's boards read (not owned).
    MapSet* maps;

    enum State { STATE_FREE = 0, STATE_MISSION = 1, STATE_SECURED = 2, STATE_LOST = 3 };
    // Objectives a region record keeps at most.
    static constexpr int kMaxObjectives = 5;

    // The region's mission runs in the script environment it is handed (not owned).
    // Its battle's boards read the map set it is handed (its run's); without one, that of the run
    // bound as it is made.
    IncidentRegion(ActiveLua& lua, MapSet& maps);
    explicit IncidentRegion(ActiveLua& lua);
    ~IncidentRegion() override;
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
    std::string GetAlert() const { return alert.GetId(); }

    // --- drawing and pointer (RegionDraw.cpp)
    void Render(const std::string& fillName, const std::string& outlineName);
    void RenderPing();
    void RenderLabel(int x, int y);
    // The alert over the region's name, in screen units; (x, y) is the label's point. Its box, or
    // an empty one while no alert shows.
    void RenderAlert(int x, int y);
    Rect2D GetAlertRect(int x, int y) const;
    // keepClear: a box of the map that the window must not cover (the island window); empty for none.
    void RenderInfoWindow(int x, int y, int w, int h, const std::vector<Rect2D>& keepClear = {});
    // Measures the window: width, height and the content top.
    void LayoutInfoPanel(int& width, int& height, int& contentTop);
    void RenderInfoPanel();
    void RenderMissionView();
    void RenderHologram();
    void RenderTooltips();
    void DrawSectionTitle(int y, const std::string& text);
    GL_Color GetDifficultyColour();
    // The battle's secondary line (its environment's text id) in state 1, empty otherwise and for
    // the final region.
    std::string GetSecondaryLine() const;
    // The objective row lit by the pointer, else by the controller (its row minus one), else -1.
    int HighlightedObjective() const;
    // The line is under the pointer, or the gamepad's row stands on it (the row after the objectives).
    bool SecondaryHovered() const;
    void MouseMove(int x, int y);
    bool IsClicked() const { return hovered; }
    // The left press and its release while the window is open: the board preview deploys on the
    // release over it of a press that began there.
    bool Click();
    void Release();
    void ControllerButton(int action, int button);
    void Ping();
    // The fill picture ("islands/" + image name) and its size; the traced outline of its shape.
    std::string GetImageName() const { return "islands/" + image + ".png"; }
    // Everything the shape drawn by Render("", "") depends on (its picture, place and state
    // colours) as one text: the island map keeps its painted shapes while the texts stay the same.
    std::string GetShapeLook() const;
    Point GetImageSize() const;
    Point GetPictureCentre() const;
    void SetButtonPosition(const Point& p) { buttonPosition = p; }
    bool IsDeploying() const { return deploying; }
    Pawn* GetPawn(int id) override;
    Point GetVoicePortrait(int id) override;

    std::vector<RepObj> objectives;
    std::string briefing;
    RadioWindow radio;
    bool hovered = false;
    Point lastPointer{-1, -1};
    AnimTracker pingTimer{1.0f, false, false};
    bool pinged = false;
    bool deployHovered = false;
    // A left press began over the board preview; its release there deploys.
    bool deployPressed = false;
    int hoveredObjective = -1;
    int gamepadRow = -1;
    Point windowPosition{0, 0};
    Rect2D infoRect{0, 0, 0, 0};
    Rect2D hologramRect{0, 0, 0, 0};
    Rect2D statusRect{0, 0, 0, 0};
    Rect2D secondaryRect{0, 0, 0, 0};
    std::vector<Rect2D> objectiveRows;
    GL_Color colour{255, 255, 255, 1.0f};
    Point buttonPosition{0, 0};
    Shaker shaker;
    // "Alert_Secured" or "Alert_Lost" over the region for 3 s after it changes hands.
    AlertText alert;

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
};
