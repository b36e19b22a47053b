#pragma once
// A weapon's animated picture in its tooltip: a private 6 x 6 board with the weapon's carrier, a few
// enemies and friends, terrain and a target, all read from the weapon's tip data; it aims (the
// preview marks), then fires, and loops. One picture per weapon id, kept for the run, and only
// advanced while a tooltip shows it: drawing only draws, and the frame's step advances once every
// picture drawn since the last step (a screen drawn twice in a frame plays it at its pace).
// Nothing it does may reach the real game: see Step.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"
#include "game/units/PawnRef.h"

class ActiveLua;
class Board;
class Pawn;
class Skill;

class TipImage {
public:
    struct PlacedUnit {
        Pawn* pawn = nullptr;
        // Reads null once the unit is gone, whoever deleted it: the picture never touches freed units.
        PawnRef life;
        Point space;
        int queued = -1;  // index into queuedTargets, -1 none
        bool spawn = false;
        bool damaged = false;
    };

    // The picture is built and played in the environment it is given (the weapon's).
    TipImage(ActiveLua& lua, const std::string& weaponId);
    ~TipImage();
    TipImage(const TipImage&) = delete;
    TipImage& operator=(const TipImage&) = delete;

    // The window the scene is drawn into.
    static constexpr int kWindowW = 160;
    static constexpr int kWindowH = 135;
    // Draws the scene into the 160 x 135 window whose top left corner is (x, y); it moves nothing
    // (a picture not yet started is set up at its first turn).
    void Draw(int x, int y);
    // One frame of the scene: its board's step and the timeline that aims, fires and loops.
    void Step();
    void PlayTurn(int phase);
    void MarkPreview(int phase);
    void Advance(float frameDelta);

    Board* GetBoard() const { return pBoard.get(); }
    bool IsDisabled() const { return bDisabled; }
    // Every unit the picture placed still exists (a picture whose units were deleted behind its
    // back is thrown away and built again, never stepped).
    bool IsIntact() const;
    int GetPhase() const { return iPhase; }
    int GetShot() const { return iShot; }
    const std::string& GetId() const { return id; }

    // Not owned: the environment the picture is built and played in.
    ActiveLua* lua;

    // Fields in the record's order.
    std::unique_ptr<Board> pBoard;
    std::shared_ptr<Skill> skill;
    std::shared_ptr<Skill> currentSkill;
    Pawn* pUnit = nullptr;
    std::vector<PlacedUnit> units;
    std::vector<Point> queuedTargets;
    std::vector<int> terrainKinds;
    std::vector<Point> terrainSpaces;
    Point unitSpace;
    Point target{0, 0};
    Point secondClick{0, 0};
    bool bEnemyUnit = false;
    bool bDisabled = false;
    Point secondOrigin{-1, -1};
    Point secondTarget{-1, -1};
    AnimTracker timer{3.0f, true, false};
    float fLength = 3.0f;
    int iPhaseCount = 3;
    int iShot = -1;
    int iShots = 1;
    int iPhase = -1;
    int iRain = -1;
    // Drawn since the last step (the frame's step advances it).
    bool shown = false;

private:
    // Runs `body` with what the preview shares with the real game switched over to the picture.
    template <typename F>
    void InPreview(F&& body);
    void ReadKeys(const std::vector<std::string>& keys, const std::vector<Point>& spaces,
                  const std::string& customEnemy);
    Pawn* Place(const std::string& type, const Point& p, const std::string& key);
    std::string id;
};

// The pictures drawn so far (by weapon id) and the preview unit table: one state for the run, so
// that one call puts all of it back.
struct TipImageState {
    std::unordered_map<std::string, std::unique_ptr<TipImage>> cache;
    std::vector<std::string> previewNames;
    std::vector<std::string> previewTypes;
};
// The run's pictures, which the functions here keep. The run context holds them and tears them
// down before the unit registry, so a picture still cached then deletes its units from a live one.
TipImageState& GetTipImageState();

// The cached picture of a weapon id, built on first use.
TipImage* GetTipImage(ActiveLua& lua, const std::string& weaponId);
// Advances, once, every cached picture drawn since the last call: called once a frame by the
// game's step.
void StepShownTipImages();
// Appends every unit of the cached pictures (on their boards or waiting to emerge there): the
// campaign's sweeps of unused units keep them, since the pictures own them until ClearTipImages.
void AppendTipImagePawns(std::vector<Pawn*>& out);
// Deletes every cached picture and empties the preview unit table (new run, shutdown, campaign
// cleared): called before the units are bulk-deleted, and safe after that too.
void ClearTipImages();
// Deletes every cached picture but keeps the preview unit table (the scripts were reloaded).
void FlushTipImages();
// The preview unit table: which unit type stands for a preview name (a mech class).
void SetTipImageUnit(const std::string& name, const std::string& type);
void ClearTipImageUnits();
std::string GetTipImageUnit(const std::string& name);
bool IsTechnoVekSquad();
bool SquadHasClass(const std::string& cls);
